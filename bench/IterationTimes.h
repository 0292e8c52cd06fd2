#pragma once

// A console reporter that also keeps each benchmark's time per iteration, for a summary printed after
// the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class IterationTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      seconds[run.benchmark_name()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Seconds per iteration, by benchmark name.
  std::map<std::string, double> seconds;
};
