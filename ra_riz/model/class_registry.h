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
/// @param progId the class's name, such as "RA_Riz.clsMix"
/// @param factory makes one object
RA_RIZ_API void registerClass(StringView progId, ClassFactory factory);
/// A new object of the named class, never none: error 429 (source: the name) when
/// the name is unknown or its factory yields no object. Errors of the class's own
/// creation pass to the caller.
/// @param progId the class's name, matched exactly
/// @return the new object
/// @throws Error 429 (err::kCantCreateObject) for an unknown name or no object made;
/// the factory's own errors
RA_RIZ_API Object createObject(StringView progId);
/// Whether a class is registered under the name, matched exactly (case included).
/// @param progId the class's name
/// @return true when registered
RA_RIZ_API bool isRegistered(StringView progId);

}  // namespace ra_riz::platform
