/*
 * Tests a locale's readers of numeric text and its writer of numbers back to text. FixedLocale
 * fixes the decimal separator and the group separator (0 meaning none), and the same text is read
 * as a Decimal, a Double and a Long. readAs and expectGrammar check the Decimal result and hold
 * the Double reader to the same verdict on acceptance. Other tests cover exact rounding, range
 * limits, oversized or malformed input, and how numberToText chooses precision and exponent form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ra_riz/model/user_locale.h"
#include "tests/support/model_test_support.h"

namespace ra_riz {
namespace {

using test::utf8;

// The canonical decimal a text reads as under a locale, or "-" when it is not a number.
std::string readAs(const UserLocale& locale, StringView text) {
  // Uses the Decimal reader's canonical text, so "007" and "7" compare alike. A refused text reads
  // as "-".
  const auto d = locale.textToDecimal(text);
  return d ? d->toString() : "-";
}

struct GrammarCase {
  const char16_t* text;
  const char* value;  // "-" when refused
};

// The Long reader is checked only on refusal, since an accepted text such as "1e10" may still fall
// outside Long's range.
void expectGrammar(const UserLocale& locale, const std::vector<GrammarCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    EXPECT_EQ(readAs(locale, c.text), c.value);
    // The three readers agree on what is a number.
    const bool accepted = std::string(c.value) != "-";
    EXPECT_EQ(locale.textToDouble(c.text).has_value(), accepted);
    if (!accepted) {
      EXPECT_FALSE(locale.textToLong(c.text).has_value());
    }
  }
}

// The cases show the grammar. Only plain spaces are trimmed: tab, newline and no-break space are
// refused. At most one leading sign is allowed, and only ASCII digits. Group separators may appear
// between any two integer digits, with any group size ("1,2,3" reads 123), but never doubled,
// leading, trailing or after the decimal point. Either the integer part or the fraction may be
// empty, not both. An exponent needs at least one digit after an optional sign.
TEST(LocaleGrammar, DotDecimalCommaGroups) {
  const FixedLocale locale(u'.', u',');
  expectGrammar(locale, {
                            {u"1234", "1234"},
                            {u"  12  ", "12"},
                            {u"+5", "5"},
                            {u"-5", "-5"},
                            {u"-0", "0"},
                            {u"007", "7"},
                            {u"1,234", "1234"},
                            {u"1,2,3", "123"},
                            {u"12,34.5", "1234.5"},
                            {u"1,234.5", "1234.5"},
                            {u"-.5", "-0.5"},
                            {u"5.", "5"},
                            {u"1e3", "1000"},
                            {u"1E+3", "1000"},
                            {u"1.5e-3", "0.0015"},
                            {u" -1,000.25E1 ", "-10002.5"},
                            {u"", "-"},
                            {u"   ", "-"},
                            {u"-", "-"},
                            {u"+", "-"},
                            {u".", "-"},
                            {u"-.", "-"},
                            {u"e3", "-"},
                            {u".e3", "-"},
                            {u"1e", "-"},
                            {u"1e+", "-"},
                            {u"1e+-3", "-"},
                            {u",5", "-"},
                            {u"1,", "-"},
                            {u"1,,2", "-"},
                            {u"1,.5", "-"},
                            {u"1.5,0", "-"},
                            {u"1.2.3", "-"},
                            {u"1 2", "-"},
                            {u"- 5", "-"},
                            {u"5-", "-"},
                            {u"+-5", "-"},
                            {u"(5)", "-"},
                            {u"$5", "-"},
                            {u"0x1A", "-"},
                            {u"\t5", "-"},
                            {u"5\n", "-"},
                            {u"\u00A05", "-"},
                            {u"\u0665", "-"},
                            {u"\uFF11", "-"},
                            {u"1e3e3", "-"},
                            {u"1.5e3.5", "-"},
                        });
}

// With the roles swapped, a dot is a group separator. "1.5" reads as 15, and ".5" is refused
// because a group separator needs a digit before it.
TEST(LocaleGrammar, CommaDecimalDotGroups) {
  const FixedLocale locale(u',', u'.');
  expectGrammar(locale, {
                            {u"1.234,5", "1234.5"},
                            {u"1,5", "1.5"},
                            {u"1.2.3", "123"},
                            {u",5", "0.5"},
                            {u"-1,5e2", "-150"},
                            {u"1.5.", "-"},
                            {u"1,5.0", "-"},
                            {u"1.5", "15"},
                            {u".5", "-"},
                        });
}

// A no-break space or narrow no-break space used as the group separator also accepts a plain space
// in its place. A doubled space, or a space beside the decimal comma, is still refused.
TEST(LocaleGrammar, NoBreakSpaceGroupsAcceptAPlainSpace) {
  for (char16_t group : {u'\u00A0', u'\u202F'}) {
    SCOPED_TRACE(static_cast<int>(group));
    const FixedLocale locale(u',', group);
    const String grouped = String(u"1") + group + u"234,5";
    EXPECT_EQ(readAs(locale, grouped), "1234.5");
    expectGrammar(locale, {
                              {u"1 234,5", "1234.5"},
                              {u" 1 234 567 ", "1234567"},
                              {u"1  234", "-"},
                              {u"1 ,5", "-"},
                              {u"1, 5", "-"},
                          });
  }
  // Only a no-break space stands for a plain one.
  EXPECT_EQ(readAs(FixedLocale(u',', u'.'), u"1 234"), "-");
  // An apostrophe group separator gets no such allowance, so a space in its place is refused.
  EXPECT_EQ(readAs(FixedLocale(u',', u'\''), u"1'234"), "1234");
  EXPECT_EQ(readAs(FixedLocale(u',', u'\''), u"1 234"), "-");
}

// Group separator 0 means no grouping, so commas and spaces between digits are refused.
TEST(LocaleGrammar, WithoutGroupingEverySeparatorIsRefused) {
  const FixedLocale locale(u'.', 0);
  expectGrammar(locale, {
                            {u"1234.5", "1234.5"},
                            {u"1,234", "-"},
                            {u"1 234", "-"},
                        });
  // The text holds a NUL code unit between digits. With grouping off, that NUL must not be taken
  // as the group separator 0.
  EXPECT_FALSE(scanNumber(String(u"1\0"
                                 u"2",
                                 3),
                          u'.', 0)
                   .has_value());
}

TEST(LocaleTextToLong, RoundsTheExactValueHalvesToEven) {
  const FixedLocale locale(u'.', u',');
  const struct {
    const char16_t* text;
    std::optional<Long> value;
  } cases[] = {
      {u"2.5", 2},
      {u"3.5", 4},
      {u"-2.5", -2},
      {u"-3.5", -4},
      {u"0.5", 0},
      {u"1.5", 2},
      {u".5", 0},
      {u"0.49999999999999999999", 0},
      {u"2.5000000000000000001", 3},
      {u"5e-1", 0},
      {u"6e-1", 1},
      {u"0.0000000000000000000000000000000000051", 0},
      {u"1,000", 1000},
      {u"1e9", 1000000000},
      {u"2147483647", 2147483647},
      {u"2147483647.4999", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"-2147483648.5", -2147483647 - 1},
      {u"21474836.465e2", 2147483646},
      {u"1e-1000000", 0},
      {u"0e999999999", 0},
      {u"2147483648", std::nullopt},
      {u"2147483647.5", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"-2147483648.6", std::nullopt},
      {u"21474836.475e2", std::nullopt},
      {u"1e10", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"1e999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    EXPECT_EQ(locale.textToLong(c.text), c.value);
  }
}

// 9007199254740993 (2^53 + 1) lies halfway between two doubles and ties to the even 2^53. The
// trailing fraction digits lift it past the tie to 2^53 + 2. A value beyond the largest double is
// refused rather than read as infinity, while one below the smallest subnormal reads as 0.
TEST(LocaleTextToDouble, CorrectlyRoundedWithOverflowRefused) {
  const FixedLocale locale(u'.', u',');
  const double max = std::numeric_limits<double>::max();
  const struct {
    const char16_t* text;
    std::optional<double> value;
  } cases[] = {
      {u"0.1", 0.1},
      {u"-2.5", -2.5},
      {u"1,234.5e-1", 123.45},
      {u"9007199254740993", 9007199254740992.0},
      {u"9007199254740993.0000000000001", 9007199254740994.0},
      {u"1.7976931348623157e308", max},
      {u"4.9e-324", 5e-324},
      {u"1e-310", 1e-310},
      {u"2.2250738585072011e-308", 2.2250738585072011e-308},
      {u"1e-400", 0.0},
      {u"0.5e309", std::nullopt},
      {u"1.8e308", std::nullopt},
      {u"-1e999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    EXPECT_EQ(locale.textToDouble(c.text), c.value);
  }
  // -1e-400 underflows and is accepted. The result compares equal to 0.0 whatever its sign.
  const auto negativeTiny = locale.textToDouble(u"-1e-400");
  ASSERT_TRUE(negativeTiny.has_value());
  EXPECT_EQ(*negativeTiny, 0.0);
}

// Decimals keep 28 fraction digits, rounding half to even. The digit before a dropped ...85 is 8,
// which is even, so it stays. A dropped ...75 follows an odd 7, which rounds up to 8.
// 79228162514264337593543950335 is the largest magnitude accepted. One more is refused, as is its
// negative plus 0.5, whose odd last digit makes it round away from zero.
TEST(LocaleTextToDecimal, RoundsAndLimits) {
  const FixedLocale locale(u'.', u',');
  expectGrammar(locale,
                {
                    {u"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
                    {u"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
                    {u"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
                    {u"79,228,162,514,264,337,593,543,950,335", "79228162514264337593543950335"},
                });
  EXPECT_FALSE(locale.textToDecimal(u"79228162514264337593543950336").has_value());
  EXPECT_FALSE(locale.textToDecimal(u"-79228162514264337593543950335.5").has_value());
  EXPECT_FALSE(locale.textToDecimal(u"1e29").has_value());
}

// Whatever comes in, the readers answer cleanly.
TEST(LocaleReaders, HostileInputFailsCleanly) {
  // Each case is 100000 units long or malformed. A 100000-digit integer is refused by every
  // reader. "0." followed by 100000 nines rounds to 1. A mantissa of 1 followed by 100000 zeros,
  // scaled by e-100000, is exactly 1. A tiny exponent gives 0 rather than an error. "grouped
  // digits" fails because the commas are consecutive.
  const FixedLocale locale(u'.', u',');
  const String digits(100000, u'9');
  const String zeros(100000, u'0');
  const struct {
    const char* what;
    String text;
    std::optional<Long> asLong;
    bool asDouble;
    std::optional<std::string> asDecimal;
  } cases[] = {
      {"empty", u"", std::nullopt, false, std::nullopt},
      {"NUL", String(1, u'\0'), std::nullopt, false, std::nullopt},
      {"digit then NUL", String(u"1\0", 2), std::nullopt, false, std::nullopt},
      {"NUL inside digits",
       String(u"1\0"
              u"2",
              3),
       std::nullopt, false, std::nullopt},
      {"lone high surrogate", u"\xD800", std::nullopt, false, std::nullopt},
      {"digit and lone low surrogate", u"1\xDC00", std::nullopt, false, std::nullopt},
      {"surrogate pair", u"\U0001D7CF", std::nullopt, false, std::nullopt},
      {"only separators", u",.,.", std::nullopt, false, std::nullopt},
      {"only group separators", String(1000, u','), std::nullopt, false, std::nullopt},
      {"only blanks", String(100000, u' '), std::nullopt, false, std::nullopt},
      {"many digits", digits, std::nullopt, false, std::nullopt},
      {"many garbage", String(100000, u'x'), std::nullopt, false, std::nullopt},
      {"digits then garbage", digits + u"x", std::nullopt, false, std::nullopt},
      {"many zeros", zeros, 0, true, "0"},
      {"many fraction digits", u"0." + digits, 1, true, "1"},
      {"tiny after many zeros", u"0." + zeros + u"1", 0, true, "0"},
      {"long mantissa scaled back", u"1" + zeros + u"e-100000", 1, true, "1"},
      {"huge exponent", u"1e99999999999999999999", std::nullopt, false, std::nullopt},
      {"tiny exponent", u"1e-99999999999999999999", 0, true, "0"},
      {"grouped digits", String(u"1") + String(50000, u',') + u"1", std::nullopt, false,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(locale.textToLong(c.text), c.asLong);
    EXPECT_EQ(locale.textToDouble(c.text).has_value(), c.asDouble);
    const auto d = locale.textToDecimal(c.text);
    EXPECT_EQ(d ? std::optional<std::string>(d->toString()) : std::nullopt, c.asDecimal);
  }
  // A string of every 16-bit unit is refused as a whole. The loop then places every seventh unit
  // between two digits and only requires that the readers return; their results are not checked.
  String everyUnit;
  for (char32_t u = 0; u <= 0xFFFF; ++u) everyUnit.push_back(static_cast<char16_t>(u));
  EXPECT_FALSE(locale.textToDouble(everyUnit).has_value());
  for (char32_t u = 0; u <= 0xFFFF; u += 7) {
    const String text = String(u"1") + static_cast<char16_t>(u) + u"2";
    (void)locale.textToLong(text);
    (void)locale.textToDecimal(text);
  }
}

// Doubles are written with up to 15 significant digits and Singles with up to 7, using the
// locale's decimal comma. Past that, exponent form is used, with a signed exponent of at least two
// digits. 999999999999999.9 rounds to 16 digits, 1000000000000000, and so becomes 1E+15. 12345678
// needs 8 digits, giving 1,234568E+07.
TEST(LocaleNumberToText, PrecisionAndExponentForm) {
  const FixedLocale comma(u',', u'.');
  EXPECT_EQ(comma.numberToText(1234.5), u"1234,5");
  EXPECT_EQ(comma.numberToText(1e-5), u"1E-05");
  EXPECT_EQ(comma.numberToText(123456789012345.6), u"123456789012346");
  EXPECT_EQ(comma.numberToText(999999999999999.9), u"1E+15");
  EXPECT_EQ(comma.numberToText(Single{0.25f}), u"0,25");
  EXPECT_EQ(comma.numberToText(Single{9999999.0f}), u"9999999");
  EXPECT_EQ(comma.numberToText(Single{12345678.0f}), u"1,234568E+07");
}

}  // namespace
}  // namespace ra_riz
