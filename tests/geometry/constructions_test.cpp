// Circle through three points, line intersection, chainage and offset both ways,
// and the intersection of two circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"

namespace ra_riz {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSentinel = 123.0;
constexpr double kTol = 1e-12;

class ConstructionsTest : public ::testing::Test {
 protected:
  testing::Sandbox sandbox;
  std::shared_ptr<clsMix> mix = clsMix::create();
};

TEST_F(ConstructionsTest, ArcCenterOfThreePoints) {
  double xc = kSentinel, yc = kSentinel, r = kSentinel;
  ASSERT_TRUE(mix->fCalcArcCenter(0, 0, 2, 0, 0, 2, xc, yc, r));
  EXPECT_EQ(xc, 1.0);
  EXPECT_EQ(yc, 1.0);
  EXPECT_EQ(r, 1.4142135623730951);

  // Points on a known circle, in either turning order.
  const double cx = 3, cy = -2, radius = 5;
  const double a1 = 0.3, a2 = 2.1, a3 = 4.4;
  auto px = [&](double a) { return cx + radius * std::cos(a); };
  auto py = [&](double a) { return cy + radius * std::sin(a); };
  ASSERT_TRUE(mix->fCalcArcCenter(px(a1), py(a1), px(a2), py(a2), px(a3), py(a3), xc, yc, r));
  EXPECT_NEAR(xc, cx, kTol * 10);
  EXPECT_NEAR(yc, cy, kTol * 10);
  EXPECT_NEAR(r, radius, kTol * 10);
  ASSERT_TRUE(mix->fCalcArcCenter(px(a3), py(a3), px(a2), py(a2), px(a1), py(a1), xc, yc, r));
  EXPECT_NEAR(xc, cx, kTol * 10);
  EXPECT_NEAR(yc, cy, kTol * 10);
  EXPECT_NEAR(r, radius, kTol * 10);
}

// Every Boolean member returns false on degenerate input and leaves what the
// caller had in its outputs.
TEST_F(ConstructionsTest, DegenerateInputLeavesOutputsUntouched) {
  struct ArcCase {
    double x1, y1, x2, y2, x3, y3;
  };
  const ArcCase arcs[] = {
      {0, 0, 1, 1, 2, 2},    // collinear
      {0, 0, 0, 0, 1, 2},    // 1 = 2
      {1, 1, 2, 3, 1, 1},    // 1 = 3
      {0, 0, 2, 3, 2, 3},    // 2 = 3
      {4, 4, 4, 4, 4, 4},    // all the same
      {0, 0, kNaN, 1, 2, 0}  // not a number
  };
  for (const auto& c : arcs) {
    SCOPED_TRACE(::testing::Message() << "arc " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2
                                      << " " << c.x3 << "," << c.y3);
    double xc = kSentinel, yc = kSentinel, r = kSentinel;
    EXPECT_FALSE(mix->fCalcArcCenter(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, xc, yc, r));
    EXPECT_EQ(xc, kSentinel);
    EXPECT_EQ(yc, kSentinel);
    EXPECT_EQ(r, kSentinel);
  }

  struct LinesCase {
    double x1, y1, x2, y2, x3, y3, x4, y4;
  };
  const LinesCase lines[] = {
      {0, 0, 1, 0, 0, 1, 1, 1},        // parallel
      {0, 0, 1, 1, 2, 2, 3, 3},        // the same line
      {0, 0, 0, 0, 0, 1, 1, 1},        // first pair coincides
      {0, 0, 1, 0, 3, 3, 3, 3},        // second pair coincides
      {0, 0, 1, 0, 5, kNaN, 5, 1},     // not a number
      {0, 0, 2, 4, 10, 10, 11.5, 13},  // parallel, not along an axis
  };
  for (const auto& c : lines) {
    SCOPED_TRACE(::testing::Message() << "lines " << c.x3 << "," << c.y3);
    double xi = kSentinel, yi = kSentinel;
    EXPECT_FALSE(mix->fIsect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xi, yi));
    EXPECT_EQ(xi, kSentinel);
    EXPECT_EQ(yi, kSentinel);
  }

