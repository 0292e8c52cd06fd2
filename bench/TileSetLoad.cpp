// Loading a large TileSet (5,000 stroke faces of six strokes and 5,000 text faces, one of each per
// group) beside a lean read of the same file (open, size, one read into a buffer of that size), and
// the ratio of the two (no goal: nothing a player feels); the figures are the medians of the repetitions (five unless
// told otherwise).
//
// The first load in a fresh process, as the game's start-up meets it, is timed apart: the program
// starts itself again for each one, and the file's pages are dropped from the page cache first, so that
// the file is read from the disk and the TileSet is built in memory that the process has never used.
//
// With TESSORA_BENCH_KANJI naming a folder that holds kanji-N.til (bench/kanji-tilesets.sh: N kanji
// from KanjiVG, made with tessora-tool), their loads too, warm for every N and cold for 2,000 (whose
// goal is one 60 Hz frame) and the largest, and how the load grows with N.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IterationTimes.h"
#include "platform/ByteIO.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

extern char** environ;

namespace {
constexpr int kGroups = 5000;
constexpr const char* kColdVariable = "TESSORA_TILESETLOAD_COLD";
constexpr int kColdRuns = 7;
constexpr int kFacesPerGroup = 2;

void I16(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void I32(std::vector<uint8_t>& b, uint32_t v) {
  I16(b, static_cast<int>(v & 0xFFFF));
  I16(b, static_cast<int>(v >> 16));
}

std::vector<uint8_t> MakeTileSet() {
  std::vector<uint8_t> b;
  I16(b, kGroups);
  for (int g = 0; g < kGroups; ++g) {
    I16(b, 2);
    I16(b, 1);  // side 0: a stroke face of six strokes of 3 to 8 steps
    b.push_back('s');
    b.push_back('m');
    I32(b, static_cast<uint32_t>(g % 7));
    I16(b, 20);
    I16(b, 20);
    I16(b, 6);
    for (int s = 0; s < 6; ++s) {
      I16(b, 2 + s);
      I16(b, 3 + g % 5);
      I32(b, 0x000000FF);
      int steps = 3 + (g + s) % 6;
      I16(b, steps);
      for (int k = 0; k < steps; ++k) {
        I16(b, (k % 3) - 1);
        I16(b, 1 + k % 2);
      }
    }
    I16(b, 1);  // side 1: a text face
    b.push_back('x');
    b.push_back('s');
    I32(b, 0);
    I32(b, 0xFFFFFF);
    b.push_back(1);
    std::string text = "ka" + std::to_string(g) + " (sample)";
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
  }
  return b;
}

const std::vector<uint8_t>& Bytes() {
  static const std::vector<uint8_t> bytes = MakeTileSet();
  return bytes;
}

const std::string& FilePath() {
  static const std::string path = [] {
    char name[] = "/tmp/tessora-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) {
      const std::vector<uint8_t>& bytes = Bytes();
      if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) name[0] = '\0';
      close(fd);
    }
    return std::string(name);
  }();
  return path;
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kGroups * kFacesPerGroup);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Bytes().size()));
}

// The least a load must do: open the file, ask its size, read it into a buffer of that size.
void BM_LeanReadOfTheFile(benchmark::State& state) {
  for (auto _ : state) {
    const int fd = open(FilePath().c_str(), O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
      state.SkipWithError("cannot open the file");
      break;
    }
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(info.st_size)]);
    if (read(fd, bytes.get(), static_cast<size_t>(info.st_size)) != info.st_size)
      state.SkipWithError("short read");
    close(fd);
    benchmark::DoNotOptimize(bytes.get());
  }
  Report(state);
}
BENCHMARK(BM_LeanReadOfTheFile)->Unit(benchmark::kMillisecond);

// Loading is timed without the destruction of the TileSet, which the game does elsewhere.
void BM_LoadTileSetFile(benchmark::State& state) {
  for (auto _ : state) {
    auto* tileSet = new TileSet();
    if (LoadTileSetFile(FilePath(), tileSet) != 0) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(tileSet->GroupCount());
    state.PauseTiming();
    delete tileSet;
    state.ResumeTiming();
  }
  Report(state);
}
BENCHMARK(BM_LoadTileSetFile)->Unit(benchmark::kMillisecond);

void BM_ReadTileSetFromMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto* tileSet = new TileSet();
    plat::MemorySource source(Bytes());
    if (tileSet->ReadFrom(source) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(tileSet->GroupCount());
    state.PauseTiming();
    delete tileSet;
    state.ResumeTiming();
  }
  Report(state);
}

// Reading and destroying together, for comparison.
void BM_ReadAndDestroyTileSet(benchmark::State& state) {
  for (auto _ : state) {
    TileSet tileSet;
    plat::MemorySource source(Bytes());
    if (tileSet.ReadFrom(source) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(tileSet.GroupCount());
  }
  Report(state);
}
BENCHMARK(BM_ReadAndDestroyTileSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTileSetFromMemory)->Unit(benchmark::kMillisecond);

// The kanji TileSets of the folder TESSORA_BENCH_KANJI names, by their number of kanji.
std::map<int, std::string> KanjiTileSets() {
  std::map<int, std::string> found;
  const char* folder = std::getenv("TESSORA_BENCH_KANJI");
  if (folder == nullptr || *folder == '\0') return found;
  DIR* dir = opendir(folder);
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    int n = 0;
    char tail = '\0';
    if (std::sscanf(entry->d_name, "kanji-%d.ti%c", &n, &tail) == 2 && tail == 'l' && n > 0)
      found[n] = std::string(folder) + "/" + entry->d_name;
  }
  closedir(dir);
  return found;
}

