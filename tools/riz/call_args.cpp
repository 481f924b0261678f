/*
 * Turns one riz call argument into a Variant by trying, in turn, the words true, false and
 * missing, then quoted text, then a number, then plain text. isNumber checks only the shape, and
 * std::from_chars reads the value, so the point is the separator under any locale.
 */
#include "tools/riz/call_args.h"

#include <charconv>
#include <climits>

#include "ra_riz/model/utf.h"

namespace riz {
namespace {

using namespace ra_riz;

// Accepts a sign, digits, an optional point and fraction, and an optional exponent with digits; it
// needs a digit before any exponent, so ".5" and "12." pass but "-" and "1e" do not, and integral
// holds only for a sign and digits alone.
bool isNumber(const std::string& text, bool& integral) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  integral = i == text.size() && digits > 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    }
    if (i == start) return false;
  }
  return i == text.size();
}

}  // namespace

// Numbers are read with a point whatever the locale, so a script means the same
// number everywhere.
Variant parseArgument(const std::string& text) {
  if (text == "true") return Boolean{true};
  if (text == "false") return Boolean{false};
  if (text == "missing") return Missing{};
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return fromUtf8(text.substr(1, text.size() - 2));
  }
  bool integral = false;
  if (isNumber(text, integral)) {
    // std::from_chars takes no leading plus, so it is skipped; text is not empty here because
    // isNumber found a digit.
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    if (integral) {
      long long whole = 0;
      const auto r = std::from_chars(begin, end, whole);
      // A whole number outside the 32-bit range, such as 3000000000, falls through and is read
      // again below as a Double.
      if (r.ec == std::errc() && whole >= INT32_MIN && whole <= INT32_MAX) {
        return static_cast<Long>(whole);
      }
    }
    Double value = 0;
    const auto r = std::from_chars(begin, end, value);
    if (r.ec == std::errc()) return value;
  }
  return fromUtf8(text);
}

}  // namespace riz
