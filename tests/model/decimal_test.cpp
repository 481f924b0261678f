/*
 * Tests of Decimal: parsing text into a canonical form, and rounding digits beyond 28 fractional
 * places with halves to even. They also cover refusing values that are too large or are not
 * numbers, building from digit strings and raw parts, ordering across scales and signs, and
 * converting to double and to a whole int64. Exact comparison with doubles is tested too. kMax is
 * the largest magnitude the tests accept; anything above it, even by a half, is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ra_riz/model/decimal.h"

namespace ra_riz {
namespace {

constexpr const char* kMax = "79228162514264337593543950335";

// Assumes the text parses; value() throws otherwise, which fails the test.
Decimal dec(const char* text) { return Decimal::parse(text).value(); }

// Output has no leading zeros, no trailing fractional zeros, no plus sign and no negative zero;
// exponents are applied, so 1.5E-3 becomes 0.0015.
TEST(DecimalParse, CanonicalText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"007", "7"},
      {"1.500", "1.5"},
      {"-0", "0"},
      {"-0.000", "0"},
      {"+12", "12"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1e3", "1000"},
      {"1.5E-3", "0.0015"},
      {"120e-1", "12"},
      {"0.1e+1", "1"},
      {kMax, kMax},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      {"7.9228162514264337593543950335e28", kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const auto d = Decimal::parse(c.in);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->toString(), c.out);
  }
}

TEST(DecimalParse, RoundsPastTheLastPlaceHalvesToEven) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
      {"0.00000000000000000000000000005", "0"},
      {"0.000000000000000000000000000051", "0.0000000000000000000000000001"},
      {"-0.00000000000000000000000000005", "0"},
      {"1e-40", "0"},
      {"-1e-40", "0"},
      // Beyond 96 bits of digits the last place moves left.
      {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
      {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
      {"9.99999999999999999999999999995", "10"},
      {"79228162514264337593543950334.5", "79228162514264337593543950334"},
      {"79228162514264337593543950335.4", kMax},
      {"12345678901234567890123456789.5", "12345678901234567890123456790"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const auto d = Decimal::parse(c.in);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->toString(), c.out);
    // Rounding a negative value to zero must not leave a negative zero.
    EXPECT_FALSE(d->negative() && d->isZero());
  }
}

// Too-large magnitudes are refused rather than clamped, and so are empty text, a sign or point
// alone, incomplete exponents, surrounding spaces, hex, comma separators, repeated signs and
// non-ASCII bytes.
TEST(DecimalParse, RefusesWhatDoesNotFitOrIsNotANumber) {
  for (const char* text : {"79228162514264337593543950336",
                           "79228162514264337593543950335.5",
                           "-79228162514264337593543950336",
                           "1e29",
                           "100000000000000000000000000000",
                           "",
                           "-",
                           "+",
                           ".",
                           "e5",
                           "1e",
                           "1e+",
                           "1e-x",
                           "1.2.3",
                           " 1",
                           "1 ",
                           "0x10",
                           "1,5",
                           "--1",
                           "1e5.0",
                           "\xEF\xBC\x91"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Decimal::parse(text).has_value());
  }
}

// fromDigits takes a sign, a digit string and a power of ten: "0012300" with -4 is 1.23. 100000
// nines scaled down by 100000 round to 1, while a long digit string at exponent 0 exceeds kMax.
TEST(DecimalFromDigits, ScalesByTheExponent) {
  EXPECT_EQ(Decimal::fromDigits(false, "000", 0)->toString(), "0");
  EXPECT_EQ(Decimal::fromDigits(true, "0", 5)->toString(), "0");
  EXPECT_EQ(Decimal::fromDigits(false, "0012300", -4)->toString(), "1.23");
  EXPECT_EQ(Decimal::fromDigits(true, "5", 28)->toString(), "-50000000000000000000000000000");
  EXPECT_FALSE(Decimal::fromDigits(false, "8", 28).has_value());
  EXPECT_EQ(Decimal::fromDigits(false, std::string(100000, '9'), -100000)->toString(), "1");
  EXPECT_EQ(Decimal::fromDigits(false, std::string(100000, '0') + "1", -100001)->toString(), "0");
  EXPECT_FALSE(Decimal::fromDigits(false, std::string(100000, '1'), 0).has_value());
}

// make needs a magnitude below kLimit and a scale in 0..28. A negative zero comes out
// non-negative, and the argument of toString sets the decimal separator, so 12345 at scale 3
// prints as -12,345.
TEST(DecimalMake, ChecksItsParts) {
  EXPECT_TRUE(Decimal::make(false, Decimal::kLimit - 1, 28).has_value());
  EXPECT_FALSE(Decimal::make(false, Decimal::kLimit, 0).has_value());
  EXPECT_FALSE(Decimal::make(false, 1, 29).has_value());
  EXPECT_FALSE(Decimal::make(false, 1, -1).has_value());
  EXPECT_FALSE(Decimal::make(true, 0, 3)->negative());
  EXPECT_EQ(Decimal::make(true, 12345, 3)->toString(','), "-12,345");
  EXPECT_EQ(Decimal::make(false, 1200, 2)->toString(), "12");
  EXPECT_EQ(Decimal::make(false, 5, 3)->toString(), "0.005");
  // The int64 minimum, whose magnitude does not fit in a positive int64, still converts exactly.
  EXPECT_EQ(Decimal::fromInteger(std::numeric_limits<std::int64_t>::min()).toString(),
            "-9223372036854775808");
}

// Equality ignores scale, so 15 at scale 1 equals 150000 at scale 5, and negative zero equals the
// default Decimal.
TEST(DecimalOrder, ExactAcrossScalesAndSigns) {
  auto scaled = [](bool negative, Decimal::Magnitude m, int scale) {
    return Decimal::make(negative, m, scale).value();
  };
  EXPECT_EQ(scaled(false, 15, 1), scaled(false, 150000, 5));
  EXPECT_EQ(scaled(true, 0, 3), Decimal{});
  EXPECT_GT(scaled(false, 10, 2), scaled(false, 9, 2));
  EXPECT_LT(scaled(false, 9, 1), scaled(false, 1, 0));
  EXPECT_GT(dec("-1"), dec("-2"));
  EXPECT_LT(dec("-0.5"), dec("0.5"));
  EXPECT_GT(dec("1e-28"), Decimal{});
  EXPECT_LT(dec("-1e-28"), Decimal{});
  EXPECT_GT(dec("12345678901234567890.5"), dec("12345678901234567890.49999"));
  EXPECT_LT(dec("-12345678901234567890.5"), dec("-12345678901234567890.49999"));
  EXPECT_GT(dec(kMax), dec("7922816251426433759354395033.5"));
  EXPECT_LT(dec("0.9999999999999999999999999999"), dec("1"));
}

// The conversion rounds once, to the nearest double with ties to even. 9007199254740993 lies
// midway between two doubles and goes to ...992, and ...995 goes to ...996. A tiny fraction above
// the tie breaks it upward.
TEST(DecimalToDouble, CorrectlyRounded) {
  EXPECT_EQ(dec("0.1").toDouble(), 0.1);
  EXPECT_EQ(dec("-2.5").toDouble(), -2.5);
  EXPECT_EQ(dec("9007199254740993").toDouble(), 9007199254740992.0);
  EXPECT_EQ(dec("9007199254740995").toDouble(), 9007199254740996.0);
  EXPECT_EQ(dec("9007199254740993.000000000001").toDouble(), 9007199254740994.0);
  // 29 digits do not fit 96 bits: the last one is rounded away before the double is made.
  EXPECT_EQ(dec("9007199254740993.0000000000001").toString(), "9007199254740993");
  EXPECT_EQ(dec(kMax).toDouble(), 79228162514264337593543950336.0);
  EXPECT_EQ(dec("1e-28").toDouble(), 1e-28);
  EXPECT_EQ(Decimal{}.toDouble(), 0.0);
}

// The exact value is rounded, so only a true half goes to even, and the result is empty once it
// exceeds the int64 range.
TEST(DecimalRoundToWhole, HalvesToEvenOnTheExactValue) {
  EXPECT_EQ(dec("2.5").roundToWhole(), 2);
  EXPECT_EQ(dec("3.5").roundToWhole(), 4);
  EXPECT_EQ(dec("-2.5").roundToWhole(), -2);
  EXPECT_EQ(dec("-0.5").roundToWhole(), 0);
  EXPECT_EQ(dec("0.5000000000000000000000000001").roundToWhole(), 1);
  EXPECT_EQ(dec("9223372036854775807").roundToWhole(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(dec("9223372036854775807.4").roundToWhole(), std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(dec("9223372036854775807.5").roundToWhole().has_value());
  EXPECT_FALSE(dec(kMax).roundToWhole().has_value());
}

// The decimal is compared with the double's exact binary value. NaN gives no ordering, the double
// 0.1 lies slightly above one tenth, and zero sits between the smallest subnormals of each sign.
TEST(DecimalCompareExact, AgainstDoubles) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(compareExact(dec("1"), std::nan("")).has_value());
  EXPECT_EQ(compareExact(dec("0.1"), 0.1), std::strong_ordering::less);
  EXPECT_EQ(compareExact(dec("0.125"), 0.125), std::strong_ordering::equal);
  EXPECT_EQ(compareExact(dec("-0.125"), -0.125), std::strong_ordering::equal);
  EXPECT_EQ(compareExact(Decimal{}, 5e-324), std::strong_ordering::less);
  EXPECT_EQ(compareExact(Decimal{}, -5e-324), std::strong_ordering::greater);
  EXPECT_EQ(compareExact(dec("-1"), -inf), std::strong_ordering::greater);
  EXPECT_EQ(compareExact(dec(kMax), 1e300), std::strong_ordering::less);
  EXPECT_EQ(compareExact(dec("-79228162514264337593543950335"), -79228162514264337593543950336.0),
            std::strong_ordering::greater);
  EXPECT_EQ(compareExact(dec("4294967296"), 4294967296.0), std::strong_ordering::equal);
  EXPECT_EQ(compareExact(dec("18446744073709551616"), 18446744073709551616.0),
            std::strong_ordering::equal);
}

}  // namespace
}  // namespace ra_riz
