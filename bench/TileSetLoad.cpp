// Loading a large TileSet (5,000 stroke faces of six strokes and 5,000 text faces, one of each per
// group) beside a lean read of the same file (open, size, one read into a buffer of that size), and
// the ratio of the two beside its goal.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IterationTimes.h"
#include "platform/ByteIO.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
constexpr int kGroups = 5000;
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
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  IterationTimes figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  std::remove(FilePath().c_str());
  const double lean = figures.seconds["BM_LeanReadOfTheFile"];
  const double load = figures.seconds["BM_LoadTileSetFile"];
  if (lean > 0 && load > 0) {
    std::printf("\nTileSet load beside a lean read of the same %zu-byte file:\n", Bytes().size());
    std::printf("  load %.2f ms, lean read %.2f ms: %.2fx (goal <= 5x) %s\n", load * 1e3, lean * 1e3,
                load / lean, load / lean <= 5 ? "ok" : "MISSED");
  }
  return 0;
}
