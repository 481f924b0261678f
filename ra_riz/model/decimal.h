/// @file
/// The 96-bit scaled decimal: value = (-1)^negative * magnitude / 10^scale, with
/// magnitude < 2^96 and scale 0..28. Comparisons are exact, also against Double.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ra_riz/model/export.h"
#include "ra_riz/model/types.h"

namespace ra_riz {

/// The scaled decimal described at the top of the file; 0 by default.
class RA_RIZ_API Decimal {
 public:
  /// An unsigned 128-bit integer; a magnitude stays below kLimit.
  __extension__ using Magnitude = unsigned __int128;
  /// The most decimal places a value keeps.
  static constexpr int kMaxScale = 28;
  static constexpr Magnitude kLimit = Magnitude{1} << 96;  ///< magnitudes stay below this

  constexpr Decimal() = default;
  /// Fails (nullopt) when magnitude >= 2^96 or scale is outside 0..28.
  /// @param negative the sign
  /// @param magnitude the digits as one integer
  /// @param scale decimal places, 0..28
  /// @return the decimal, or nullopt
  static std::optional<Decimal> make(bool negative, Magnitude magnitude, int scale);
  /// The whole number, exactly, at scale 0.
  /// @param value the number
  /// @return the decimal
  static Decimal fromInteger(std::int64_t value);

  /// value = digits * 10^exponent, digits being ASCII 0-9 (leading zeros allowed).
  /// Digits beyond what 96 bits and scale 28 hold are rounded, halves to even;
  /// nullopt when the integer part does not fit.
  /// @param negative the sign
  /// @param digits ASCII digits
  /// @param exponent the power of ten
  /// @return the decimal, or nullopt
  static std::optional<Decimal> fromDigits(bool negative, std::string_view digits, long exponent);
  /// Plain ASCII form: [+|-]digits[.digits][(e|E)[+|-]digits], nothing else.
  /// @param text the ASCII text
  /// @return the decimal, or nullopt when the text does not read or does not fit
  static std::optional<Decimal> parse(std::string_view text);

  /// The parts of the value. make() keeps the scale it is given (1.50 at scale 2),
  /// fromDigits and parse drop trailing fractional zeros; a zero is never negative.
  /// @return the sign, the magnitude, or the count of decimal places
  ///@{
  bool negative() const { return negative_; }
  Magnitude magnitude() const { return (Magnitude{high_} << 64) | low_; }
  int scale() const { return scale_; }
  ///@}
  /// Whether the value is 0, at any scale.
  /// @return true for 0
  bool isZero() const { return low_ == 0 && high_ == 0; }

  /// Canonical text: optional '-', no leading zeros, no trailing fractional zeros,
  /// '.' as separator, no grouping; zero is "0".
  /// @param decimalSeparator the character written for '.'
  /// @return the text
  std::string toString(char decimalSeparator = '.') const;
  /// The nearest whole number, halves to even; nullopt beyond 64 bits.
  /// @return the whole number, or nullopt
  std::optional<std::int64_t> roundToWhole() const;
  /// Correctly rounded nearest Double.
  /// @return the Double
  double toDouble() const;

  /// Exact numeric order; the scale does not count (1.5 equals 1.50).
  /// @param a, b the values compared
  /// @return the order, or whether they are equal
  ///@{
  friend RA_RIZ_API std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) {
    return (a <=> b) == std::strong_ordering::equal;
  }
  ///@}

 private:
  void setMagnitude(Magnitude m) {
    low_ = static_cast<std::uint64_t>(m);
    high_ = static_cast<std::uint32_t>(m >> 64);
  }

  // Packed in 16 bytes at 8-byte alignment (a 128-bit member would double the
  // alignment and make the class 32 bytes), so that it fits a Variant's payload.
  std::uint64_t low_ = 0;   ///< magnitude bits 0..63
  std::uint32_t high_ = 0;  ///< magnitude bits 64..95
  std::uint8_t scale_ = 0;
  bool negative_ = false;
};
static_assert(sizeof(Decimal) == 16 && alignof(Decimal) == 8);

/// Exact comparison of a decimal with a double; nullopt when the double is NaN.
/// @param a the decimal
/// @param b the double
/// @return the order of a against b, or nullopt
RA_RIZ_API std::optional<std::strong_ordering> compareExact(const Decimal& a, double b);

}  // namespace ra_riz
