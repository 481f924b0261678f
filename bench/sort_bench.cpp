// Sorting Variants: VariantSorter beside std::stable_sort, SortVarArr beside
// std::sort, on the same values and the same ordering.
#include <algorithm>
#include <random>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/collections/variant_sorter.h"
#include "ra_riz/testing/sandbox.h"

namespace {

using namespace ra_riz;

std::vector<Variant> doubles(std::size_t n) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> pick(-1e6, 1e6);
  std::vector<Variant> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(pick(random));
  return out;
}

std::vector<Variant> strings(std::size_t n) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> length(3, 10);
  std::vector<Variant> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    String s(static_cast<std::size_t>(length(random)), u' ');
    for (auto& c : s) c = static_cast<char16_t>(letter(random));
    out.emplace_back(std::move(s));
  }
  return out;
}

const std::vector<Variant>& input(int kind, std::size_t n) {
  static std::map<std::pair<int, std::size_t>, std::vector<Variant>> cache;
  auto& v = cache[{kind, n}];
  if (v.empty()) v = kind == 0 ? doubles(n) : strings(n);
  return v;
}

bool variantLess(const Variant& a, const Variant& b) {
  const auto order = compare(a, b);
  return order && *order < 0;
}

void BM_VariantSorter(benchmark::State& state, int kind) {
  testing::Sandbox sandbox;
  const auto& values = input(kind, static_cast<std::size_t>(state.range(0)));
  auto data = Collection::create();
  for (const auto& v : values) data->Add(v);
  const auto sorter = VariantSorter::create();
  sorter->Data(data);
  for (auto _ : state) {
    sorter->Sort();
    benchmark::DoNotOptimize(sorter->Result()->Count());
  }
}

void BM_StableSort(benchmark::State& state, int kind) {
  const auto& values = input(kind, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<Variant> copy = values;
    std::stable_sort(copy.begin(), copy.end(), variantLess);
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_SortVarArr(benchmark::State& state, int kind) {
  testing::Sandbox sandbox;
  const auto mix = clsMix::create();
  const auto& values = input(kind, static_cast<std::size_t>(state.range(0)));
  const Long last = static_cast<Long>(values.size()) - 1;
  for (auto _ : state) {
    VariantArray keys(0, values);
    VariantArray companions(0, values);
    mix->SortVarArr(keys, companions, 0, last);
    benchmark::DoNotOptimize(keys.items().data());
  }
}

void BM_StdSort(benchmark::State& state, int kind) {
  const auto& values = input(kind, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The same work as SortVarArr: keys and companions move together.
    std::vector<std::pair<Variant, Variant>> copy;
    copy.reserve(values.size());
    for (const auto& v : values) copy.emplace_back(v, v);
    std::sort(copy.begin(), copy.end(),
              [](const auto& a, const auto& b) { return variantLess(a.first, b.first); });
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK_CAPTURE(BM_VariantSorter, doubles, 0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StableSort, doubles, 0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortVarArr, doubles, 0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StdSort, doubles, 0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VariantSorter, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StableSort, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortVarArr, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StdSort, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* set : {"doubles/100000", "doubles/1000000", "strings/100000"}) {
    const std::string name(set);
    const std::string kind = name.substr(0, name.find('/'));
    const std::string n = name.substr(name.find('/'));
    pairs.emplace_back("BM_VariantSorter/" + kind + n, "BM_StableSort/" + kind + n);
    pairs.emplace_back("BM_SortVarArr/" + kind + n, "BM_StdSort/" + kind + n);
  }
  return ra_riz::bench::runWithRatios(argc, argv, pairs);
}
