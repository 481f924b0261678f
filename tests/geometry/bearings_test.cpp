// Bearings and lengths in the three conventions, the mathematical line angle,
// distances, the signed triangle area and polar points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

// A quiet NaN, both as an input that must propagate and as the value `doubleOf` returns on a wrong
// type.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Within half a unit of the last printed digit of a value printed with `digits`
// significant digits.
void expectSignificant(double actual, double printed, int digits = 13) {
  // `unit` is the place value of the last shown digit. For 2.498091544797, floor(log10) = 0 gives
  // a unit of 1e-12 and a tolerance of 5.001e-13.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - (digits - 1));
  EXPECT_NEAR(actual, printed, 0.5001 * unit);
}

double doubleOf(const Variant& v) {
  // A non-Double Variant records a failure but returns NaN, so the rest of the test still runs.
  const Double* d = v.getIf<Double>();
  EXPECT_NE(d, nullptr) << "not a Double";
  return d != nullptr ? *d : kNaN;
}

// Each test gets a fresh `Sandbox` and `clsMix`. `sandbox.setLocale` changes the decimal separator
// only for texts printed later in the same test.
class BearingsTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

struct AngleCase {
  double dYs, dXs, dYd, dXd;
  // Held as `Long` so out-of-range conventions such as 7 and -1 can be cast to the enum.
  Long koordSys;
  double rad;
};

// The worked example, at the origin and away from it: the differences, not
// the coordinates, drive the result.
TEST_F(BearingsTest, WorkedExampleInEveryConvention) {
  // The segment is dY = 3, dX = -4, length 5. The survey bearing is atan2(3, -4) = pi - 0.6435 =
  // 2.4981. The mathematical value 5.3559 is 2 pi - 0.9273, and the screen value is 0.9273.
  const AngleCase cases[] = {
      {0, 0, 3, -4, KOORDSYS_GEOD, 2.498091544797},
      {0, 0, 3, -4, KOORDSYS_MAT, 5.355890089178},
      {0, 0, 3, -4, KOORDSYS_SCREEN, 0.9272952180016},
      {100, 200, 103, 196, KOORDSYS_GEOD, 2.498091544797},
      {100, 200, 103, 196, KOORDSYS_MAT, 5.355890089178},
      {100, 200, 103, 196, KOORDSYS_SCREEN, 0.9272952180016},
      // Unknown conventions act as the survey one.
      {0, 0, 3, -4, 7, 2.498091544797},
      {0, 0, 3, -4, -1, 2.498091544797},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.dYs << " sys " << c.koordSys);
    Variant rad, dist, fok;
    mix->fGetAngle_Dist(c.dYs, c.dXs, c.dYd, c.dXd, static_cast<enumKoordinataSystem>(c.koordSys),
                        &rad, &dist, &fok);
    expectSignificant(doubleOf(rad), c.rad);
    EXPECT_EQ(doubleOf(dist), 5.0);
    // The degree text is that of the returned angle, whatever the convention.
    EXPECT_EQ(fok, mix->fvRadFok(doubleOf(rad), true));
    EXPECT_TRUE(fok.isString());
  }
  expectSignificant(mix->fdGetRad(0, 0, 3, -4), 2.498091544797);
  expectSignificant(mix->fdGetRad(100, 200, 103, 196), 2.498091544797);
}

