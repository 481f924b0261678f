/*
 * Reads a number from stored text independent of locale. Blanks, tabs and line feeds are stripped
 * first, then "&H" or "&O" goes to readRadix, and anything else has its sign, digits, single point
 * and optional exponent copied into an ASCII string for std::from_chars. decimalMagnitude is
 * consulted only when from_chars reports out of range, to tell underflow, which reads as 0, from
 * overflow, which is error 6.
 */
#include "ra_riz/services/number_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "ra_riz/model/error.h"

namespace ra_riz {
namespace {

// A carriage return is not ignored and so ends the number.
bool ignorable(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

Double readRadix(const String& s, std::size_t i, int radix) {
  unsigned long long value = 0;
  std::size_t digits = 0;
  for (; i < s.size(); ++i) {
    int d = -1;
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (radix == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    if (radix == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d < 0 || d >= radix) break;
    value = value * radix + static_cast<unsigned>(d);
    // Checked after each digit, so the accumulator never exceeds 32 bits by more than one digit's
    // growth.
    if (value > 0xFFFFFFFFULL) throw Error(err::kOverflow);
    ++digits;
  }
  // "&HFFFF" is 65535 and reads as the 16-bit -1; "&HFFFFFFFF" reads as the 32-bit -1. With no
  // digits ("&H") the value stays 0.
  if (value <= 0xFFFF && digits > 0) return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// For [sign] digits [. digits] [e [sign] digits]: the n with 10^(n-1) <= |value| <
// 10^n, or 0 for zero.
long decimalMagnitude(const std::string& ascii) {
  const auto e = ascii.find('e');
  const std::string_view mantissa = std::string_view(ascii).substr(0, e);
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  // "0.0012": point 1, first 4, giving -(4-1-1) = -2, since 10^-3 <= 0.0012 < 10^-2. "-12": point
  // 3, first 1, giving 2.
  long magnitude =
      first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
  if (e != std::string::npos) {
    long exponent = 0;
    std::size_t i = e + 1;
    const bool negative = i < ascii.size() && ascii[i] == '-';
    if (i < ascii.size() && (ascii[i] == '-' || ascii[i] == '+')) ++i;
    // At most six exponent digits reach here, so long cannot overflow.
    for (; i < ascii.size(); ++i) exponent = exponent * 10 + (ascii[i] - '0');
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

}  // namespace

Double readNumberInvariant(StringView text) {
  String s;
  s.reserve(text.size());
  for (char16_t c : text) {
    if (!ignorable(c)) s.push_back(c);
  }
  // Only when "&" comes first: "-&H10" has no digits after the sign and reads as 0.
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
  // Covers "", "-" and "."; it also guarantees ascii is not empty below.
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
    // A letter with no digits after it, as in "12e+", is dropped, and 12 is read.
    if (j > first) ascii += exponent;
  }
  double value = 0;
  // from_chars takes a leading "-" but not a "+".
  const char* begin = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, ascii.data() + ascii.size(), value);
  // from_chars leaves value unset in this case, so the input's magnitude decides.
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as 0; overflow is an error. Which one it is depends on where
    // the first significant digit stands, not on the exponent's sign alone
    // ("0.<400 zeros>1e5" is tiny, "1<400 zeros>e-5" is huge).
    if (decimalMagnitude(ascii) <= 0) return 0;
    throw Error(err::kOverflow);
  }
  if (!std::isfinite(value)) throw Error(err::kOverflow);
  return value;
}

}  // namespace ra_riz
