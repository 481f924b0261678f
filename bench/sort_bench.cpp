// Sorting Variants: VariantSorter beside std::stable_sort, SortVarArr beside
// std::sort, on the same values and the same ordering.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ratio_report.h"
#include "ra_riz/classes/cls_mix.h"
#include "ra_riz/collections/line_sort.h"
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

// Lines of a text file, as riz sort reads them: 5 to 20 letters each.
const std::vector<std::string>& textLines(std::size_t n) {
  static std::map<std::size_t, std::vector<std::string>> cache;
  auto& lines = cache[n];
  if (lines.empty()) {
    std::mt19937_64 random(13);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(5, 20);
    for (std::size_t i = 0; i < n; ++i) {
      std::string line(static_cast<std::size_t>(length(random)), ' ');
      for (auto& c : line) c = static_cast<char>(letter(random));
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// riz sort's engine: each run's Variants sorted on every core, merged by units.
void BM_SortLines(benchmark::State& state) {
  testing::Sandbox sandbox;
  const auto& text = textLines(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string_view> lines(text.begin(), text.end());
    std::size_t bytes = 0;
    ra_riz::collections::sortLines(lines, {}, [&](std::string_view line) {
      bytes += line.size();
      return true;
    });
    benchmark::DoNotOptimize(bytes);
  }
}

// What a program would otherwise do with the lines: a stable sort by their bytes
// (the same order on these ASCII lines), on one core.
void BM_StableSortLines(benchmark::State& state) {
  const auto& text = textLines(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string_view> lines(text.begin(), text.end());
    std::stable_sort(lines.begin(), lines.end());
    benchmark::DoNotOptimize(lines.data());
  }
}

// The sizes show how the time grows: n log n grows about 13-fold from 10^4 to
// 10^5 and 12-fold from 10^5 to 10^6.
BENCHMARK_CAPTURE(BM_VariantSorter, doubles, 0)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StableSort, doubles, 0)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortVarArr, doubles, 0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StdSort, doubles, 0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VariantSorter, strings, 1)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StableSort, strings, 1)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortVarArr, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StdSort, strings, 1)->Arg(100000)->Unit(benchmark::kMillisecond);
// Wall time: the lines are sorted on every core.
BENCHMARK(BM_SortLines)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSortLines)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Bytes of heap in use that building something adds, per item.
double heapPerItem(std::size_t items, const std::function<void(std::function<void()>&)>& build) {
  const auto inUse = [] {
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);  // small blocks and mapped ones
  };
  std::function<void()> release = [] {};
  const double before = inUse();
  build(release);
  const double after = inUse();
  release();
  return (after - before) / static_cast<double>(items);
}

// Heap per item of each structure, on the same values: lines "memory NAME BYTES"
// that scripts/bench reads.
void reportMemory() {
  testing::Sandbox sandbox;
  // What each item costs before any heap: a Variant in place, and a collection's
  // item in its chunk (the chunk's slack, and a handle for an entry held by key or
  // by an iterator, come on top).
  std::printf("memory size/Variant %zu\n", sizeof(Variant));
  std::printf("memory size/Collection-node %zu\n", Collection::kNodeSize);
  constexpr std::size_t n = 1000000;
  for (const int kind : {0, 1}) {
    const char* name = kind == 0 ? "doubles" : "strings";
    const auto& values = input(kind, n);
    const double vector = heapPerItem(n, [&](auto& release) {
      auto copy = std::make_shared<std::vector<Variant>>(values);
      release = [copy]() mutable { copy.reset(); };
    });
    const double collection = heapPerItem(n, [&](auto& release) {
      auto data = Collection::create();
      for (const auto& v : values) data->Add(v);
      release = [data]() mutable { data.reset(); };
    });
    // The sorter's own structure after a run, beside Data (its result not built
    // yet), then the result collection built from it.
    auto data = Collection::create();
    for (const auto& v : values) data->Add(v);
    auto sorter = VariantSorter::create();
    sorter->Data(data);
    const double placed = heapPerItem(n, [&](auto&) { sorter->Sort(); });
    const double result = heapPerItem(n, [&](auto&) { sorter->Result(); });
    std::printf("memory %s/vector<Variant> %.1f\n", name, vector);
    if (kind == 1) {
      // Each text a Variant of its own, as a command that reads lines makes them: a
      // counted block holding a String, whose units take a block of their own from
      // eight units on. The vector above shares the texts of `values` instead.
      const double own = heapPerItem(n, [&](auto& release) {
        auto texts = std::make_shared<std::vector<Variant>>();
        texts->reserve(n);
        for (const auto& v : values) texts->push_back(Variant(String(*v.getIf<String>())));
        release = [texts]() mutable { texts.reset(); };
      });
      std::printf("memory %s/vector<Variant>-own-texts %.1f\n", name, own);
    }
    std::printf("memory %s/Collection %.1f\n", name, collection);
    std::printf("memory %s/VariantSorter-own %.1f\n", name, placed);
    std::printf("memory %s/VariantSorter-Result %.1f\n", name, result);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* kind : {"doubles", "strings"}) {
    for (const char* n : {"/10000", "/100000", "/1000000"}) {
      pairs.emplace_back(std::string("BM_VariantSorter/") + kind + n,
                         std::string("BM_StableSort/") + kind + n);
    }
  }
  for (const char* set : {"doubles/100000", "doubles/1000000", "strings/100000"}) {
    pairs.emplace_back(std::string("BM_SortVarArr/") + set, std::string("BM_StdSort/") + set);
  }
  pairs.emplace_back("BM_SortLines/1000000/real_time", "BM_StableSortLines/1000000/real_time");
  const int code = ra_riz::bench::runWithRatios(argc, argv, pairs);
  reportMemory();
  return code;
}
