#include "ra_riz/services/number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ra_riz {
namespace {

// Whether |value| lies exactly halfway between two multiples of 10^-decimals:
// value * 2 * 10^decimals is then an odd integer, which for a binary value means
// its lowest set bit is worth exactly 2^-(decimals + 1).
bool isExactHalf(double value, int decimals) {
  if (value == 0) return false;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int lowestBit = std::countr_zero(mantissa) + exponent - 53;
  return lowestBit == -(decimals + 1);
}

// |value| rounded to the given decimals, as integer digits and fraction digits.
void roundedDigits(double magnitude, int decimals, std::string& whole, std::string& fraction) {
  // Exact decimal digits, as printf's %.*f gives them; a double has at most 309
  // integer digits, so a short picture's digits fit on the stack.
  const bool half = isExactHalf(magnitude, decimals);
  const int precision = decimals + (half ? 1 : 0);
  char stack[400];
  std::vector<char> heap;
  char* buffer = stack;
  std::size_t size = sizeof stack;
  if (static_cast<std::size_t>(precision) + 330 > size) {
    heap.resize(static_cast<std::size_t>(precision) + 330);
    buffer = heap.data();
    size = heap.size();
  }
  char* end =
      std::to_chars(buffer, buffer + size, magnitude, std::chars_format::fixed, precision).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  std::string rounded;
  if (half) {
    // The exact value has one more decimal, a 5: drop it, then round up.
    rounded = text.substr(0, text.size() - 1);
    if (rounded.back() == '.') rounded.pop_back();
    int i = static_cast<int>(rounded.size()) - 1;
    for (; i >= 0; --i) {
      if (rounded[i] == '.') continue;
      if (rounded[i] == '9') {
        rounded[i] = '0';
      } else {
        ++rounded[i];
        break;
      }
    }
    if (i < 0) rounded.insert(rounded.begin(), '1');
    text = rounded;
  }
  const auto point = text.find('.');
  whole = text.substr(0, point);
  fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
}

}  // namespace

String formatPicture(Double value, StringView picture, char16_t decimalSeparator) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value < 0 ? u"-Infinity" : u"Infinity";

  const auto point = picture.find(u'.');
  int integerSlots = 0;
  int decimals = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == u'0') ++(point != StringView::npos && i > point ? decimals : integerSlots);
  }
  std::string whole;
  std::string fraction;
  roundedDigits(std::fabs(value), decimals, whole, fraction);
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  if (whole == "0") whole.clear();  // placeholders show the zeros they need
  // Left-pad so every integer slot has a digit; surplus digits stay in front.
  if (static_cast<int>(whole.size()) < integerSlots) {
    whole.insert(0, static_cast<std::size_t>(integerSlots) - whole.size(), '0');
  }
  const std::size_t surplus = whole.size() - static_cast<std::size_t>(integerSlots);

  // Grown as it goes: the short pictures of angle text then fit in place.
  String out;
  if (value < 0 && !zero) out.push_back(u'-');
  std::size_t nextWhole = 0;
  std::size_t nextFraction = 0;
  bool surplusPlaced = false;
  auto placeSurplus = [&] {
    for (; nextWhole < surplus; ++nextWhole) out.push_back(static_cast<char16_t>(whole[nextWhole]));
    surplusPlaced = true;
  };
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char16_t c = picture[i];
    const bool inFraction = point != StringView::npos && i > point;
    if (i == point) {
      if (!surplusPlaced) placeSurplus();  // a picture without integer slots
      out.push_back(decimalSeparator);
    } else if (c == u'0' && !inFraction) {
      if (!surplusPlaced) placeSurplus();
      out.push_back(static_cast<char16_t>(whole[nextWhole++]));
    } else if (c == u'0') {
      out.push_back(static_cast<char16_t>(fraction[nextFraction++]));
    } else {
      out.push_back(c);
    }
  }
  if (!surplusPlaced && surplus > 0) placeSurplus();
  return out;
}

}  // namespace ra_riz
