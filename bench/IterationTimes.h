#pragma once

// A console reporter that also keeps each benchmark's time per iteration, one figure for every
// repetition, for a summary printed after the runs from their medians: one repetition disturbed by
// the machine's other work does not make the figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class IterationTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      times_[run.benchmark_name()].push_back(run.GetAdjustedRealTime() /
                                             benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of the benchmark's repetitions, in seconds per iteration; 0 when it did not run.
  double Seconds(const std::string& name) const {
    auto found = times_.find(name);
    if (found == times_.end() || found->second.empty()) return 0;
    std::vector<double> t = found->second;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 == 1 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
  }

  // How many repetitions the figure of `name` is the median of.
  size_t Repetitions(const std::string& name) const {
    auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second.size();
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

// The arguments, with `repetitions` repetitions of every benchmark unless they name a count themselves.
inline std::vector<char*> WithRepetitions(int argc, char** argv, const char* repetitions) {
  std::vector<char*> arguments(argv, argv + argc);
  bool named = false;
  for (char* a : arguments) named = named || std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  static std::string flag;
  if (!named) {
    flag = std::string("--benchmark_repetitions=") + repetitions;
    arguments.push_back(flag.data());
  }
  arguments.push_back(nullptr);
  return arguments;
}