  struct CirclesCase {
    double xs, ys, xd, yd, d0, d1;
  };
  const CirclesCase circles[] = {
      {0, 0, 10, 0, 3, 4},     // too far apart
      {0, 0, 10, 0, -3, -4},   // the same, radii by their size
      {0, 0, 10, 0, 1, 20},    // the first inside the second
      {0, 0, 10, 0, 20, 1},    // the second inside the first
      {0, 0, 0, 0, 5, 5},      // coincident centres, same radius
      {2, 3, 2, 3, 5, 1},      // coincident centres
      {0, 0, 0, 0, 0, 0},      // two points in one place
      {0, 0, 10, 0, kNaN, 8},  // not a number
      {0, kNaN, 10, 0, 6, 8},
  };
  for (const auto& c : circles) {
    SCOPED_TRACE(::testing::Message()
                 << "circles " << c.xd << "," << c.yd << " r " << c.d0 << "," << c.d1);
    double x = kSentinel, y = kSentinel;
    EXPECT_FALSE(mix->fIsect_ar(c.xs, c.ys, c.xd, c.yd, c.d0, c.d1, x, y));
    EXPECT_EQ(x, kSentinel);
    EXPECT_EQ(y, kSentinel);
  }
}

TEST_F(ConstructionsTest, LineIntersectionMayLieOutsideBothSegments) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4, x, y;
  };
  const Case cases[] = {
      {0, 0, 2, 2, 0, 2, 2, 0, 1, 1},
      {0, 0, 1, 0, 5, -1, 5, 1, 5, 0},  // beyond the end of the first segment
      {0, 0, 1, 1, 10, 0, 11, -1, 5, 5},
      {-1, -1, -2, -2, 3, 0, 4, 0, 0, 0},  // behind both starts
      {10, 20, 10, 21, 0, 5, 1, 5, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    double xi = kSentinel, yi = kSentinel;
    ASSERT_TRUE(mix->fIsect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xi, yi));
    EXPECT_NEAR(xi, c.x, kTol);
    EXPECT_NEAR(yi, c.y, kTol);
    // The same point with the lines in the other order.
    ASSERT_TRUE(mix->fIsect(c.x3, c.y3, c.x4, c.y4, c.x1, c.y1, c.x2, c.y2, xi, yi));
    EXPECT_NEAR(xi, c.x, kTol);
    EXPECT_NEAR(yi, c.y, kTol);
  }
}

TEST_F(ConstructionsTest, OrtoPlacesChainageAndLeftOffset) {
  struct Case {
    double x1, y1, x2, y2, abc, ord, x, y;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 3, 2, 3, 2},
      {0, 0, 0, 10, 3, 2, -2, 3},
      {0, 0, 10, 0, 3, -2, 3, -2},  // negative offset: the right side
      {10, 0, 0, 0, 3, 2, 7, -2},   // reversed line
      {0, 0, 10, 0, -4, 0, -4, 0},  // behind the start
      {1, 1, 4, 5, 5, 0, 4, 5},     // the end of a 3-4-5 line
      {1, 1, 4, 5, 0, 5, -3, 4},
      {5, 5, 5, 5, 3, 2, 8, 7},  // coincident points: the line runs along +x
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2
                                      << " abc " << c.abc << " ord " << c.ord);
    double x = kSentinel, y = kSentinel;
    mix->fOrto(c.x1, c.y1, c.x2, c.y2, c.abc, c.ord, x, y);
    EXPECT_NEAR(x, c.x, kTol * 10);
    EXPECT_NEAR(y, c.y, kTol * 10);
  }
}

struct ProjCase {
  double xBeg, yBeg, xEnd, yEnd, x, y;
  double xRes, yRes, abc, ord;
  bool onSegment;
};

