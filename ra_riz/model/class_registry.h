/// @file
/// Object creation by programmatic name ("RA_Riz.clsMix"). The library registers its
/// own classes; hosts add theirs.
#pragma once

#include <functional>

#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::platform {

/// Makes a new object of one class; returning no object counts as failure (error 429).
using ClassFactory = std::function<Object()>;

/// Adds or replaces a class. Safe from any thread.
RA_RIZ_API void registerClass(StringView progId, ClassFactory factory);
/// A new object of the named class, never none: error 429 (source: the name) when
/// the name is unknown or its factory yields no object. Errors of the class's own
/// creation pass to the caller.
RA_RIZ_API Object createObject(StringView progId);
/// Whether a class is registered under the name, matched exactly (case included).
RA_RIZ_API bool isRegistered(StringView progId);

}  // namespace ra_riz::platform
