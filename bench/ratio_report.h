// Runs the registered benchmarks and then prints, for each pair of (ours, peer),
// the ratio of their real times: how many times slower than the peer ours is.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ra_riz::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

// pairs: {our benchmark name, peer benchmark name} as Google Benchmark names them.
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-48s %-32s %8s\n", "ours", "peer", "ratio");
  for (const auto& [ours, peer] : pairs) {
    const auto a = reporter.times().find(ours);
    const auto b = reporter.times().find(peer);
    if (a == reporter.times().end() || b == reporter.times().end() || b->second == 0) continue;
    std::printf("%-48s %-32s %7.2fx\n", ours.c_str(), peer.c_str(), a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace ra_riz::bench
