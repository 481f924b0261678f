// Angle units, the three-part split, angle text and the range helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/error.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/testing/sandbox.h"
#include "tests/support/error_of.h"

namespace ra_riz {
namespace {

constexpr double kPi = 3.14159265358979323846;
const String kDeg(1, u'\u00B0');

// Each test gets a fresh `Sandbox` and `clsMix`. `sandbox.setLocale` changes the decimal separator
// only for texts printed later in the same test.
class AnglesTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

// Finite values from small to large, both signs, plus a seeded random spread: the
// order of the division and the multiplication shows in the last bit for many of them.
std::vector<double> conversionInputs() {
  // The fixed inputs cover both signed zeros, values near a whole turn in degrees and in radians,
  // and the extremes 1e-300 and 1e300, where an intermediate product could underflow or overflow.
  std::vector<double> xs = {0.0,   -0.0,    1.0,    -1.0,  0.1,   0.5,     1.5,
                            30.0,  45.0,    90.0,   180,   270.0, 359.99,  360.0,
                            400.0, -123.45, 1e-300, 1e300, kPi,   2 * kPi, 57.29577951308232,
                            1e-9,  3.0,     7.0};
  // A fixed seed keeps the 2000 random inputs the same on every run, so a failure can be
  // reproduced.
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> wide(-1000.0, 1000.0);
  for (int i = 0; i < 2000; ++i) xs.push_back(wide(gen));
  return xs;
}

TEST_F(AnglesTest, UnitConversionsAreOneDivisionThenOneMultiplication) {
  for (double x : conversionInputs()) {
    SCOPED_TRACE(x);
    // Exact equality, not a tolerance: the library's result must match the
    // division-then-multiplication formula bit for bit.
    EXPECT_EQ(mix->fFokRad(x), x / 180 * kPi);
    EXPECT_EQ(mix->fRadFok(x), x / kPi * 180);
    EXPECT_EQ(mix->f400Rad(x), x / 200 * kPi);
    EXPECT_EQ(mix->fRad400(x), x / kPi * 200);
    // The bool picks the system: true uses 200 units per pi (gon) and false uses 180 (degrees), in
    // both directions.
    EXPECT_EQ(mix->fAngle_radian2degree(x, false), x / kPi * 180);
    EXPECT_EQ(mix->fAngle_radian2degree(x, true), x / kPi * 200);
    EXPECT_EQ(mix->fAngle_degree2radian(x, false), x / 180 * kPi);
    EXPECT_EQ(mix->fAngle_degree2radian(x, true), x / 200 * kPi);
  }
  // No range normalisation, and non-finite values flow through.
  EXPECT_EQ(mix->fRadFok(-kPi), -180.0);
  // 3 pi gives 540 rather than 180, so the conversions never wrap into one turn.
  EXPECT_EQ(mix->fRadFok(3 * kPi), 540.0);
  EXPECT_TRUE(std::isnan(mix->fFokRad(std::nan(""))));
  EXPECT_EQ(mix->fRad400(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
}

struct SplitCase {
  double radian;
  Integer fok, perc;
  double mp;  // degrees, minutes, seconds
  Integer gon, centi;
  double centiCenti;  // the same angle in the gon system
};

TEST_F(AnglesTest, ThreePartSplitRoundsOnceAtTheEndAndCarries) {
  const SplitCase cases[] = {
      {1, 57, 17, 44.81, 63, 66, 19.77},
      {-1, -57, 17, 44.81, -63, 66, 19.77},
      {0.5, 28, 38, 52.4, 31, 83, 9.89},
      {0, 0, 0, 0, 0, 0, 0},
      // Between -1 and 0 units the sign is lost: only the whole part carries it.
      {-0.001, 0, 3, 26.26, 0, 6, 36.62},
      // Seconds that round to a full minute carry into the minutes and on into
      // the whole units.
      {6.283185306179586, 360, 0, 0, 400, 0, 0},
      {0.017453290774614043, 1, 0, 0, 1, 11, 11.11},
      {-0.017453290774614043, -1, 0, 0, -1, 11, 11.11},
      {0.01570796169715264, 0, 54, 0, 1, 0, 0},
      {0.5410520487256949, 31, 0, 0, 34, 44, 44.43},
      // Just inside the Integer range of whole degrees / whole gon.
      {571.9, 32767, 27, 22.69, 0, 0, 0},
      {-571.9, -32767, 27, 22.69, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radian);
    // The 99 starting values make a left-alone output fail the test, so each part must really be
    // written.
    Integer fok = 99, perc = 99;
    Double mp = 99;
    mix->fRadFokPercMp(c.radian, fok, perc, mp);
    EXPECT_EQ(fok, c.fok);
    EXPECT_EQ(perc, c.perc);
    EXPECT_EQ(mp, c.mp);

    Integer fok2 = 99, perc2 = 99;
    Double mp2 = 99;
    // With `false` the general split must agree exactly with `fRadFokPercMp`.
    mix->fAngle_radian2fok_perc_mp(c.radian, fok2, perc2, mp2, false);
    EXPECT_EQ(fok2, fok);
    EXPECT_EQ(perc2, perc);
    EXPECT_EQ(mp2, mp);

    // 514 rad is about 32722 gon, still an Integer. The 571.9 rows, about 36408 gon, would
    // overflow, so their gon columns are zero and left unchecked.
    if (std::fabs(c.radian) > 514) continue;  // beyond the gon range
    mix->fAngle_radian2fok_perc_mp(c.radian, fok2, perc2, mp2, true);
    EXPECT_EQ(fok2, c.gon);
    EXPECT_EQ(perc2, c.centi);
    EXPECT_EQ(mp2, c.centiCenti);
  }
}

// The split that keeps the sign: the library's split loses it for angles above -1
// unit, which a misclosure typically is.
TEST_F(AnglesTest, SignedSplitKeepsTheSignOfAnglesUnderOneUnit) {
  struct Case {
    double radian;
    bool to400;
    Integer sign, fok, perc;
    double mp;
  };
  // Twelve arc seconds in radians, with pi taken from `acos(-1.0)`. In gon the same angle is 12 /
  // 3600 * 400 / 360 = 0.0037037 gon, which is 37.04 cc.
  const double twelveSeconds = 12.0 / 3600 / 180 * std::acos(-1.0);
  const Case cases[] = {
      {-twelveSeconds, false, -1, 0, 0, 12.0},
      {-twelveSeconds, true, -1, 0, 0, 37.04},
      {-0.001, false, -1, 0, 3, 26.26},
      {-1, false, -1, 57, 17, 44.81},
      {-1, true, -1, 63, 66, 19.77},
      {1, false, 1, 57, 17, 44.81},
      {-0.0, false, 1, 0, 0, 0},
      {-1e-12, false, 1, 0, 0, 0},  // rounds to nothing: no minus before a zero
      {-571.9, false, -1, 32767, 27, 22.69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.radian << (c.to400 ? " gon" : " deg"));
    // `sign` starts at 0, which neither valid result takes, so an unwritten sign fails.
    Integer sign = 0, fok = 99, perc = 99;
    Double mp = 99;
    mix->fAngle_radian2sign_fok_perc_mp(c.radian, sign, fok, perc, mp, c.to400);
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(fok, c.fok);
    EXPECT_EQ(perc, c.perc);
    EXPECT_EQ(mp, c.mp);
    // The library's own split is unchanged beside it: only fok carries a sign.
    Integer fok2 = 0, perc2 = 0;
    Double mp2 = 0;
    mix->fAngle_radian2fok_perc_mp(c.radian, fok2, perc2, mp2, c.to400);
    EXPECT_EQ(perc2, perc);
    EXPECT_EQ(mp2, mp);
  }
  Integer sign = 0, fok = 0, perc = 0;
  Double mp = 0;
  // 571.92 rad is about 32768.6 degrees, one past the Integer range, so the signed split overflows
  // just as the unsigned one does.
  EXPECT_EQ(errorOf([&] { mix->fAngle_radian2sign_fok_perc_mp(-571.92, sign, fok, perc, mp); }),
            err::kOverflow);
}

TEST_F(AnglesTest, ThreePartSplitOverflowsWhenWholeUnitsLeaveTheIntegerRange) {
  Integer fok = 0, perc = 0;
  Double mp = 0;
  // `errorOf` runs the call and returns its error code, 0 when nothing was raised. Both lambdas
  // write into the shared `fok`, `perc` and `mp`.
  auto degrees = [&](double r) { return errorOf([&] { mix->fRadFokPercMp(r, fok, perc, mp); }); };
  auto gon = [&](double r) {
    return errorOf([&] { mix->fAngle_radian2fok_perc_mp(r, fok, perc, mp, true); });
  };
  // 571.90 rad is about 32767.45 degrees, which fits; 571.92 rad, about 32768.6, does not.
  EXPECT_EQ(degrees(571.90), 0);
  EXPECT_EQ(degrees(571.92), err::kOverflow);
  EXPECT_EQ(degrees(-571.92), err::kOverflow);
  // 32767.9999999 degrees: the carry of the rounded seconds overflows.
  EXPECT_EQ(degrees(571.9094892917566), err::kOverflow);
  EXPECT_EQ(gon(514.71), 0);
  // 514.71 rad is about 32767.6 gon and 514.72 rad about 32768.2, which brackets the Integer
  // limit.
  EXPECT_EQ(gon(514.72), err::kOverflow);
  EXPECT_EQ(gon(-514.72), err::kOverflow);
  // NaN and infinity raise `kOverflow` here, whereas the plain unit conversions pass them through.
  EXPECT_EQ(degrees(std::nan("")), err::kOverflow);
  EXPECT_EQ(degrees(std::numeric_limits<double>::infinity()), err::kOverflow);
}

TEST_F(AnglesTest, PrintFokPercMpUsesFixedColumnsAndWritesBackTheDegreeSign) {
  // Default widths are 5 for the whole units, 4 for the minutes and 6 for the seconds with two
  // decimals, each right-aligned before its mark.
  EXPECT_EQ(mix->fPrintFokPercMp(47, 5, 30.5), u"   47" + kDeg + u"   5' 30.50''");

  String fokCh = u"@";
  // A `fokCh` of exactly "@" is replaced by the degree sign in the text and also written back to
  // the caller's string.
  EXPECT_EQ(mix->fPrintFokPercMp(47, 5, 30.5, 5, 4, 6, &fokCh), u"   47" + kDeg + u"   5' 30.50''");
  EXPECT_EQ(fokCh, kDeg);

  String other = u"d";
  // Widths of 0 give no padding, and custom minute and second marks replace the quote marks.
  EXPECT_EQ(mix->fPrintFokPercMp(-3, 0, 0, 0, 0, 0, &other, u"m", u"s"), u"-3d0m0.00s");
  EXPECT_EQ(other, u"d");
  // "@" only when it is the whole text.
  String longer = u"@@";
  mix->fPrintFokPercMp(1, 2, 3, 5, 4, 6, &longer);
  EXPECT_EQ(longer, u"@@");

  // Widths never cut; seconds keep two decimals.
  EXPECT_EQ(mix->fPrintFokPercMp(12345, 59, 59.999, 2, 1, 3), u"12345" + kDeg + u"59'60.00''");

  // After the sandbox switches the decimal separator to a comma, the seconds use it.
  sandbox.setLocale(u',', u' ');
  EXPECT_EQ(mix->fPrintFokPercMp(47, 5, 30.5), u"   47" + kDeg + u"   5' 30,50''");
}

TEST_F(AnglesTest, AnglePrintChoosesTheMarksOfTheUnitSystem) {
  // `true` selects the gon marks g, c and cc in place of the degree sign and quotes.
  EXPECT_EQ(mix->fAngle_print_fok_perc_mp(63, 66, 19.77, true), Variant(u"   63g  66c 19.77cc"));
  EXPECT_EQ(mix->fAngle_print_fok_perc_mp(57, 17, 44.81, false),
            Variant(u"   57" + kDeg + u"  17' 44.81''"));
  // Widths 3, 3 and 7 give " -1", "  2" and "   3.46"; 3.456 rounds to two decimals.
  EXPECT_EQ(mix->fAngle_print_fok_perc_mp(-1, 2, 3.456, true, 3, 3, 7),
            Variant(u" -1g  2c   3.46cc"));
  // The result is a String Variant even for a zero angle.
  EXPECT_EQ(mix->fAngle_print_fok_perc_mp(0, 0, 0, true).varType(), VarType::String);
}

struct RadFokCase {
  double rad;
  // Texts are written with @ so the source stays ASCII; `withDegreeSign` swaps it before
  // comparing.
  const char16_t* text;  // the degree sign written as @
  double packed;
};

// Every @ becomes the degree sign, so an expected text cannot hold a literal @.
String withDegreeSign(String text) {
  for (auto& c : text) {
    if (c == u'@') c = u'\u00B0';
  }
  return text;
}

// `fvRadFok(rad, true)` gives the text; the default gives a packed Double, whole degrees + minutes
// / 100 + seconds / 10000. For -1 rad, -57.2958 degrees floors to -58 and leaves 0.7042 degrees,
// which is 42' 15.19". Packed, that is -58 + 0.421519 = -57.578481.
TEST_F(AnglesTest, RadFokRoundsOnceAndSplitsWithFloor) {
  const RadFokCase cases[] = {
      {0.5, u"28@ 38' 52.40\"", 28.38524},
      {1, u"57@ 17' 44.81\"", 57.174481},
      {-1, u"-58@ 42' 15.19\"", -57.578481},
      {0, u"0@ 00' 00.00\"", 0},
      // Less than half a hundredth of a second below a full turn.
      {2 * kPi - 1e-9, u"360@ 00' 00.00\"", 360},
      // A tiny negative angle is the next lower degree with positive parts.
      {-1e-7, u"-1@ 59' 59.98\"", -0.404002},
      {kPi, u"180@ 00' 00.00\"", 180},
      {-2 * kPi, u"-360@ 00' 00.00\"", -360},
      {104.1, u"5964@ 29' 26.33\"", 5964.292633},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rad);
    EXPECT_EQ(mix->fvRadFok(c.rad, true), Variant(withDegreeSign(c.text)));
    const Variant packed = mix->fvRadFok(c.rad);
    // `ASSERT_EQ` stops this iteration before `getIf` could return null.
    ASSERT_EQ(packed.varType(), VarType::Double);
    EXPECT_DOUBLE_EQ(*packed.getIf<Double>(), c.packed);
  }

  sandbox.setLocale(u',', u' ');
  EXPECT_EQ(mix->fvRadFok(1, true), Variant(withDegreeSign(u"57@ 17' 44,81\"")));
}

TEST_F(AnglesTest, RadFokOverflowsWhenHundredthsOfSecondsLeaveTheLongRange) {
  // In hundredths of seconds, 104.11 rad is about 2147457600 and 104.12 rad about 2147663000; the
  // limit 2147483647 lies between them.
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(104.11, true); }), 0);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(-104.11); }), 0);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(104.12); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(-104.12, true); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(std::nan("")); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(std::nan(""), true); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { mix->fvRadFok(std::numeric_limits<double>::infinity()); }),
            err::kOverflow);
}

