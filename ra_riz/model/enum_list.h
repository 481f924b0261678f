/// @file
/// The enumerations and named constants a host sees beside the classes: listed once
/// where they are declared, from the C++ names and values themselves, so that Python's
/// IntEnums and `riz call --enums` cannot drift from them.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// One enumeration or group of constants.
struct RA_RIZ_API EnumInfo {
  String name;                                  ///< "EAngleText", "MsgBoxStyle", ...
  String doc;                                   ///< one line
  std::vector<std::pair<String, Long>> values;  ///< in declaration order
};

/// A named value for listEnum; RA_RIZ_ENUMERATOR spells the name from the C++ one.
using EnumValue = std::pair<const char16_t*, Long>;

/// A C++ enumerator or constant by its own name. A namespace qualifier is left out,
/// and so is the `k` of a constant (err::kOverflow is listed as "Overflow").
#define RA_RIZ_ENUMERATOR(name) \
  ::ra_riz::EnumValue { u"" #name, static_cast<::ra_riz::Long>(name) }

/// Records an enumeration for enumerations(); returns true, so that the declaring
/// file can record it as it loads:
/// `const bool kListed = listEnum(u"EAngleText", u"...", {RA_RIZ_ENUMERATOR(eatDms), ...});`.
/// @param name the enumeration's name
/// @param doc one line
/// @param values its values, in declaration order
/// @return true
RA_RIZ_API bool listEnum(StringView name, StringView doc, std::initializer_list<EnumValue> values);

/// Every recorded enumeration, in the order of the names.
/// @return the enumerations, sorted by name
RA_RIZ_API std::vector<EnumInfo> enumerations();

}  // namespace ra_riz
