// Loading and saving a learning record at the 16 MiB cap (about 50,000 players of three pairs, one of
// them scheduled) beside a lean read of the same file (the file read into memory and parsed by
// nlohmann-json to nothing), and the load of a quarter of it, so that the figures show the load near
// linear in the file's size.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "IterationTimes.h"
#include "platform/ByteIO.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"

namespace {

std::string MakeRecord(size_t maxBytes) {
  LearningRecord record;
  PairCounts scheduled;
  scheduled.schedule = ReviewState{12.5, 5.75, 1798254000, 1799334000, 3, 1, false};
  for (int i = 0;; ++i) {
    PlayerRecord player{"Player " + std::to_string(i), {}};
    for (int32_t g = 0; g < 3; ++g) {
      PairCounts counts = g == 1 ? scheduled : PairCounts();
      counts.pair = PairKey{g + i % 40, 0};
      counts.shown = 3 + i % 7;
      counts.matched = counts.shown;
      counts.missed = i % 3;
      if (counts.missed > 0) counts.confusedWith.push_back(Confusion{PairKey{(g + 5) % 40, 0}, counts.missed});
      player.pairs.push_back(counts);
    }
    record.players.push_back(player);
    // About 330 bytes a player: stop once the next thousand would pass the size.
    if (i % 1000 == 999 && (record.players.size() + 1000) * 330 > maxBytes) break;
  }
  std::string text = WriteLearningRecord(record);
  while (text.size() > maxBytes) {
    record.players.resize(record.players.size() * 99 / 100);
    text = WriteLearningRecord(record);
  }
  return text;
}

struct RecordFile {
  explicit RecordFile(size_t maxBytes) {
    char name[] = "/tmp/tessora-bench-record-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = std::string(name) + ".stats.json";
    std::remove(name);
    const std::string text = MakeRecord(maxBytes);
    bytes = text.size();
    std::ofstream(path, std::ios::binary) << text;
  }
  ~RecordFile() {
    std::remove(path.c_str());
    std::remove((path + ".damaged").c_str());
  }
  std::string path;
  size_t bytes = 0;
};

RecordFile& Full() {
  static RecordFile file(kMaxRecordBytes);
  return file;
}
RecordFile& Quarter() {
  static RecordFile file(kMaxRecordBytes / 4);
  return file;
}

// The least a load must do: read the file and parse its JSON, keeping nothing.
void BM_LeanReadOfTheRecord(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(Full().path, &bytes) || !nlohmann::json::accept(bytes))
      state.SkipWithError("not read");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Full().bytes));
}
BENCHMARK(BM_LeanReadOfTheRecord)->Unit(benchmark::kMillisecond);

void Load(benchmark::State& state, const RecordFile& file) {
  for (auto _ : state) {
    LearningRecord record;
    bool whole = false;
    if (LoadRecordFile(file.path, &record, nullptr, &whole) != kRecordOk || !whole)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(record.players.size());
    state.PauseTiming();
    record = LearningRecord();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes));
}
void BM_LoadRecord(benchmark::State& state) { Load(state, Full()); }
void BM_LoadQuarterRecord(benchmark::State& state) { Load(state, Quarter()); }
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadQuarterRecord)->Unit(benchmark::kMillisecond);

// The save at the end of a Game: read under the lock, add the run, write the whole file again.
void BM_SaveRunIntoRecord(benchmark::State& state) {
  PlayerRecord run{"Player 100000", {}};
  CountOne(&run.For(PairKey{0, 0}).shown);
  for (auto _ : state) {
    if (SaveRun(Full().path, run) != kRecordOk) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Full().bytes));
}
BENCHMARK(BM_SaveRunIntoRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The files are made before any timing.
  Full();
  Quarter();
  IterationTimes figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  const double lean = figures.Seconds("BM_LeanReadOfTheRecord");
  const double load = figures.Seconds("BM_LoadRecord");
  const double quarter = figures.Seconds("BM_LoadQuarterRecord");
  const double save = figures.Seconds("BM_SaveRunIntoRecord");
  if (lean > 0 && load > 0) {
    std::printf("\nLearning record load beside a lean read of the same %zu-byte file:\n", Full().bytes);
    std::printf("  load %.0f ms, lean read %.0f ms: %.2fx (goal <= 3x) %s\n", load * 1e3, lean * 1e3,
                load / lean, load / lean <= 3 ? "ok" : "MISSED");
  }
  if (load > 0 && quarter > 0) {
    const double growth = load / quarter * static_cast<double>(Quarter().bytes) / static_cast<double>(Full().bytes);
    std::printf("  load per byte at 16 MiB against a quarter of it: %.2fx (goal <= 1.5x, linear is 1x) %s\n",
                growth, growth <= 1.5 ? "ok" : "MISSED");
  }
  if (lean > 0 && save > 0)
    std::printf("  save at the end of a Game %.0f ms: %.2fx the lean read (goal <= 6x) %s\n", save * 1e3,
                save / lean, save / lean <= 6 ? "ok" : "MISSED");
  return 0;
}
