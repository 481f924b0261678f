// Angle text beside GeographicLib's DMS, the library a C++ surveyor would otherwise
// reach for: degree and gon text against DMS::Encode to hundredths of a second, and
// the degree/minute/second split against DMS::Encode's split. Without GeographicLib
// only our side runs.
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/testing/sandbox.h"

#ifdef RA_RIZ_HAVE_GEOGRAPHICLIB
#include <GeographicLib/DMS.hpp>
#endif

namespace {

using namespace ra_riz;

constexpr std::size_t kAngles = 1024;

// Both signs, up to two turns: every branch of the splitting, none of the errors.
const std::vector<Double>& angles() {
  static const std::vector<Double> values = [] {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<Double> pick(-4 * std::numbers::pi, 4 * std::numbers::pi);
    std::vector<Double> out(kAngles);
    for (auto& a : out) a = pick(random);
    return out;
  }();
  return values;
}

void BM_fvRadFok_text(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = angles();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mix->fvRadFok(in[i++ % kAngles], true));
}
BENCHMARK(BM_fvRadFok_text);

void BM_fvRad400_text(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = angles();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mix->fvRad400(in[i++ % kAngles], true));
}
BENCHMARK(BM_fvRad400_text);

void BM_fRadFokPercMp(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& in = angles();
  std::size_t i = 0;
  for (auto _ : state) {
    Integer fok = 0;
    Integer perc = 0;
    Double mp = 0;
    mix->fRadFokPercMp(in[i++ % kAngles], fok, perc, mp);
    benchmark::DoNotOptimize(fok);
    benchmark::DoNotOptimize(perc);
    benchmark::DoNotOptimize(mp);
  }
}
BENCHMARK(BM_fRadFokPercMp);

#ifdef RA_RIZ_HAVE_GEOGRAPHICLIB
// The caller holds radians, as ours does; the conversion is part of the work.
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

void BM_DMS_Encode_text(benchmark::State& state) {
  const auto& in = angles();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GeographicLib::DMS::Encode(in[i++ % kAngles] * kDegreesPerRadian,
                                                        GeographicLib::DMS::SECOND, 2));
  }
}
BENCHMARK(BM_DMS_Encode_text);

void BM_DMS_Encode_split(benchmark::State& state) {
  const auto& in = angles();
  std::size_t i = 0;
  for (auto _ : state) {
    double d = 0;
    double m = 0;
    double s = 0;
    GeographicLib::DMS::Encode(in[i++ % kAngles] * kDegreesPerRadian, d, m, s);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_DMS_Encode_split);
#endif

}  // namespace

int main(int argc, char** argv) {
  return ra_riz::bench::runWithRatios(argc, argv,
                                      {{"BM_fvRadFok_text", "BM_DMS_Encode_text"},
                                       {"BM_fvRad400_text", "BM_DMS_Encode_text"},
                                       {"BM_fRadFokPercMp", "BM_DMS_Encode_split"}});
}
