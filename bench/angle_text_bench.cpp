// Angle text beside GeographicLib's DMS, the library a C++ surveyor would otherwise
// reach for: degree and gon text against DMS::Encode to hundredths of a second, and
// the degree/minute/second split against DMS::Encode's split and against its own
// formula written bare. Without GeographicLib the GeographicLib rows are left out.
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

// fRadFokPercMp's formula written bare: the same truncations, the rounding to
// hundredths (halves to even) and the carries, with the Integer range checks as
// plain tests; pi is a constant.
void BM_bare_split(benchmark::State& state) {
  const auto& in = angles();
  std::size_t i = 0;
  auto toInteger = [](double r, bool& ok) {
    ok = ok && r >= -32768.0 && r <= 32767.0;
    return static_cast<int>(r);
  };
  for (auto _ : state) {
    const double radian = in[i++ % kAngles];
    bool ok = true;
    const int k = radian < 0 ? -1 : 1;
    const double x = std::fabs(radian) / std::numbers::pi * 180;
    int whole = toInteger(std::trunc(x), ok);
    int part = toInteger(std::trunc((x - whole) * 60), ok);
    double rest = (x - (part / 60.0 + whole)) * 3600;
    rest = toInteger(std::nearbyint(rest * 100), ok) / 100.0;
    if (rest >= 60) {
      ++part;
      rest = rest - 60;
    }
    if (part >= 60) {
      ++whole;
      part -= 60;
    }
    int fok = toInteger(static_cast<double>(whole) * k, ok);
    benchmark::DoNotOptimize(fok);
    benchmark::DoNotOptimize(part);
    benchmark::DoNotOptimize(rest);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_bare_split);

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
                                       {"BM_fRadFokPercMp", "BM_bare_split"},
                                       {"BM_fRadFokPercMp", "BM_DMS_Encode_split"}});
}