void BM_LoadKanjiTileSet(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto* tileSet = new TileSet();
    if (LoadTileSetFile(path, tileSet) != 0) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(tileSet->GroupCount());
    state.PauseTiming();
    delete tileSet;
    state.ResumeTiming();
  }
}

// In a process started for it: drops the file's pages from the page cache, loads it once and prints
// the milliseconds. Returns the exit status.
int LoadOnceCold(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd >= 0) {
    // Clean pages go at once; a page cache that keeps them anyway only makes the figure warmer.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
  TileSet tileSet;
  const auto start = std::chrono::steady_clock::now();
  const int status = LoadTileSetFile(path, &tileSet);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) return 1;
  std::printf("%.4f\n", ms);
  return 0;
}

// The median over kColdRuns fresh processes of the first load of `path`, in seconds; 0 when one failed.
double ColdLoad(const std::string& path) {
  std::vector<double> ms;
  for (int run = 0; run < kColdRuns; ++run) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.emplace_back(std::string(kColdVariable) + "=" + path);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[64] = {0};
    const ssize_t got = spawned == 0 ? read(pipeFds[0], buffer, sizeof buffer - 1) : -1;
    close(pipeFds[0]);
    int status = 1;
    if (spawned == 0) waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    ms.push_back(std::atof(buffer));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2] / 1e3;
}

// The exponent k of time = c * n^k that fits the figures best (least squares on their logarithms).
double GrowthExponent(const std::vector<std::pair<double, double>>& figures) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [n, t] : figures) {
    const double x = std::log(n), y = std::log(t);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double count = static_cast<double>(figures.size());
  return (count * sxy - sx * sy) / (count * sxx - sx * sx);
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* cold = std::getenv(kColdVariable)) return LoadOnceCold(cold);
  const std::map<int, std::string> kanji = KanjiTileSets();
  for (const auto& [n, path] : kanji) {
    benchmark::RegisterBenchmark(("BM_LoadKanjiTileSet/" + std::to_string(n)).c_str(), BM_LoadKanjiTileSet, path)
        ->Unit(benchmark::kMillisecond);
  }
  std::vector<char*> withRepetitions = WithRepetitions(argc, argv, "5");
  int count = static_cast<int>(withRepetitions.size()) - 1;
  benchmark::Initialize(&count, withRepetitions.data());
  IterationTimes figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  const double lean = figures.Seconds("BM_LeanReadOfTheFile");
  const double load = figures.Seconds("BM_LoadTileSetFile");
  if (lean > 0 && load > 0) {
    std::printf("\nTileSet load beside a lean read of the same %zu-byte file (medians of %zu repetitions):\n",
                Bytes().size(), figures.Repetitions("BM_LoadTileSetFile"));
    // No goal: the ratio to a lean read is nothing a player feels; the cold load of the kanji set is.
    std::printf("  load %.2f ms, lean read %.2f ms: %.2fx\n", load * 1e3, lean * 1e3, load / lean);
    const double cold = ColdLoad(FilePath());
    if (cold > 0)
      std::printf("  load cold, first in a fresh process: %.2f ms, %.1fx the warm load (median of %d)\n",
                  cold * 1e3, cold / load, kColdRuns);
  }
  std::remove(FilePath().c_str());
  if (!kanji.empty()) {
    std::printf("\nkanji TileSets made by tessora-tool from KanjiVG (a stroke face and a text face a kanji):\n");
    std::vector<std::pair<double, double>> growth;
    for (const auto& [n, path] : kanji) {
      const double warm = figures.Seconds("BM_LoadKanjiTileSet/" + std::to_string(n));
      if (warm <= 0) continue;
      growth.emplace_back(n, warm);
      std::printf("  %5d kanji: load %.3f ms\n", n, warm * 1e3);
    }
    // The goal: the 2,000-kanji set loads cold within one 60 Hz frame (the largest set too, without one).
    for (const auto& [n, path] : kanji) {
      if (n != 2000 && n != kanji.rbegin()->first) continue;
      const double warm = figures.Seconds("BM_LoadKanjiTileSet/" + std::to_string(n));
      const double cold = ColdLoad(path);
      if (warm <= 0 || cold <= 0) continue;
      std::printf("  %5d kanji: load cold, first in a fresh process: %.2f ms, %.1fx the warm load, %.0f%% of a "
                  "60 Hz frame",
                  n, cold * 1e3, cold / warm, cold * 1e3 / (1000.0 / 60) * 100);
      if (n == 2000)
        std::printf(" (goal: within one frame, 16.7 ms) %s", cold * 1e3 <= 1000.0 / 60 ? "ok" : "MISSED");
      std::printf("\n");
    }
    if (growth.size() >= 2)
      std::printf("  kanji load grows as n^%.2f (%d to %d kanji, warm)\n", GrowthExponent(growth),
                  static_cast<int>(growth.front().first), static_cast<int>(growth.back().first));
  }
  return 0;
}
