// Survey geometry per call beside the same formula written bare: the same arc
// tangents, square roots, sines, cosines and range steps, plain doubles in and out,
// with pi as a constant. The peer is the floor; the ratio is what the library's own
// overhead costs (the member call, Variant outputs, the per-thread constants).
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"

namespace {

using namespace ra_riz;

constexpr std::size_t kCases = 1024;
constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
constexpr double kThreeHalfPi = kHalfPi + kPi;
constexpr double kTwoPi = kPi + kPi;

// The library's line direction (from +x toward +y, in [0, 2 pi)): one arc tangent of
// a ratio that never exceeds 1, then the quadrant.
inline double lineAngle(double xs, double ys, double xd, double yd) {
  const double dx = xd - xs;
  const double dy = yd - ys;
  if (dx == 0 && dy == 0) return 0;
  const double a = std::fabs(dx);
  const double b = std::fabs(dy);
  const double alpha = a >= b ? std::atan(b / a) : kHalfPi - std::atan(a / b);
  if (dx >= 0 && dy >= 0) return alpha;
  if (dx < 0 && dy >= 0) return kPi - alpha;
  if (dx < 0 && dy < 0) return alpha + kPi;
  return kTwoPi - alpha;
}

inline double distance(double xs, double ys, double xd, double yd) {
  const double dx = xd - xs;
  const double dy = yd - ys;
  return std::sqrt(dy * dy + dx * dx);
}

// Two points and a third, a survey-sized neighbourhood around a national grid origin.
struct Case {
  double x1, y1, x2, y2, x3, y3;
  double r0, r1;  // radii that make the circles about the first two points meet
};

const std::vector<Case>& cases() {
  static const std::vector<Case> values = [] {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    std::uniform_real_distribution<double> share(0.3, 0.7);
    std::vector<Case> out(kCases);
    for (auto& c : out) {
      c.x1 = 650000 + coord(random);
      c.y1 = 230000 + coord(random);
      c.x2 = 650000 + coord(random);
      c.y2 = 230000 + coord(random);
      c.x3 = 650000 + coord(random);
      c.y3 = 230000 + coord(random);
      const double d = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
      c.r0 = d * share(random) * 1.5;
      c.r1 = d * share(random) * 1.5;
      if (c.r0 + c.r1 < d * 1.01) c.r1 = d * 1.01 - c.r0;
    }
    return out;
  }();
  return values;
}

void BM_fGetAngle_Dist(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = cases();
  std::size_t i = 0;
  Variant rad;
  Variant dist;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    mix->fGetAngle_Dist(c.y1, c.x1, c.y2, c.x2, KOORDSYS_GEOD, &rad, &dist);
    benchmark::DoNotOptimize(rad);
    benchmark::DoNotOptimize(dist);
  }
}
BENCHMARK(BM_fGetAngle_Dist);

// Survey bearing (from +X toward +Y) in [0, 2 pi) and length, by the library's steps.
void BM_bare_bearing_dist(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    const double dY = c.y2 - c.y1;
    double dX = c.x2 - c.x1;
    double dist = 0;
    double theta = 0;
    if (dY != 0 || dX != 0) {
      dist = std::sqrt(dY * dY + dX * dX);
      if (dX == 0) dX = 1e-16;
      theta = std::atan(dY / dX);
      if (dX < 0) {
        theta = theta + kPi;
      } else if (dX > 0 && dY < 0) {
        theta = theta + kTwoPi;
      }
      if (theta > kTwoPi) {
        theta = theta - kTwoPi;
      } else if (theta < 0) {
        theta = theta + kTwoPi;
      }
    }
    benchmark::DoNotOptimize(theta);
    benchmark::DoNotOptimize(dist);
  }
}
BENCHMARK(BM_bare_bearing_dist);

void BM_fIsect_ar(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    double x = 0;
    double y = 0;
    benchmark::DoNotOptimize(mix->fIsect_ar(c.x1, c.y1, c.x2, c.y2, c.r0, c.r1, x, y));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_fIsect_ar);

// The left meeting point of two circles by the library's steps: the distance, the
// direction, the height of the triangle, one rotation.
void BM_bare_circles(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    double x = 0;
    double y = 0;
    bool met = false;
    const double d = distance(c.x1, c.y1, c.x2, c.y2);
    const double r0 = std::fabs(c.r0);
    const double r1 = std::fabs(c.r1);
    if (r0 + r1 >= d) {
      const double alpha = lineAngle(c.x1, c.y1, c.x2, c.y2);
      const double a = (r0 * r0 - r1 * r1 + d * d) * 0.5 / d;
      if (r0 * r0 - a * a >= 0) {
        const double h = std::sqrt(r0 * r0 - a * a);
        x = c.x1 + a * std::cos(alpha) - h * std::sin(alpha);
        y = c.y1 + a * std::sin(alpha) + h * std::cos(alpha);
        met = true;
      }
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(BM_bare_circles);

void BM_fProj(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    double xRes = 0;
    double yRes = 0;
    double abc = 0;
    double ord = 0;
    Boolean onSegment = false;
    mix->fProj(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, xRes, yRes, abc, ord, &onSegment);
    benchmark::DoNotOptimize(xRes);
    benchmark::DoNotOptimize(yRes);
    benchmark::DoNotOptimize(abc);
    benchmark::DoNotOptimize(ord);
    benchmark::DoNotOptimize(onSegment);
  }
}
BENCHMARK(BM_fProj);

// Foot, chainage, offset and on-segment flag by the library's steps: the line's
// direction, the foot through the perpendicular, the side from the triangle's area,
// the chainage's sign from the direction to the foot.
void BM_bare_projection(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    const double dx = c.x2 - c.x1;
    const double dy = c.y2 - c.y1;
    const double len = std::sqrt(dy * dy + dx * dx);
    const double alpha = lineAngle(c.x1, c.y1, c.x2, c.y2);
    const double beta = alpha + kHalfPi;
    const double u = std::cos(beta) * len;
    const double v = std::sin(beta) * len;
    const double t = ((c.y1 - c.y3) * dx - (c.x1 - c.x3) * dy) / (v * dx - u * dy);
    double xRes = u * t + c.x3;
    double yRes = v * t + c.y3;
    const double area = ((c.x2 - c.x1) * c.y3 + (c.x1 - c.x3) * c.y2 + (c.x3 - c.x2) * c.y1) / 2;
    const double side = area > 0 ? 1 : -1;
    double ord = side * distance(c.x3, c.y3, xRes, yRes);
    const double delta = std::fabs(alpha - lineAngle(c.x1, c.y1, xRes, yRes));
    const double direction = delta < kHalfPi ? 1 : (delta <= kThreeHalfPi ? -1 : 1);
    double abc = direction * distance(c.x1, c.y1, xRes, yRes);
    bool onSegment = abc >= 0 && abc <= len;
    benchmark::DoNotOptimize(xRes);
    benchmark::DoNotOptimize(yRes);
    benchmark::DoNotOptimize(abc);
    benchmark::DoNotOptimize(ord);
    benchmark::DoNotOptimize(onSegment);
  }
}
BENCHMARK(BM_bare_projection);

}  // namespace

int main(int argc, char** argv) {
  return ra_riz::bench::runWithRatios(argc, argv,
                                      {{"BM_fGetAngle_Dist", "BM_bare_bearing_dist"},
                                       {"BM_fIsect_ar", "BM_bare_circles"},
                                       {"BM_fProj", "BM_bare_projection"}});
}
