// Typed-number validation beside the parsers a C++ programmer would otherwise use.
// Compare the per-item times: fStr2Long does two locale-aware conversions and the
// checks a field needs; std::from_chars and strtol only convert.
#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/model/utf.h"
#include "ra_riz/services/services.h"
#include "ra_riz/testing/sandbox.h"

namespace {

// Valid inputs of 1 to 10 digits, all within the Long range.
const std::vector<std::string>& asciiInputs() {
  // Built once, on the first call, from a fixed seed, so every benchmark and every run cycles
  // through the same 1024 strings.
  static const std::vector<std::string> inputs = [] {
    std::mt19937 random(42);
    std::vector<std::string> out;
    for (int i = 0; i < 1024; ++i) {
      // The length cycles through 1 to 10 digits as i runs from 0 to 1023.
      const int digits = 1 + i % 10;
      // Multi-digit inputs draw every digit from 1 to 9, so none has a leading zero and none
      // contains a zero at all; only the one-digit inputs can be "0".
      std::uniform_int_distribution<long long> pick(digits == 1 ? 0 : 1, 9);
      std::string s;
      for (int d = 0; d < digits; ++d) s += static_cast<char>('0' + pick(random));
      // Only a ten-digit string can exceed the Long range; a leading 1 caps it at 1999999999, so
      // 3456789123 becomes 1456789123.
      if (std::stoll(s) > 2147483647LL) s[0] = '1';
      out.push_back(s);
    }
    return out;
  }();
  return inputs;
}

// The same values as the library's String, converted once so that the conversion is not part of
// the timed loop.
const std::vector<ra_riz::String>& wideInputs() {
  static const std::vector<ra_riz::String> inputs = [] {
    std::vector<ra_riz::String> out;
    for (const auto& s : asciiInputs()) out.push_back(ra_riz::fromAscii(s));
    return out;
  }();
  return inputs;
}

void BM_fStr2Long(benchmark::State& state) {
  ra_riz::testing::Sandbox sandbox;
  const auto mix = ra_riz::clsMix::create();
  const auto& inputs = wideInputs();
  std::size_t i = 0;
  for (auto _ : state) {
    bool ok = false;
    // i & 1023 equals i % 1024 because 1024 is a power of two, so this cycles the inputs without a
    // division.
    benchmark::DoNotOptimize(mix->fStr2Long(ok, inputs[i++ & 1023], 0, 0, false));
  }
}
BENCHMARK(BM_fStr2Long);

void BM_fStr_LongLong(benchmark::State& state) {
  ra_riz::testing::Sandbox sandbox;
  const auto mix = ra_riz::clsMix::create();
  const auto& inputs = wideInputs();
  std::size_t i = 0;
  for (auto _ : state) {
    bool ok = false;
    benchmark::DoNotOptimize(mix->fStr_LongLong(ok, inputs[i++ & 1023]));
  }
}
BENCHMARK(BM_fStr_LongLong);

void BM_from_chars(benchmark::State& state) {
  const auto& inputs = asciiInputs();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = inputs[i++ & 1023];
    long value = 0;
    // Both the result struct and the value are kept, so the conversion cannot be optimised away.
    benchmark::DoNotOptimize(std::from_chars(s.data(), s.data() + s.size(), value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_from_chars);

void BM_strtol(benchmark::State& state) {
  const auto& inputs = asciiInputs();
  std::size_t i = 0;
  for (auto _ : state) {
    // strtol needs a terminated string, hence c_str; base 10 matches the decimal inputs.
    benchmark::DoNotOptimize(std::strtol(inputs[i++ & 1023].c_str(), nullptr, 10));
  }
}
BENCHMARK(BM_strtol);

}  // namespace

int main(int argc, char** argv) {
  return ra_riz::bench::runWithRatios(argc, argv,
                                      {{"BM_fStr2Long", "BM_from_chars"},
                                       {"BM_fStr2Long", "BM_strtol"},
                                       {"BM_fStr_LongLong", "BM_from_chars"},
                                       {"BM_fStr_LongLong", "BM_strtol"}});
}
