// The 96-bit scaled decimal: parsing, canonical text and exact comparison.
#include "ra_riz/model/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace ra_riz {
namespace {

using Magnitude = Decimal::Magnitude;

// Computes 10^n by repeated multiplication; n of 0 or less gives 1. Scales reach at most 28, and
// 10^28 fits easily in 128 bits.
constexpr Magnitude pow10(int n) {
  Magnitude r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// Just enough arbitrary precision to compare a decimal with any double exactly.
class BigUInt {
 public:
  // Splits the value into 32-bit limbs, lowest first; zero yields no limbs at all, which keeps the
  // rule of no high zero limbs.
  explicit BigUInt(Magnitude v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }
  // Multiplies in place, lowest limb first; limb * factor + carry always fits 64 bits, and a final
  // carry becomes a new top limb. Zero stays an empty vector.
  void mulSmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t p = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  // Whole limbs are inserted as zeros at the low end, then the remaining bits are shifted across
  // limbs with a carry. The rest == 0 return avoids a shift by 32 in limb >> (32 - rest), which
  // C++ leaves undefined.
  void shiftLeft(unsigned bits) {
    if (limbs_.empty()) return;
    limbs_.insert(limbs_.begin(), bits / 32, 0);
    const unsigned rest = bits % 32;
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  // With no high zero limbs, more limbs always means a larger value; equal lengths compare from
  // the most significant limb down.
  friend std::strong_ordering operator<=>(const BigUInt& a, const BigUInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }

 private:
  std::vector<std::uint32_t> limbs_;  // little-endian, no high zero limbs
};

std::strong_ordering compareMagnitudes(const Decimal& a, const Decimal& b) {
  const Magnitude ia = a.magnitude() / pow10(a.scale());
  const Magnitude ib = b.magnitude() / pow10(b.scale());
  if (ia != ib) return ia <=> ib;
  // Fractions scaled to 28 digits fit easily in 128 bits.
  const Magnitude fa = a.magnitude() % pow10(a.scale()) * pow10(Decimal::kMaxScale - a.scale());
  const Magnitude fb = b.magnitude() % pow10(b.scale()) * pow10(Decimal::kMaxScale - b.scale());
  return fa <=> fb;
}

}  // namespace

// A zero is stored as non-negative, and the scale is kept as given, with no trimming.
std::optional<Decimal> Decimal::make(bool negative, Magnitude magnitude, int scale) {
  if (magnitude >= kLimit || scale < 0 || scale > kMaxScale) return std::nullopt;
  Decimal d;
  d.negative_ = negative && magnitude != 0;
  d.setMagnitude(magnitude);
  d.scale_ = static_cast<std::uint8_t>(scale);
  return d;
}

// Writing -(value + 1) + 1 avoids negating INT64_MIN: that value gives INT64_MAX + 1, which is
// 2^63.
Decimal Decimal::fromInteger(std::int64_t value) {
  Decimal d;
  d.negative_ = value < 0;
  d.setMagnitude(value < 0 ? Magnitude(-(value + 1)) + 1 : Magnitude(value));
  return d;
}

std::optional<Decimal> Decimal::fromDigits(bool negative, std::string_view digits, long exponent) {
  // Drop leading zeros; trailing zeros move into the exponent.
  const auto first = digits.find_first_not_of('0');
  // Empty or all-zero digits give zero, so the back() calls below always see a non-zero digit.
  if (first == std::string_view::npos) return Decimal{};
  digits.remove_prefix(first);
  while (digits.back() == '0') {
    digits.remove_suffix(1);
    ++exponent;
  }
  const long count = static_cast<long>(digits.size());
  const long integerDigits = count + exponent;
  // integerDigits counts the digits before the point; 2^96 has 29 decimal digits, so more can
  // never fit.
  if (integerDigits > 29) return std::nullopt;

  // At most 29 digits fit in 128 bits. Each power of ten is checked against the limit, and make()
  // rejects a 29-digit value at or above 2^96.
  if (exponent >= 0) {
    Magnitude m = 0;
    for (char c : digits) m = m * 10 + static_cast<unsigned>(c - '0');
    for (long i = 0; i < exponent; ++i) {
      m *= 10;
      if (m >= kLimit) return std::nullopt;
    }
    return make(negative, m, 0);
  }

  // Keep as many digits as scale 28 and 96 bits allow, then round the rest.
  long keep = std::min(count, integerDigits + kMaxScale);
  // keep < 0 means the first digit lies below 10^-29, so the value is less than half of 10^-28 and
  // reads as zero.
  if (keep < 0) return Decimal{};  // below half of the smallest step
  Magnitude m = 0;
  long used = 0;
  for (; used < keep; ++used) {
    const Magnitude next = m * 10 + static_cast<unsigned>(digits[used] - '0');
    // Reading stops at the digit that would reach 2^96, so fewer fractional digits are kept and
    // the scale comes out lower.
    if (next >= kLimit) break;
    m = next;
  }
  // Stopping inside the integer part means the integer part does not fit.
  if (used < integerDigits) return std::nullopt;
  keep = used;
  int scale = static_cast<int>(keep - integerDigits);
  bool roundUp = false;
  // Dropped digits round half to even. For "2.5e-28" (digits "25", exponent -29), keep is 1 and m
  // is 2 at scale 28. The dropped '5' has nothing after it and m is even, so the result stays
  // 2e-28.
  if (keep < count) {
    const char firstDropped = digits[keep];
    const bool restNonZero =
        digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string_view::npos;
    roundUp = firstDropped > '5' || (firstDropped == '5' && (restNonZero || (m & 1) != 0));
  }
  if (roundUp) {
    ++m;
    // If rounding up reached 2^96, one more digit is dropped and that digit rounds half up. At
    // scale 0 there is no digit left to drop, so the value fails.
    if (m >= kLimit) {
      if (scale == 0) return std::nullopt;
      const bool up = m % 10 >= 5;
      m = m / 10 + (up ? 1 : 0);
      --scale;
    }
  }
  // Rounding can leave trailing zeros: 199 at scale 2 rounding up to 200 ends as 2 at scale 0.
  while (scale > 0 && m % 10 == 0) {
    m /= 10;
    --scale;
  }
  return make(negative, m, scale);
}

// Each fraction digit lowers the exponent by one. At least one digit is required, so "5." and ".5"
// read but "." does not. An 'e' must be followed by at least a sign and digits, and any other
// leftover character fails.
std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  long exponent = 0;
  bool anyDigit = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') digits += text[i++], anyDigit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      digits += text[i++];
      --exponent;
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long e = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Once the exponent reaches 100000 it stops growing, so huge exponents cannot overflow long.
      // They still go far past what fromDigits accepts, or far below its smallest step.
      if (e < 100000) e = e * 10 + (text[i] - '0');
    }
    exponent += expNegative ? -e : e;
  }
  if (i != text.size()) return std::nullopt;
  return fromDigits(negative, digits, exponent);
}