// Directions along the axes go through the 1e-16 stand-in for a zero dX and the
// final range step; these values are exact.
TEST_F(BearingsTest, AxisDirectionsAreExact) {
  // These are the exact doubles nearest to pi / 2, pi, 3 pi / 2 and 2 pi, so `EXPECT_EQ` can be
  // used.
  const double halfPi = 1.5707963267948966, pi = 3.141592653589793, threeHalfPi = 4.71238898038469,
               twoPi = 6.283185307179586;
  const AngleCase cases[] = {
      // +Y
      {0, 0, 1, 0, KOORDSYS_MAT, twoPi},  // a full turn, not 0
      {0, 0, 1, 0, KOORDSYS_GEOD, halfPi},
      {0, 0, 1, 0, KOORDSYS_SCREEN, 0},
      // +X
      {0, 0, 0, 1, KOORDSYS_GEOD, 0},
      {0, 0, 0, 1, KOORDSYS_MAT, halfPi},
      {0, 0, 0, 1, KOORDSYS_SCREEN, threeHalfPi},
      // -Y
      {0, 0, -1, 0, KOORDSYS_GEOD, threeHalfPi},
      {0, 0, -1, 0, KOORDSYS_MAT, pi},
      {0, 0, -1, 0, KOORDSYS_SCREEN, pi},
      // -X
      {5, 5, 5, 4, KOORDSYS_GEOD, pi},
      {5, 5, 5, 4, KOORDSYS_MAT, threeHalfPi},
      {5, 5, 5, 4, KOORDSYS_SCREEN, halfPi},
      // A tiny negative dY rounds the survey bearing up to a full turn, which the
      // range step keeps.
      {0, 0, -1e-300, 1, KOORDSYS_GEOD, twoPi},
      {0, 0, -1e-300, 1, 7, twoPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "d " << c.dYd - c.dYs << "," << c.dXd - c.dXs << " sys " << c.koordSys);
    Variant rad;
    mix->fGetAngle_Dist(c.dYs, c.dXs, c.dYd, c.dXd, static_cast<enumKoordinataSystem>(c.koordSys),
                        &rad);
    EXPECT_EQ(doubleOf(rad), c.rad);
    if (c.koordSys == KOORDSYS_GEOD) {
      // `fdGetRad` is the survey bearing alone, so only survey rows are compared with it.
      EXPECT_EQ(mix->fdGetRad(c.dYs, c.dXs, c.dYd, c.dXd), c.rad);
    }
  }
}

TEST_F(BearingsTest, AngleDistWritesOnlyTheSuppliedOutputs) {
  for (int mask = 0; mask < 8; ++mask) {
    SCOPED_TRACE(mask);
    // Bit 1 asks for the angle, bit 2 the distance and bit 4 the text; all eight combinations are
    // run.
    const bool wantRad = mask & 1, wantDist = mask & 2, wantFok = mask & 4;
    // Each output starts with a different type, so any unwanted write changes its type and fails.
    Variant rad = u"keep", dist = Integer{7}, fok = Null{};
    mix->fGetAngle_Dist(0, 0, 3, -4, KOORDSYS_GEOD, wantRad ? &rad : nullptr,
                        wantDist ? &dist : nullptr, wantFok ? &fok : nullptr);
    if (wantRad) {
      expectSignificant(doubleOf(rad), 2.498091544797);
    } else {
      EXPECT_EQ(*rad.getIf<String>(), u"keep");
    }
    if (wantDist) {
      EXPECT_EQ(doubleOf(dist), 5.0);
    } else {
      ASSERT_NE(dist.getIf<Integer>(), nullptr);
      EXPECT_EQ(*dist.getIf<Integer>(), 7);
    }
    if (wantFok) {
      // The text is delivered even when the angle itself is not asked for.
      EXPECT_EQ(fok, mix->fvRadFok(mix->fdGetRad(0, 0, 3, -4), true));
    } else {
      EXPECT_TRUE(fok.isNull());
    }
  }
}

TEST_F(BearingsTest, ZeroLengthSegmentLeavesAngleDistOutputsAsPassed) {
  const enumKoordinataSystem systems[] = {KOORDSYS_MAT, KOORDSYS_GEOD, KOORDSYS_SCREEN,
                                          static_cast<enumKoordinataSystem>(7)};
  for (auto sys : systems) {
    SCOPED_TRACE(static_cast<Long>(sys));
    Variant rad = u"keep", dist = Integer{7}, fok = Null{};
    // Identical points give no direction: all three outputs keep their types and values, in every
    // convention.
    mix->fGetAngle_Dist(12.5, -3, 12.5, -3, sys, &rad, &dist, &fok);
    ASSERT_TRUE(rad.isString());
    EXPECT_EQ(*rad.getIf<String>(), u"keep");
    ASSERT_NE(dist.getIf<Integer>(), nullptr);
    EXPECT_EQ(*dist.getIf<Integer>(), 7);
    EXPECT_TRUE(fok.isNull());
  }
  // The scalar forms return 0 for a zero-length segment.
  EXPECT_EQ(mix->fdGetRad(12.5, -3, 12.5, -3), 0.0);
  EXPECT_EQ(mix->fLi_angle(12.5, -3, 12.5, -3), 0.0);
}

