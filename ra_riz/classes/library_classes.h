/// @file
/// The library's classes under their programmatic names, RA_Riz.\<class\>.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/variant.h"

namespace ra_riz::frame {

/// Registers every library class (once per process; later calls do nothing).
RA_RIZ_API void registerLibraryClasses();

/// createObject after registerLibraryClasses.
/// @param progId the class's name, such as "RA_Riz.clsMix"
/// @return the new object
/// @throws Error 429 (err::kCantCreateObject) for an unknown name
RA_RIZ_API Object createLibraryObject(StringView progId);

}  // namespace ra_riz::frame