TEST_F(ConstructionsTest, ProjectionGivesFootChainageAndOffset) {
  const ProjCase cases[] = {
      {0, 0, 10, 0, 3, 2, 3, 0, 3, 2, true},
      {0, 0, 10, 0, -3, -2, -3, 0, -3, -2, false},
      {0, 0, 10, 0, 12, 1, 12, 0, 12, 1, false},
      {0, 0, 10, 0, 10, 0, 10, 0, 10, 0, true},  // the end point exactly
      {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, true},     // the start point exactly
      {0, 0, 10, 0, 5, 0, 5, 0, 5, 0, true},     // on the line
      {10, 0, 0, 0, 3, 2, 3, 0, 7, -2, true},    // reversed line: the right side
      {0, 0, 0, 10, -2, 3, 0, 3, 3, 2, true},
      {0, 0, 0, -10, -2, 3, 0, 3, -3, -2, false},
      {1, 1, 4, 5, 6.5, 0, 2.5, 3, 2.5, -5, true},
      {1, 1, 4, 5, 7, 9, 7, 9, 10, 0, false},  // on the line beyond the end
      // Shorter than 1e-6 both ways: a point; the offset is a plain distance.
      {1, 1, 1.0000001, 1, 4, 5, 1, 1, 0, 5, true},
      {1, 1, 1.0000001, 1, -2, -3, 1, 1, 0, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xBeg << "," << c.yBeg << " -> " << c.xEnd << ","
                                      << c.yEnd << " point " << c.x << "," << c.y);
    double xRes = kSentinel, yRes = kSentinel, abc = kSentinel, ord = kSentinel;
    Boolean on = !c.onSegment;
    mix->fProj(c.xBeg, c.yBeg, c.xEnd, c.yEnd, c.x, c.y, xRes, yRes, abc, ord, &on);
    EXPECT_NEAR(xRes, c.xRes, kTol * 10);
    EXPECT_NEAR(yRes, c.yRes, kTol * 10);
    EXPECT_NEAR(abc, c.abc, kTol * 10);
    EXPECT_NEAR(ord, c.ord, kTol * 10);
    EXPECT_EQ(on, c.onSegment);
    // The flag is optional.
    double xRes2 = kSentinel, yRes2 = kSentinel, abc2 = kSentinel, ord2 = kSentinel;
    mix->fProj(c.xBeg, c.yBeg, c.xEnd, c.yEnd, c.x, c.y, xRes2, yRes2, abc2, ord2);
    EXPECT_EQ(abc2, abc);
    EXPECT_EQ(ord2, ord);
  }
}

// Exact cases: the end point takes the length itself, a point on the line has a
// zero offset, the short line takes the start as foot.
TEST_F(ConstructionsTest, ProjectionSpecialPointsAreExact) {
  double xRes, yRes, abc, ord;
  Boolean on = false;
  mix->fProj(1, 1, 4, 5, 4, 5, xRes, yRes, abc, ord, &on);
  EXPECT_EQ(abc, 5.0);
  EXPECT_EQ(ord, 0.0);
  EXPECT_EQ(xRes, 4.0);
  EXPECT_EQ(yRes, 5.0);
  EXPECT_TRUE(on);

  on = false;
  mix->fProj(0.1, 0.2, 0.7, 0.5, 0.1, 0.2, xRes, yRes, abc, ord, &on);
  EXPECT_EQ(abc, 0.0);
  EXPECT_EQ(ord, 0.0);
  EXPECT_EQ(xRes, 0.1);
  EXPECT_EQ(yRes, 0.2);
  EXPECT_TRUE(on);

  mix->fProj(0, 0, 10, 0, 5, 0, xRes, yRes, abc, ord, &on);
  EXPECT_EQ(ord, 0.0);
  EXPECT_EQ(abc, 5.0);

  mix->fProj(1, 1, 1.0000001, 1, 4, 5, xRes, yRes, abc, ord, &on);
  EXPECT_EQ(xRes, 1.0);
  EXPECT_EQ(yRes, 1.0);
  EXPECT_EQ(abc, 0.0);
  EXPECT_EQ(ord, 5.0);
  EXPECT_TRUE(on);
}

