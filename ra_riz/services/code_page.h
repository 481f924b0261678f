/// @file
/// The user's 8-bit code page: characters to 8-bit codes and back. Every byte has a
/// character of its own (bytes a page leaves undefined read as the C1 control of the
/// same number, or as U+F700 plus the byte when the page gives that character to
/// another byte), so bytes always round-trip; a character without a code has none,
/// and callers pass it through unchanged.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// An 8-bit code page: the character of each byte, and the byte of each character.
class RA_RIZ_API CodePage {
 public:
  /// The character of each byte, indexed by the byte.
  using Table = std::array<char16_t, 256>;

  /// Windows-1250 (Central European), the default user code page.
  CodePage();
  /// Error 5 when two bytes have the same character.
  /// @param table the character of each byte
  /// @throws Error 5 (err::kInvalidProcedureCall) when two bytes share a character
  explicit CodePage(const Table& table);
  /// Any single-byte page glibc's iconv knows ("CP852", "ISO-8859-2", ...). Error 5
  /// when the name is unknown, the page is not single-byte, or two of its bytes read
  /// as one character (ARMSCII-8, CP1046 and a few IBM pages): every byte must come
  /// back as itself.
  /// @param name the page's iconv name
  /// @return the page
  /// @throws Error 5 (err::kInvalidProcedureCall), as above
  static CodePage fromIconv(std::string_view name);
  /// The name iconv knows a page by: a page named by its number is the IBM or
  /// Windows page of that number ("852" is "CP852"); any other name ("CWI",
  /// "ISO-8859-2", "UTF-8") stays as given. The one rule for every host.
  /// @param page the page's number or name
  /// @return its iconv name
  static std::string iconvName(std::string_view page);

  /// The character of a byte; every byte has one.
  /// @param code the byte
  /// @return the character
  char16_t toChar(Byte code) const { return table_[code]; }
  /// The byte of a character; nullopt when the page has none for it.
  /// @param c the character
  /// @return the byte, or nullopt
  std::optional<Byte> toCode(char16_t c) const {
    if (c < 0x80 && table_[c] == c) return static_cast<Byte>(c);
    const Byte code = reverse_[c];
    if (code == 0 && c != table_[0]) return std::nullopt;
    return code;
  }

 private:
  void buildReverse();

  Table table_{};
  std::array<Byte, 65536> reverse_{};  ///< 0 also means "no code" unless the char is table_[0]
};

/// What each byte of one page becomes in another.
using ByteConversion = std::array<std::optional<std::string>, 256>;

/// Each byte of page `from` as iconv writes it in `to`, converted alone (both are
/// named as CodePage::iconvName takes them; `to` may be "UTF-8"). nullopt where
/// `from` leaves the byte undefined or `to` lacks its character: unlike a CodePage,
/// which gives every byte a character, this says which bytes have none.
/// @param from the source page
/// @param to the target page or encoding
/// @return the bytes each source byte becomes
/// @throws Error 5 (err::kInvalidProcedureCall) when iconv cannot convert between them
RA_RIZ_API ByteConversion byteConversion(std::string_view from, std::string_view to);

}  // namespace ra_riz