TEST_F(AnglesTest, Rad400PrintsGonText) {
  struct Case {
    double rad;
    const char16_t* parts;
    const char16_t* decimal;
  };
  const Case cases[] = {
      {kPi / 400, u"0g 50c 00.00cc", u"0.500000"},
      {1, u"63g 66c 19.77cc", u"63.661977"},
      {-1, u"-63g 66c 19.77cc", u"-63.661977"},
      {0, u"0g 00c 00.00cc", u"0.000000"},
      {2 * kPi, u"400g 00c 00.00cc", u"400.000000"},
      {20, u"1273g 23c 95.45cc", u"1273.239545"},
      // g is 100.12345649999996: its 15-digit text 100.1234565 rounds up, the
      // Double itself would round down.
      {1.5727355769620857, u"100g 12c 34.56cc", u"100.123457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rad);
    EXPECT_EQ(mix->fvRad400(c.rad, true), c.parts);
    EXPECT_EQ(mix->fvRad400(c.rad, false), c.decimal);
    // Without the bool, `fvRad400` gives the six-decimal form.
    EXPECT_EQ(mix->fvRad400(c.rad), c.decimal);
  }
  sandbox.setLocale(u',', u' ');
  EXPECT_EQ(mix->fvRad400(1, true), u"63g 66c 19,77cc");
  EXPECT_EQ(mix->fvRad400(1), u"63,661977");
}

TEST_F(AnglesTest, RadToAngleSystemPicksGonOnlyForModeOne) {
  for (double rad : {0.0, 0.5, 1.0, -1.0, 6.2}) {
    SCOPED_TRACE(rad);
    for (bool separate : {false, true}) {
      // Mode 1 must equal the gon text, wrapped in a Variant because `fvRad400` returns a String.
      EXPECT_EQ(mix->fvRadToAngleSystem(rad, separate, 1), Variant(mix->fvRad400(rad, separate)));
      // 0, 2, -1 and 400 all fall back to the degree form, so only the exact value 1 selects gon.
      for (Long mode : {0, 2, -1, 400}) {
        EXPECT_EQ(mix->fvRadToAngleSystem(rad, separate, mode), mix->fvRadFok(rad, separate));
      }
    }
    EXPECT_EQ(mix->fvRadToAngleSystem(rad), mix->fvRadFok(rad));
  }
}

// The rows show a single correction of 2 pi: 13 becomes 6.7168, still above 2 pi, and -7 becomes
// -0.7168, still negative. Exactly 2 pi and -2 pi both end at 0.
TEST_F(AnglesTest, RadLimitCorrectsAtMostOnceEachWay) {
  const struct {
    double in, out;
  } cases[] = {
      {-0.5, 5.783185307179586},
      {7, 0.7168146928204138},
      {13, 6.716814692820414},
      {0, 0},
      {2 * kPi, 0},
      {-2 * kPi, 0},
      {1, 1},
      {-7, 2 * kPi + -7},
      {2 * kPi - 1e-12, 2 * kPi - 1e-12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Double ang = c.in;
    mix->fRadLimit(ang);
    EXPECT_EQ(ang, c.out);
  }
}

TEST_F(AnglesTest, Fok10LimitAndTextDirection) {
  const struct {
    Long in, out;
  } limits[] = {{7200, 0},    {-100, 3500}, {3600, 0},  {7300, 3700}, {-5000, -1400},
                {3599, 3599}, {0, 0},       {-1, 3599}, {-3600, 0},   {1234, 1234}};
  for (const auto& c : limits) {
    Long v = c.in;
    mix->fFok10Limit(v);
    EXPECT_EQ(v, c.out) << c.in;
  }

  const struct {
    Long in;
    bool turned;
    Long out;
  } directions[] = {{1000, true, 2800}, {2000, true, 200},   {901, true, 2701},
                    {2699, true, 899},  {900, false, 900},   {2700, false, 2700},
                    {0, false, 0},      {3000, false, 3000}, {-1500, false, -1500}};
  for (const auto& c : directions) {
    Long v = c.in;
    EXPECT_EQ(mix->fbCorrectTxDir(v), c.turned) << c.in;
    EXPECT_EQ(v, c.out) << c.in;
  }
}

TEST_F(AnglesTest, RadFok10RoundsTenthsAndLimits) {
  // 1 rad is 572.96 tenths of a degree, rounded to 573.
  EXPECT_EQ(mix->fRadFok10(1), 573);
  EXPECT_EQ(mix->fRadFok10(0), 0);
  EXPECT_EQ(mix->fRadFok10(2 * kPi), 0);
  // -0.1 rad rounds to -57 tenths, then one turn is added: 3600 - 57 = 3543.
  EXPECT_EQ(mix->fRadFok10(-0.1), 3543);  // -57.3 tenths
  EXPECT_EQ(mix->fRadFok10(kPi), 1800);
  EXPECT_EQ(mix->fRadFok10(3 * kPi), 1800);  // 5400 once reduced
  EXPECT_EQ(errorOf([&] { mix->fRadFok10(3.7e6); }), 0);
  // 3.7e6 rad is about 2.12e9 tenths and 3.76e6 rad about 2.154e9, on either side of 2147483647.
  EXPECT_EQ(errorOf([&] { mix->fRadFok10(3.76e6); }), err::kOverflow);
}

// Angles worth cross-checking: a seeded spread plus the edges of a turn, of the
// rounding to hundredths and of the overflow limits.
std::vector<double> crossCheckAngles(double limit) {
  std::vector<double> rads = {
      0,       1e-12,    -1e-12, 2 * kPi, 2 * kPi - 1e-9, 2 * kPi - 1e-7, -2 * kPi, -2 * kPi + 1e-9,
      kPi / 2, -kPi / 2, limit,  -limit,  limit - 1e-9,   -limit + 1e-9};
  for (int k = 1; k < 200; ++k) {
    // Near every whole degree, just below and above.
    const double rad = k * kPi / 180;
    rads.push_back(rad - 1e-9);
    rads.push_back(-rad + 1e-9);
    // Angles just below, and 2e-11 above, each whole degree test the rounding where seconds would
    // carry into minutes and degrees.
    rads.push_back(rad + 2e-11);
  }
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> any(-limit, limit);
  // The second spread keeps many angles within about one turn, where the text and packed forms are
  // most used.
  std::uniform_real_distribution<double> small(-7.0, 7.0);
  for (int i = 0; i < 3000; ++i) rads.push_back(any(gen));
  for (int i = 0; i < 3000; ++i) rads.push_back(small(gen));
  return rads;
}

TEST_F(AnglesTest, RadFokTextPackedValueAndRecomputationAgree) {
  // Pi is taken here as 4 * atan(1.0), not from `kPi`, so the reference does not borrow the
  // library's constant.
  const double quarterPi = std::atan(1.0);
  for (double rad : crossCheckAngles(104.11)) {
    SCOPED_TRACE(rad);
    // Hundredths of a second, split with integer floor division.
    const long long q = std::llround(std::nearbyint(rad / quarterPi * 16200000));
    long long d = q / 360000;
    // C++ division truncates toward zero, so a negative remainder steps `d` down to the floor. For
    // q = -36, `d` becomes -1 and `r` 359964, giving 59' 59.64".
    if (q % 360000 < 0) --d;
    const long long r = q - d * 360000;
    const long long m = r / 6000;
    const long long c = r % 6000;
    ASSERT_TRUE(m >= 0 && m <= 59);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld@ %02lld' %02lld.%02lld\"", d, m, c / 100, c % 100);
    EXPECT_EQ(mix->fvRadFok(rad, true), Variant(withDegreeSign(fromAscii(buffer))));

    const Variant packedVariant = mix->fvRadFok(rad);
    const double packed = *packedVariant.getIf<Double>();
    // The packed value must equal the sum of its parts computed in exactly this order, bit for
    // bit.
    EXPECT_EQ(packed, static_cast<double>(d) + static_cast<double>(m) / 100 +
                          (static_cast<double>(c) / 100) / 10000);
    // The packed value's own parts are the printed ones.
    EXPECT_EQ(std::floor(packed), static_cast<double>(d));
    // The fractional part times 1e6 gives back MMSSss as one integer, e.g. 0.174481 becomes
    // 174481, or 17' 44.81".
    EXPECT_EQ(std::llround((packed - std::floor(packed)) * 1e6), m * 10000 + c);
  }
}

TEST_F(AnglesTest, ThreePartSplitPartsStayInRange) {
  const struct {
    bool to400;
    double base, unitsPerPi, limit;
  } systems[] = {{false, 60, 180, 571.9}, {true, 100, 200, 514.7}};
  for (const auto& s : systems) {
    for (double rad : crossCheckAngles(s.limit)) {
      SCOPED_TRACE(::testing::Message() << rad << (s.to400 ? " gon" : " degrees"));
      Integer fok = 0, perc = 0;
      Double mp = 0;
      mix->fAngle_radian2fok_perc_mp(rad, fok, perc, mp, s.to400);
      // Minutes and seconds, or c and cc, never reach the base and are never negative; only `fok`
      // carries a sign.
      EXPECT_TRUE(perc >= 0 && perc < s.base) << perc;
      EXPECT_TRUE(mp >= 0 && mp < s.base) << mp;
      // The seconds are rounded to two decimals.
      EXPECT_EQ(mp, std::nearbyint(mp * 100) / 100);
      // A zero `fok` has no sign to check.
      if (fok != 0) {
        EXPECT_EQ(fok < 0, rad < 0);
      }
      // The parts put back together are the angle to within the rounding.
      const double units = std::fabs(rad) / kPi * s.unitsPerPi;
      const double back = std::abs(fok) + perc / s.base + mp / (s.base * s.base);
      // The allowed error is half a hundredth of the smallest part, 0.005 / base squared, plus
      // slack for the floating-point sum.
      EXPECT_NEAR(back, units, 0.0051 / (s.base * s.base) + 1e-9);
      if (!s.to400) {
        Integer fok2 = 0, perc2 = 0;
        Double mp2 = 0;
        mix->fRadFokPercMp(rad, fok2, perc2, mp2);
        EXPECT_TRUE(fok2 == fok && perc2 == perc && mp2 == mp);
      }
    }
  }
}

}  // namespace
}  // namespace ra_riz
