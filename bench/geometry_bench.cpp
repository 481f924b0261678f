// Survey geometry per call beside the bare arithmetic it cannot avoid: the atan2,
// sqrt, sin and cos of the same result written inline. The peer is the floor; the
// ratio is what the library's conventions, range steps and Variant outputs cost.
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
constexpr double kTwoPi = 2 * std::numbers::pi;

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

// Survey bearing (from +X toward +Y) in [0, 2 pi) and length.
void BM_bare_bearing_dist(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    const double dY = c.y2 - c.y1;
    const double dX = c.x2 - c.x1;
    double theta = std::atan2(dY, dX);
    if (theta < 0) theta += kTwoPi;
    const double dist = std::sqrt(dY * dY + dX * dX);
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

// The left meeting point of two circles: the distance, the direction, the height
// of the triangle, one rotation.
void BM_bare_circles(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    const double dx = c.x2 - c.x1;
    const double dy = c.y2 - c.y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double alpha = std::atan2(dy, dx);
    const double a = (c.r0 * c.r0 - c.r1 * c.r1 + d * d) * 0.5 / d;
    const double h = std::sqrt(c.r0 * c.r0 - a * a);
    const double cosA = std::cos(alpha);
    const double sinA = std::sin(alpha);
    double x = c.x1 + a * cosA - h * sinA;
    double y = c.y1 + a * sinA + h * cosA;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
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

// Foot, chainage, offset (left positive) and on-segment flag by turning the point
// into the line's frame.
void BM_bare_projection(benchmark::State& state) {
  const auto& in = cases();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = in[i++ % kCases];
    const double dx = c.x2 - c.x1;
    const double dy = c.y2 - c.y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double alpha = std::atan2(dy, dx);
    const double cosA = std::cos(alpha);
    const double sinA = std::sin(alpha);
    const double px = c.x3 - c.x1;
    const double py = c.y3 - c.y1;
    double abc = px * cosA + py * sinA;
    double ord = py * cosA - px * sinA;
    double xRes = c.x1 + abc * cosA;
    double yRes = c.y1 + abc * sinA;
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
