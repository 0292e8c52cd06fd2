// Cost of opening Your Progress in-process, offscreen: building the window (layout and the tiles'
// faces) and its first full paint, for every pair of a kanji TileSet made from KanjiVG (2,136 kanji,
// bench/kanji-tilesets.sh through bench/run: TESSORA_BENCH_KANJI) and for 10,000 pairs (the same
// TileSet's pairs taken again), so that the growth from 2,136 to 10,000 can be read against linear.
// The end-to-end figure, from the key to the last pixel on an X server, is bench/xbench's.
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "IterationTimes.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "progress/ProgressWindow.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

TileSet* kanji = nullptr;
plat::WindowId owner = plat::kNoWindow;

ProgressFigures FiguresOf(const TileSet& tileSet, size_t count) {
  ProgressFigures figures;
  const PairStanding standings[] = {PairStanding::kNew, PairStanding::kLearningLow,
                                    PairStanding::kLearningMiddle, PairStanding::kLearningHigh,
                                    PairStanding::kLearned};
  while (figures.pairs.size() < count)
    for (int32_t g = 0; g < tileSet.GroupCount() && figures.pairs.size() < count; ++g)
      for (int32_t row = 0; row < tileSet.GroupAt(g)->RowCount() && figures.pairs.size() < count; ++row) {
        figures.standings.push_back(standings[figures.pairs.size() % 5]);
        figures.pairs.push_back(PairKey{g, row});
      }
  return figures;
}

void BM_OpenProgress(benchmark::State& state) {
  if (kanji == nullptr) {
    state.SkipWithError("no kanji TileSet (TESSORA_BENCH_KANJI)");
    return;
  }
  const ProgressFigures figures = FiguresOf(*kanji, static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto* window = new ProgressWindow(owner, kanji, figures);
    if (!window->Build("", "kanji-2136.til")) {
      state.SkipWithError("no window");
      delete window;
      return;
    }
    plat::UpdateWindow(window->Window());
    state.PauseTiming();
    plat::DestroyWindow(window->Window());
    plat::ProcessPendingMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenProgress)->Arg(2136)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  plat::InitPlatform(argc, argv);
  const char* folder = std::getenv("TESSORA_BENCH_KANJI");
  static TileSet tileSet;
  if (folder != nullptr && LoadTileSetFile(std::string(folder) + "/kanji-2136.til", &tileSet) == 0)
    kanji = &tileSet;
  plat::WindowClass ownerClass;
  ownerClass.name = "TessoraBenchOwner";
  ownerClass.proc = &plat::DefaultHandler;
  plat::RegisterWindowClass(ownerClass);
  owner = plat::CreateWindow(0, "TessoraBenchOwner", "owner", plat::kStylePopup | plat::kStyleVisible, 0, 0, 200, 100,
                             plat::kNoWindow, 0, nullptr);
  std::vector<char*> arguments = WithRepetitions(argc, argv, "5");
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  IterationTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.Seconds("BM_OpenProgress/2136");
  const double large = reporter.Seconds("BM_OpenProgress/10000");
  if (small > 0)
    std::printf("your progress, 2136 pairs: %.1f ms in-process (goal: within one 60 Hz frame of %.1f ms) %s\n",
                small * 1e3, kFrameSeconds * 1e3, small <= kFrameSeconds ? "ok" : "MISSED");
  if (small > 0 && large > 0) {
    const double growth = (large / 10000) / (small / 2136);
    std::printf("your progress, 10000 pairs: %.1f ms, %.2fx per pair of 2136 (goal <= 1x: at most linear) %s\n",
                large * 1e3, growth, growth <= 1.0 ? "ok" : "MISSED");
  }
  return 0;
}
