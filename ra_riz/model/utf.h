/// @file
/// UTF-8 <-> 16-bit text conversion, used only at the edges (command line, file
/// names, the settings file). Invalid input never throws: bad UTF-8 bytes become
/// U+FFFD, and lone surrogates are written as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// UTF-8 to 16-bit text. A byte that starts no complete sequence becomes U+FFFD, and
/// so does a whole sequence that is overlong, codes a surrogate or lies past U+10FFFF.
/// @param text UTF-8 bytes, valid or not
/// @return the 16-bit text
RA_RIZ_API String fromUtf8(std::string_view text);
/// 16-bit text to UTF-8; a lone surrogate gives U+FFFD.
/// @param text any 16-bit units
/// @return the UTF-8 bytes
RA_RIZ_API std::string toUtf8(StringView text);

/// Whether the text holds a surrogate without its partner: such text has no UTF-8
/// form, so a file name or program argument made of it would name something else.
/// @param text any 16-bit units
/// @return true when a surrogate lacks its partner
RA_RIZ_API bool hasLoneSurrogate(StringView text);

/// Latin-1 widening for ASCII literals in code that builds messages.
/// @param text ASCII (or Latin-1) bytes
/// @return one 16-bit unit per byte
RA_RIZ_API String fromAscii(std::string_view text);

}  // namespace ra_riz