// Chainage and offset from a projection put the point back, in every quadrant, on
// both sides, before, on and beyond the segment.
TEST_F(ConstructionsTest, ProjectionThenOrtoReturnsThePoint) {
  struct Line {
    double xBeg, yBeg, xEnd, yEnd;
  };
  const Line lines[] = {
      {0, 0, 10, 0},          {0, 0, 0, 10},
      {0, 0, -10, 0},         {0, 0, 0, -10},
      {0, 0, 3, 4},           {0, 0, -3, 4},
      {0, 0, -3, -4},         {0, 0, 3, -4},
      {2, -1, 2.5, 7.25},     {650100.5, 240200.25, 650180.75, 240130.5},
      {-5, -5, -5.001, -4.9},
  };
  const double offsets[][2] = {{0.25, 0.5}, {0.5, -2}, {-0.75, 3}, {1.5, -0.5},
                               {0.5, 0},    {0, 1},    {1, -1}};
  for (const auto& l : lines) {
    const double dx = l.xEnd - l.xBeg, dy = l.yEnd - l.yBeg;
    const double len = std::sqrt(dx * dx + dy * dy);
    for (const auto& o : offsets) {
      // A point at fraction o[0] along the line and o[1] lengths to its left.
      const double x = l.xBeg + o[0] * dx - o[1] * dy;
      const double y = l.yBeg + o[0] * dy + o[1] * dx;
      SCOPED_TRACE(::testing::Message() << l.xBeg << "," << l.yBeg << " -> " << l.xEnd << ","
                                        << l.yEnd << " point " << x << "," << y);
      const double tolerance = 1e-12 * std::max({std::fabs(l.xBeg), std::fabs(l.yBeg),
                                                 std::fabs(l.xEnd), std::fabs(l.yEnd), len});
      double xRes, yRes, abc, ord;
      Boolean on = false;
      mix->fProj(l.xBeg, l.yBeg, l.xEnd, l.yEnd, x, y, xRes, yRes, abc, ord, &on);
      EXPECT_NEAR(abc, o[0] * len, tolerance);
      EXPECT_NEAR(ord, o[1] * len, tolerance);
      EXPECT_EQ(on, abc >= 0 && abc <= len);

      double xBack, yBack;
      mix->fOrto(l.xBeg, l.yBeg, l.xEnd, l.yEnd, abc, ord, xBack, yBack);
      EXPECT_NEAR(xBack, x, tolerance);
      EXPECT_NEAR(yBack, y, tolerance);
      mix->fOrto(l.xBeg, l.yBeg, l.xEnd, l.yEnd, abc, 0, xBack, yBack);
      EXPECT_NEAR(xBack, xRes, tolerance);
      EXPECT_NEAR(yBack, yRes, tolerance);
    }
  }
}

TEST_F(ConstructionsTest, CircleIntersectionTakesTheLeftPoint) {
  struct Case {
    double xs, ys, xd, yd, d0, d1, x, y;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 6, 8, 3.6, 4.8},  {0, 0, 10, 0, -6, -8, 3.6, 4.8},  // radii by their size
      {0, 0, 10, 0, 6, -8, 3.6, 4.8}, {10, 0, 0, 0, 8, 6, 3.6, -4.8},   // swapped: the other point
      {0, 0, 10, 0, 4, 6, 4, 0},                                        // touching from outside
      {0, 0, 10, 0, 15, 5, 15, 0},                                      // touching from inside
      {0, 0, 0, 10, 6, 8, -4.8, 3.6}, {5, 5, 5, -5, 6, 8, 9.8, 1.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xs << "," << c.ys << " -> " << c.xd << "," << c.yd
                                      << " r " << c.d0 << "," << c.d1);
    double x = kSentinel, y = kSentinel;
    ASSERT_TRUE(mix->fIsect_ar(c.xs, c.ys, c.xd, c.yd, c.d0, c.d1, x, y));
    EXPECT_NEAR(x, c.x, kTol * 10);
    EXPECT_NEAR(y, c.y, kTol * 10);
  }
  double x, y;
  ASSERT_TRUE(mix->fIsect_ar(0, 0, 10, 0, 4, 6, x, y));
  EXPECT_EQ(x, 4.0);
  EXPECT_EQ(y, 0.0);
}