TEST_F(BearingsTest, AngleModeAlwaysGivesTheSurveyBearing) {
  const enumKoordinataSystem systems[] = {KOORDSYS_MAT, KOORDSYS_GEOD, KOORDSYS_SCREEN,
                                          static_cast<enumKoordinataSystem>(7)};
  for (auto sys : systems) {
    SCOPED_TRACE(static_cast<Long>(sys));
    Variant rad, dist, angle;
    // The convention argument is ignored here: the result is always the survey bearing of dY = 3,
    // dX = -4.
    mix->fGetAngle_Dist_AngleMode(100, 200, 103, 196, sys, &rad, &dist, &angle);
    expectSignificant(doubleOf(rad), 2.498091544797);
    EXPECT_EQ(doubleOf(dist), 5.0);
    EXPECT_EQ(angle, mix->fvRadFok(doubleOf(rad), true));

    Variant gon;
    // dY = 1, dX = 0 is a survey bearing of pi / 2, which mode 1 prints as 100 gon.
    mix->fGetAngle_Dist_AngleMode(0, 0, 1, 0, sys, nullptr, nullptr, &gon, 1);
    EXPECT_EQ(gon, Variant(u"100g 00c 00.00cc"));
  }
  // Any mode but 1 is sexagesimal.
  Variant angle;
  mix->fGetAngle_Dist_AngleMode(0, 0, 1, 0, KOORDSYS_MAT, nullptr, nullptr, &angle, 2);
  EXPECT_EQ(angle, mix->fvRadFok(1.5707963267948966, true));

  // After the sandbox switches the decimal separator to a comma, the gon text uses it.
  sandbox.setLocale(u',', u'.');
  mix->fGetAngle_Dist_AngleMode(0, 0, 1, 0, KOORDSYS_GEOD, nullptr, nullptr, &angle, 1);
  EXPECT_EQ(angle, Variant(u"100g 00c 00,00cc"));
}

TEST_F(BearingsTest, AngleModeOnAZeroLengthSegmentGivesAngleZeroAndNoDistance) {
  for (Long mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Variant rad = u"keep", dist = Integer{7}, angle = Null{};
    // Unlike `fGetAngle_Dist`, this writes an angle of 0.0 and its text, but still leaves the
    // distance as it was.
    mix->fGetAngle_Dist_AngleMode(4, 4, 4, 4, KOORDSYS_GEOD, &rad, &dist, &angle, mode);
    ASSERT_NE(rad.getIf<Double>(), nullptr);
    EXPECT_EQ(*rad.getIf<Double>(), 0.0);
    ASSERT_NE(dist.getIf<Integer>(), nullptr);
    EXPECT_EQ(*dist.getIf<Integer>(), 7);
    EXPECT_EQ(angle, mode == 1 ? Variant(u"0g 00c 00.00cc") : mix->fvRadFok(0, true));
  }
  // Outputs not supplied stay out of reach; only what was passed is written.
  Variant dist = Integer{7};
  // Only the distance pointer is given; 3-4-5 gives 5.
  mix->fGetAngle_Dist_AngleMode(0, 0, 3, 4, KOORDSYS_GEOD, nullptr, &dist);
  EXPECT_EQ(doubleOf(dist), 5.0);
}

struct LineAngleCase {
  double xs, ys, xd, yd;
  double angle;
  // `false` means the check is to 13 significant digits through `expectSignificant`.
  bool exact;  // else to 13 significant digits
};