// Digits are produced lowest first and padded so that at least one digit precedes the point.
// Magnitude 5 at scale 2 becomes "005", which splits into "0" and "05" and gives "0.05". 150 at
// scale 2 gives "1.5".
std::string Decimal::toString(char decimalSeparator) const {
  std::string digits;
  Magnitude m = magnitude();
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  while (static_cast<int>(digits.size()) <= scale_) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  if (scale_ > 0) {
    std::string fraction = digits.substr(digits.size() - scale_);
    digits.resize(digits.size() - scale_);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) digits += decimalSeparator + fraction;
  }
  return (negative_ && !isZero() ? "-" : "") + digits;
}

std::optional<std::int64_t> Decimal::roundToWhole() const {
  const Magnitude unit = pow10(scale_);
  Magnitude whole = magnitude() / unit;
  const Magnitude rest = magnitude() % unit;
  // Halves go to even: 2.5 gives 2 and 3.5 gives 4. rest * 2 stays below 2 * 10^28, so it cannot
  // overflow.
  if (rest * 2 > unit || (rest * 2 == unit && (whole & 1) != 0)) ++whole;
  if (whole > Magnitude(INT64_MAX)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(whole);
  return negative_ ? -value : value;
}

double Decimal::toDouble() const {
  const std::string text = toString('.');
  double value = 0;
  // from_chars rounds the exact decimal text to the nearest double; if it fails, value stays 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const bool an = a.negative_ && !a.isZero();
  const bool bn = b.negative_ && !b.isZero();
  // A zero counts as non-negative at any scale. For two negatives, 0 <=> m reverses the order of
  // the magnitudes.
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  const auto m = compareMagnitudes(a, b);
  return an ? 0 <=> m : m;
}

std::optional<std::strong_ordering> compareExact(const Decimal& a, double b) {
  if (std::isnan(b)) return std::nullopt;
  const bool an = a.negative() && !a.isZero();
  const bool bn = b < 0;
  // Any zero double, including -0.0, equals a zero decimal.
  if (b == 0) {
    if (a.isZero()) return std::strong_ordering::equal;
    return an ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
  std::strong_ordering magnitudeOrder = std::strong_ordering::less;
  // An infinite b is larger in magnitude than any decimal, so magnitudeOrder keeps its value of
  // less.
  if (!std::isinf(b)) {
    // |a| = M / 10^s and |b| = m * 2^e; compare M * 2^max(-e,0) with m * 10^s * 2^max(e,0).
    int e = 0;
    // frexp gives a fraction in [0.5, 1); scaling it by 2^53 gives an exact integer m, and then
    // |b| = m * 2^e. For 1.5 this gives m = 3 * 2^51 and e = -52.
    const double fraction = std::frexp(std::fabs(b), &e);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    e -= 53;
    BigUInt left(a.magnitude());
    BigUInt right(m);
    // Multiplying the right side by 10^scale, rather than dividing the left, keeps both sides
    // integers. For a = 1.5 (15, scale 1) against 1.5, both sides come to 15 * 2^52.
    for (int i = 0; i < a.scale(); ++i) right.mulSmall(10);
    if (e < 0) left.shiftLeft(static_cast<unsigned>(-e));
    if (e > 0) right.shiftLeft(static_cast<unsigned>(e));
    magnitudeOrder = left <=> right;
  }
  return an ? 0 <=> magnitudeOrder : magnitudeOrder;
}

}  // namespace ra_riz
