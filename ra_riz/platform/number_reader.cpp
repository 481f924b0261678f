/*
 * Reads a number in the invariant form: spaces, tabs and newlines are dropped wherever they stand,
 * &H and &O read hexadecimal and octal, and anything else is an optional sign, digits with at most
 * one point and an optional E or D exponent, handed to std::from_chars. Reading stops at the first
 * character that does not fit, and text with no leading digit reads as 0.
 */
#include "ra_riz/platform/number_reader.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ra_riz/platform/error.h"

namespace ra_riz {
namespace {

bool ignorable(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Values up to 0xFFFF read as signed 16-bit and larger ones as signed 32-bit: &HFFFF gives -1,
// &H10000 gives 65536, &HFFFFFFFF gives -1; past 32 bits is an overflow error.
Double readRadix(const String& s, std::size_t i, int radix) {
  unsigned long long value = 0;
  std::size_t digits = 0;
  for (; i < s.size(); ++i) {
    int d = -1;
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (radix == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    if (radix == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    // The first unit that is no digit of this radix ends the number, an 8 in octal for one.
    if (d < 0 || d >= radix) break;
    value = value * radix + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFULL) throw Error(err::kOverflow);
    ++digits;
  }
  // With no digits at all the value is 0, read through the second return.
  if (value <= 0xFFFF && digits > 0) return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

Double readNumberInvariant(StringView text) {
  String s;
  s.reserve(text.size());
  for (char16_t c : text) {
    if (!ignorable(c)) s.push_back(c);
  }
  // Spaces are already gone here, so "& H1F" reads as hexadecimal too.
  if (s.size() >= 2 && s[0] == u'&') {
    if (s[1] == u'H' || s[1] == u'h') return readRadix(s, 2, 16);
    if (s[1] == u'O' || s[1] == u'o') return readRadix(s, 2, 8);
  }
  std::string ascii;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= u'0' && s[i] <= u'9') {
      ascii += static_cast<char>(s[i]);
      digits = true;
    } else if (s[i] == u'.' && !point) {
      ascii += '.';
      point = true;
    } else {
      break;
    }
  }
  // A bare sign or point, like "-" or ".", reads as 0.
  if (!digits) return 0;
  if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent += static_cast<char>(s[j++]);
    const std::size_t first = j;
    // Leading zeros carry no weight; six significant digits already overflow or
    // underflow any Double.
    while (j < s.size() && s[j] == u'0') ++j;
    const std::size_t significant = j;
    for (; j < s.size() && s[j] >= u'0' && s[j] <= u'9' && j - significant < 6; ++j) {
      exponent += static_cast<char>(s[j]);
    }
    // An E with no digits after it is left off, so "1e" reads as 1.
    if (j > first) ascii += exponent;
  }
  double value = 0;
  // from_chars accepts no leading plus sign; ascii is never empty here, as digits were found.
  const char* begin = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, ascii.data() + ascii.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is an error.
    const auto e = ascii.find('e');
    // A negative exponent means the value was too small.
    if (e != std::string::npos && ascii[e + 1] == '-') return 0;
    throw Error(err::kOverflow);
  }
  if (!std::isfinite(value)) throw Error(err::kOverflow);
  return value;
}

}  // namespace ra_riz