TEST_F(BearingsTest, LineAngleIsCounterClockwiseFromPlusX) {
  const double pi = 3.141592653589793;
  // Arguments are x, y order; (3, 4) gives atan(4 / 3) = 0.9273, and a zero-length line gives 0.
  const LineAngleCase cases[] = {
      {0, 0, 3, 4, 0.9272952180016, false},
      {0, 0, -3, -4, 4.068887871591, false},
      {0, 0, -3, 4, pi - 0.9272952180016, false},
      {0, 0, 3, -4, 2 * pi - 0.9272952180016, false},
      {1, 1, 4, 5, 0.9272952180016, false},
      {0, 0, 0, -1, 4.71238898038469, true},
      {0, 0, -1, 0, pi, true},
      {0, 0, 1, 0, 0, true},
      {0, 0, 0, 1, 1.5707963267948966, true},
      {0, 0, 1, 1, pi / 4, true},
      {0, 0, -1, -1, 5 * pi / 4, false},
      {0, 0, 0, 0, 0, true},
      // Just below +x the angle rounds to a full turn: the range is [0, 2 pi].
      {0, 0, 1, -1e-300, 6.283185307179586, true},
      // The larger difference always sits in the denominator.
      {0, 0, 1e-300, 1, 1.5707963267948966, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xs << "," << c.ys << " -> " << c.xd << "," << c.yd);
    const double got = mix->fLi_angle(c.xs, c.ys, c.xd, c.yd);
    if (c.exact) {
      EXPECT_EQ(got, c.angle);
    } else {
      expectSignificant(got, c.angle);
    }
  }
}

TEST_F(BearingsTest, DistancesAndSignedArea) {
  EXPECT_EQ(mix->fGet_Dist_xy(1, 2, 4, 6), 5.0);
  EXPECT_EQ(mix->fGet_Dist_xy(4, 6, 1, 2), 5.0);
  EXPECT_EQ(mix->fGet_Dist_xy(-7, 3, -7, 3), 0.0);
  // Differences 2, 3 and 6 give sqrt(4 + 9 + 36) = 7, in either direction.
  EXPECT_EQ(mix->fGet_Dist_xyz(1, 2, 3, 3, 5, 9), 7.0);
  EXPECT_EQ(mix->fGet_Dist_xyz(3, 5, 9, 1, 2, 3), 7.0);
  EXPECT_EQ(mix->fGet_Dist_xyz(1, 1, 1, 1, 1, 1), 0.0);

  struct AreaCase {
    double xp, yp, xc, yc, xn, yn, area;
  };
  // The sign gives the turn: counter-clockwise is negative. For (0,0), (2,0), (0,3), half the
  // cross product is 3, so the area is -3. Collinear or coincident points give 0.
  const AreaCase cases[] = {
      {0, 0, 1, 0, 0, 1, -0.5},  // counter-clockwise
      {0, 0, 0, 1, 1, 0, 0.5},   // clockwise
      {10, 10, 11, 10, 10, 11, -0.5}, {10, 10, 10, 11, 11, 10, 0.5},
      {0, 0, 2, 0, 0, 3, -3},         {0, 0, 1, 1, 2, 2, 0},  // collinear
      {5, 5, 5, 5, 5, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(mix->fGet_Area_nm(c.xp, c.yp, c.xc, c.yc, c.xn, c.yn), c.area);
  }
}

TEST_F(BearingsTest, PolarPointMeasuresFromPlusYTowardPlusX) {
  const double pi = 3.141592653589793;
  double x = 0, y = 0;
  // The first coordinate gets length * sin(bearing) and the second length * cos(bearing), so
  // bearing 0 moves only the second; a negative length goes the opposite way.
  mix->fPolarPt(10, 20, 0, 5, x, y);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 25.0);
  mix->fPolarPt(10, 20, pi / 2, 5, x, y);
  EXPECT_EQ(x, 15.0);
  // cos(pi / 2) is not exactly 0 as a double, hence `EXPECT_NEAR` for the unmoved coordinate.
  EXPECT_NEAR(y, 20.0, 1e-14);
  mix->fPolarPt(10, 20, pi, 5, x, y);
  EXPECT_NEAR(x, 10.0, 1e-14);
  EXPECT_EQ(y, 15.0);
  mix->fPolarPt(10, 20, 3 * pi / 2, 5, x, y);
  EXPECT_EQ(x, 5.0);
  EXPECT_NEAR(y, 20.0, 1e-14);
  mix->fPolarPt(10, 20, 0, -5, x, y);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 15.0);

  double dx = 99, dy = 99;
  // For 0.9273 rad and length 5, `dx` = 5 sin = 4 and `dy` = 5 cos = 3.
  mix->fdX_dY(0.9272952180016122, 5, dx, dy);
  EXPECT_NEAR(dx, 4.0, 1e-14);
  EXPECT_NEAR(dy, 3.0, 1e-14);
}

