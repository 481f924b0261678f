// The picture formatter behind fixed-decimal and angle printing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/model/utf.h"
#include "ra_riz/services/number_format.h"

namespace ra_riz {
namespace {

struct PictureCase {
  Double value;
  const char16_t* picture;
  const char16_t* out;
};

const PictureCase kCases[] = {
    // Exact halves round away from zero.
    {2.5, u"0", u"3"},
    {3.5, u"0", u"4"},
    {0.5, u"0", u"1"},
    {-0.5, u"0", u"-1"},
    {-2.5, u"0", u"-3"},
    {0.125, u"0.00", u"0.13"},
    {0.625, u"0.00", u"0.63"},
    {-0.375, u"0.00", u"-0.38"},
    {0.0625, u"0.000", u"0.063"},
    {9.5, u"0", u"10"},
    {99.5, u"00", u"100"},
    {4503599627370495.5, u"0", u"4503599627370496"},
    // The decimal text of the literal is a half, the Double is not.
    {1.005, u"0.00", u"1.00"},     // 1.00499999999999989...
    {2.675, u"0.00", u"2.67"},     // 2.67499999999999982...
    {0.045, u"0.00", u"0.04"},     // 0.04499999999999999...
    {9.995, u"0.00", u"9.99"},     // 9.99499999999999921...
    {99.995, u"0.00", u"100.00"},  // 99.99500000000000454...: carries
    {9.9995, u"0.000", u"9.999"},  // 9.99949999999999938...
    {9.996, u"0.00", u"10.00"},
    // One ulp either side of a half.
    {2.4999999999999996, u"0", u"2"},
    {2.5000000000000004, u"0", u"3"},
    {0.12499999999999999, u"0.00", u"0.12"},
    {-2.4999999999999996, u"0", u"-2"},
    // The sign appears only for a non-zero result.
    {-0.001, u"0.00", u"0.00"},
    {-0.004999, u"0.00", u"0.00"},
    {-0.005, u"0.00", u"-0.01"},  // -0.00500000000000000010...
    {-0.4, u"0", u"0"},
    {-0.0, u"0.0", u"0.0"},
    {-1234.5678, u"0.00", u"-1234.57"},
    // Integer digits beyond the picture all go into its first digit group.
    {1234567.891, u"0g 00c 00.00cc", u"123g 45c 67.89cc"},
    {5000, u"0g 00c 00.00cc", u"0g 50c 00.00cc"},
    {0, u"0g 00c 00.00cc", u"0g 00c 00.00cc"},
    {-636619.7723675814, u"0g 00c 00.00cc", u"-63g 66c 19.77cc"},
    {999999.995, u"0g 00c 00.00cc", u"99g 99c 99.99cc"},  // 999999.99499999999...
    {999999.996, u"0g 00c 00.00cc", u"100g 00c 00.00cc"},
    {7, u"00", u"07"},
    {123, u"00", u"123"},
    {5.5, u"00.00", u"05.50"},
    {1e20, u"0.00", u"100000000000000000000.00"},
    {1e20, u"0", u"100000000000000000000"},
    {123456789012345678.0, u"0", u"123456789012345680"},  // the Double's own digits
    // No integer "0": the integer digits still show, a zero whole part does not.
    {0.5, u".00", u".50"},
    {12.5, u".00", u"12.50"},
    {-0.25, u".0", u"-.3"},
    // Literal characters pass through.
    {3.14159, u"0.00 m", u"3.14 m"},
    {42, u"x0y", u"x42y"},
    {1.25, u"0.", u"1."},
};

TEST(FormatPicture, Table) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << toUtf8(c.picture));
    EXPECT_EQ(formatPicture(c.value, c.picture, u'.'), c.out);
  }
}

TEST(FormatPicture, PointPrintsAsTheGivenSeparator) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << toUtf8(c.picture));
    String expected = c.out;
    const String picture = c.picture;
    // Only the picture's point changes; the literal characters stay.
    if (const auto at = picture.find(u'.'); at != String::npos) {
      const auto fromEnd = picture.size() - at;
      expected[expected.size() - fromEnd] = u',';
    }
    EXPECT_EQ(formatPicture(c.value, c.picture, u','), expected);
  }
}

TEST(FormatPicture, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(formatPicture(std::nan(""), u"0.00", u'.'), u"NaN");
  EXPECT_EQ(formatPicture(inf, u"0.00", u'.'), u"Infinity");
  EXPECT_EQ(formatPicture(-inf, u"0g 00c 00.00cc", u'.'), u"-Infinity");
}

// The exact decimal expansion of a Double rounded half away from zero by hand:
// an independent route to what formatPicture must print for "0.000...".
std::string referenceFixed(double value, int decimals) {
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.1100f", std::fabs(value));  // exact for these values
  std::string text = buffer;
  const auto point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
  const char next = text[point + 1 + decimals];
  if (next >= '5') {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i];
    }
  }
  const std::size_t wholeLength = digits.size() - decimals;
  std::string out = digits.substr(0, wholeLength);
  if (decimals > 0) out += "." + digits.substr(wholeLength);
  if (value < 0 && digits.find_first_not_of('0') != std::string::npos) out.insert(0, "-");
  return out;
}

TEST(FormatPicture, AgreesWithTheExactDecimalExpansion) {
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> any(-2000.0, 2000.0);
  std::uniform_int_distribution<int> places(0, 8);
  std::uniform_int_distribution<long long> whole(-100000, 100000);
  struct Case {
    double value;
    int decimals;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 4000; ++i) cases.push_back({any(gen), places(gen)});
  for (int i = 0; i < 2000; ++i) {
    // Exact halves: an odd multiple of 2^-(d+1) is a half at d decimals.
    const int d = i % 9;
    cases.push_back({std::ldexp(static_cast<double>(whole(gen) * 2 + 1), -(d + 1)), d});
    // Decimal-looking halves whose Double falls either side.
    cases.push_back({(whole(gen) * 10 + 5) / 1000.0, 2});
  }
  for (const auto& c : cases) {
    String picture = u"0";
    if (c.decimals > 0) picture += u"." + String(static_cast<std::size_t>(c.decimals), u'0');
    ASSERT_EQ(toUtf8(formatPicture(c.value, picture, u'.')), referenceFixed(c.value, c.decimals))
        << c.value << " to " << c.decimals << " decimals";
  }
}

}  // namespace
}  // namespace ra_riz
