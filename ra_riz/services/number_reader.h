/// @file
/// The locale-independent number reader used for stored settings. Blanks, tabs and
/// line feeds anywhere in the text are ignored; then come an optional sign, digits
/// with at most one "." as the decimal point, and an optional exponent introduced by
/// E or D; "&H" and "&O" start a hexadecimal or octal integer (16-bit when it fits
/// in four hex digits or six octal digits, else 32-bit, read as signed). Reading
/// stops at the first character that does not fit; no number at the start gives 0.
/// Error 6 when the value is beyond the Double range or the integer beyond 32 bits.
#pragma once

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// The number at the start of the text, by the rules above.
/// @param text the stored text
/// @return the number, or 0
/// @throws Error 6 (err::kOverflow) as above
RA_RIZ_API Double readNumberInvariant(StringView text);

}  // namespace ra_riz