// Survey Y and X: a bearing and a length from one point lead back to the other,
// whatever the quadrant.
TEST_F(BearingsTest, PolarPointUndoesBearingAndLength) {
  struct Line {
    double ys, xs, yd, xd;
  };
  const Line lines[] = {
      {0, 0, 3, 4},
      {0, 0, 3, -4},
      {0, 0, -3, -4},
      {0, 0, -3, 4},
      {0, 0, 7, 0},
      {0, 0, -7, 0},
      {0, 0, 0, 7},
      {0, 0, 0, -7},
      {1, 1, 1.0000001, 1},
      {650123.456, 240987.654, 650523.111, 240555.222},
      {650123.456, 240987.654, 649999.001, 241200.5},
      {650123.456, 240987.654, 650123.456, 240000.0},
      {650123.456, 240987.654, 651000.0, 240987.654},
      {-12.5, 33.25, -0.125, -1e3},
      {1e-3, -2e-3, -4e-3, 5e-3},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(::testing::Message() << l.ys << "," << l.xs << " -> " << l.yd << "," << l.xd);
    const double tolerance =
        1e-12 * std::max({std::fabs(l.ys), std::fabs(l.xs), std::fabs(l.yd), std::fabs(l.xd)});
    const double bearing = mix->fdGetRad(l.ys, l.xs, l.yd, l.xd);
    const double length = mix->fGet_Dist_xy(l.ys, l.xs, l.yd, l.xd);
    double y = 0, x = 0;
    // Y and X are passed in the survey order that `fdGetRad` and `fGet_Dist_xy` used, so the point
    // should land back on (yd, xd).
    mix->fPolarPt(l.ys, l.xs, bearing, length, y, x);
    EXPECT_NEAR(y, l.yd, tolerance);
    EXPECT_NEAR(x, l.xd, tolerance);

    // The same through the Variant outputs of the survey convention.
    Variant rad, dist;
    mix->fGetAngle_Dist(l.ys, l.xs, l.yd, l.xd, KOORDSYS_GEOD, &rad, &dist);
    mix->fPolarPt(l.ys, l.xs, doubleOf(rad), doubleOf(dist), y, x);
    EXPECT_NEAR(y, l.yd, tolerance);
    EXPECT_NEAR(x, l.xd, tolerance);
  }
}

TEST_F(BearingsTest, NaNFlowsThroughWithoutAnError) {
  Variant rad, dist;
  // A NaN coordinate raises no error; it appears as a NaN angle and distance, unlike the angle
  // splits, which report NaN as an overflow.
  EXPECT_NO_THROW(mix->fGetAngle_Dist(0, 0, kNaN, 1, KOORDSYS_MAT, &rad, &dist));
  EXPECT_TRUE(std::isnan(doubleOf(rad)));
  EXPECT_TRUE(std::isnan(doubleOf(dist)));
  EXPECT_NO_THROW(mix->fGetAngle_Dist_AngleMode(0, 0, 1, kNaN, KOORDSYS_GEOD, &rad, &dist));
  EXPECT_TRUE(std::isnan(doubleOf(rad)));
  EXPECT_TRUE(std::isnan(doubleOf(dist)));
  EXPECT_TRUE(std::isnan(mix->fdGetRad(kNaN, 0, 1, 1)));
  EXPECT_TRUE(std::isnan(mix->fLi_angle(0, kNaN, 1, 1)));
  EXPECT_TRUE(std::isnan(mix->fGet_Dist_xy(0, 0, kNaN, 1)));
  EXPECT_TRUE(std::isnan(mix->fGet_Dist_xyz(0, 0, 0, 1, 1, kNaN)));
  EXPECT_TRUE(std::isnan(mix->fGet_Area_nm(0, 0, 1, kNaN, 0, 1)));
  double x = 0, y = 0;
  // A NaN bearing makes both coordinates NaN.
  mix->fPolarPt(0, 0, kNaN, 1, x, y);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_TRUE(std::isnan(y));
}

}  // namespace
}  // namespace ra_riz