// The point lies on both circles and to the left of centre 1 -> centre 2; the
// swapped call gives its mirror on the right.
TEST_F(ConstructionsTest, CircleIntersectionLiesOnBothCirclesOnTheLeft) {
  struct Case {
    double xs, ys, xd, yd, d0, d1;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 6, 8},
      {0, 0, -10, 0, 6, 8},
      {0, 0, 0, 10, 7, 5},
      {0, 0, 0, -10, 7, 5},
      {1, 2, 4, 6, 3, 4},
      {1, 2, -2, -2, 3, -4},
      {-3, 4, 1, 1, -2.5, 3.5},
      {3, -4, -1, -1, 5, 1.5},
      {0, 0, 1e-3, 1e-3, 1e-3, 1e-3},
      {650100.5, 240200.25, 650180.75, 240130.5, 60, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xs << "," << c.ys << " -> " << c.xd << "," << c.yd
                                      << " r " << c.d0 << "," << c.d1);
    const double scale = std::max({std::fabs(c.xs), std::fabs(c.ys), std::fabs(c.xd),
                                   std::fabs(c.yd), std::fabs(c.d0), std::fabs(c.d1)});
    const double tolerance = 1e-12 * scale;
    double x, y;
    ASSERT_TRUE(mix->fIsect_ar(c.xs, c.ys, c.xd, c.yd, c.d0, c.d1, x, y));
    EXPECT_NEAR(mix->fGet_Dist_xy(c.xs, c.ys, x, y), std::fabs(c.d0), tolerance);
    EXPECT_NEAR(mix->fGet_Dist_xy(c.xd, c.yd, x, y), std::fabs(c.d1), tolerance);
    EXPECT_GT(mix->fGet_Area_nm(c.xs, c.ys, x, y, c.xd, c.yd), 0);

    double xo, yo;
    ASSERT_TRUE(mix->fIsect_ar(c.xd, c.yd, c.xs, c.ys, c.d1, c.d0, xo, yo));
    EXPECT_NEAR(mix->fGet_Dist_xy(c.xs, c.ys, xo, yo), std::fabs(c.d0), tolerance);
    EXPECT_NEAR(mix->fGet_Dist_xy(c.xd, c.yd, xo, yo), std::fabs(c.d1), tolerance);
    EXPECT_LT(mix->fGet_Area_nm(c.xs, c.ys, xo, yo, c.xd, c.yd), 0);
    // Mirror images across the line of centres share the foot of the chord.
    double xf, yf, abc, ord, xfo, yfo, abco, ordo;
    mix->fProj(c.xs, c.ys, c.xd, c.yd, x, y, xf, yf, abc, ord);
    mix->fProj(c.xs, c.ys, c.xd, c.yd, xo, yo, xfo, yfo, abco, ordo);
    EXPECT_NEAR(abc, abco, tolerance);
    EXPECT_NEAR(ord, -ordo, tolerance);
  }
}

TEST_F(ConstructionsTest, NaNFlowsThroughTheAlwaysWritingMembers) {
  double x = 0, y = 0;
  EXPECT_NO_THROW(mix->fOrto(0, 0, 10, 0, kNaN, 1, x, y));
  EXPECT_TRUE(std::isnan(x));
  EXPECT_TRUE(std::isnan(y));

  double xRes = 0, yRes = 0, abc = 0, ord = 0;
  Boolean on = true;
  EXPECT_NO_THROW(mix->fProj(0, 0, 10, 0, kNaN, 1, xRes, yRes, abc, ord, &on));
  EXPECT_TRUE(std::isnan(xRes));
  EXPECT_TRUE(std::isnan(abc));
  EXPECT_TRUE(std::isnan(ord));
  EXPECT_FALSE(on);
}

}  // namespace
}  // namespace ra_riz
