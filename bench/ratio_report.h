// Runs the registered benchmarks and then prints, for each pair of (ours, peer),
// the ratio of their real times: how many times slower than the peer ours is
// (below 1: faster). scripts/bench collects these tables into bench/RESULTS.md.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ra_riz::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: scripts/bench reads the output as text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      // With --benchmark_repetitions the median stands for the benchmark; a single
      // run stands for itself.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single =
          run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1;
      if (median || single) {
        // Nanoseconds, so that pairs measured in different units still compare.
        times_[run.run_name.str()] =
            run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

// pairs: {our benchmark name, peer benchmark name} as Google Benchmark names them.
// A peer that did not run (an optional one not built, or filtered out) leaves its
// row with our time only.
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.times();
  std::printf("\n%-44s %-36s %14s %14s %8s\n", "ours", "peer", "ours ns", "peer ns", "ratio");
  for (const auto& [ours, peer] : pairs) {
    const auto a = times.find(ours);
    if (a == times.end()) continue;
    const auto b = times.find(peer);
    if (b == times.end() || b->second == 0) {
      std::printf("%-44s %-36s %14.1f %14s %8s\n", ours.c_str(), peer.c_str(), a->second, "-", "-");
      continue;
    }
    std::printf("%-44s %-36s %14.1f %14.1f %7.3gx\n", ours.c_str(), peer.c_str(), a->second,
                b->second, a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace ra_riz::bench
