// Cost of drawing the board as the game paints it: a full repaint of a 30-tile Screen through the
// paint handler (invalidate, then UpdateWindow), beside a plain fill of the same window surface the
// same way, at zoom 100 and 200, on real boards: the first 15 pairs of the shipped Hiragana.til (a
// stroke face against its romanization) and of Kanji1.til (a kanji's strokes against its keyword),
// read from the build's play folder; and a matching click that slides a row of five. The board is 640 x 400
// logical pixels at every zoom, so the device surface grows with the zoom.
//
// The program runs its figures at the screen's ratio, then runs itself again with QT_SCALE_FACTOR=2
// for the figures at ratio 2, and prints each ratio of repaint to fill beside its goal.
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IterationTimes.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "game/Game.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "base/Random.h"
#include "base/Utilities.h"

extern char** environ;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 400;
constexpr const char* kChildVariable = "TESSORA_BOARDPAINT_RATIO2";

// What the board window's paint handler draws.
Screen* paintedScreen = nullptr;
bool plainFill = false;
plat::Color fillColor = plat::Rgb(0, 128, 0);

plat::Result BoardProc(plat::WindowId window, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (message == plat::kMsgPaint) {
    plat::Rect area;
    std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(window, &area);
    if (plainFill) {
      fillColor ^= 0x00FFFFFF;
      dc->FillRect(area, plat::Brush{fillColor});
    } else if (paintedScreen != nullptr) {
      paintedScreen->Paint(dc.get(), &area);
    }
    return 0;
  }
  return plat::DefaultHandler(window, message, wParam, lParam);
}

// One board window per zoom, its logical client area 640 x 400.
plat::WindowId BoardWindow(int zoom) {
  static std::map<int, plat::WindowId> windows;
  auto found = windows.find(zoom);
  if (found != windows.end()) return found->second;
  static bool registered = false;
  if (!registered) {
    plat::WindowClass windowClass;
    windowClass.name = "TessoraBenchBoard";
    windowClass.proc = &BoardProc;
    windowClass.background = plat::Rgb(0, 128, 0);
    plat::RegisterWindowClass(windowClass);
    registered = true;
  }
  plat::WindowId id =
      plat::CreateWindow(0, "TessoraBenchBoard", "bench", plat::kStylePopup | plat::kStyleVisible, 0, 0,
                         kWidth * zoom / 100, kHeight * zoom / 100, plat::kNoWindow, 0, nullptr);
  plat::SetWindowZoom(id, zoom);
  plat::ProcessPendingMessages();
  windows[zoom] = id;
  return id;
}

// The thirty faces of a real board: both sides of the TileSet's first fifteen pairs, partners as the
// TileSet makes them. Empty when the TileSet cannot be read.
struct Faces {
  explicit Faces(const char* tileSetName) {
    const char* play = std::getenv("TESSORA_BENCH_PLAY");
    const std::string path = std::string(play != nullptr ? play : TESSORA_BENCH_PLAY_DIR) + "/" + tileSetName;
    if (LoadTileSetFile(path, &tileSet) != 0) return;
    for (int32_t g = 0; g < tileSet.GroupCount() && faces.size() < 30; ++g)
      for (int32_t row = 0; row < tileSet.GroupAt(g)->RowCount() && faces.size() < 30; ++row)
        for (int side = 0; side < 2; ++side)
          if (TileTopper* face = tileSet.GroupAt(g)->FaceOfRow(row, side)) faces.push_back(face);
  }
  TileSet tileSet;
  std::vector<TileTopper*> faces;
};

const char* const kBoards[] = {"Hiragana.til", "Kanji1.til"};

void Repaint(plat::WindowId window) {
  plat::InvalidateRect(window, nullptr, false);
  plat::UpdateWindow(window);
}

void PlainFill(benchmark::State& state, int zoom) {
  const plat::WindowId window = BoardWindow(zoom);
  plainFill = true;
  for (auto _ : state) Repaint(window);
  plainFill = false;
}

void FullRepaint(benchmark::State& state, int zoom, const char* board) {
  const plat::WindowId window = BoardWindow(zoom);
  Faces faces(board);
  if (faces.faces.size() < 30) {
    state.SkipWithError("the TileSet cannot be read (TESSORA_BENCH_PLAY)");
    return;
  }
  Game game;
  game.AttachWindow(window);
  Screen screen;
  for (auto& face : faces.faces) {
    Tile* tile = new Tile();
    tile->SetFace(face);
    screen.AddTile(tile);
  }
  SeedRandom(1);
  screen.ShuffleAndLayOut(window);
  screen.SetContext(&game);
  paintedScreen = &screen;
  for (auto _ : state) Repaint(window);
  paintedScreen = nullptr;
  // The Screen deletes its tiles; the faces go with the TileSet.
}

void SkipWait(uint32_t) {}

// A row of five plus a row below; the click matches the first two, so three tiles slide twice.
void MatchingClickSlidingARow(benchmark::State& state) {
  const plat::WindowId window = BoardWindow(100);
  Faces faces(kBoards[0]);
  if (faces.faces.size() < 30) {
    state.SkipWithError("the TileSet cannot be read (TESSORA_BENCH_PLAY)");
    return;
  }
  Game game;
  game.AttachWindow(window);
  SetDelayHook(&SkipWait);
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen;
    screen.SetContext(&game);
    for (int i = 0; i < 7; ++i) {
      Tile* tile = new Tile();
      tile->SetFace(faces.faces[static_cast<size_t>(i)]);
      int32_t column = i < 5 ? i : i - 5;
      int32_t row = i < 5 ? 0 : 1;
      tile->SetRect(plat::Rect{column * 84, row * 44, column * 84 + 84, row * 44 + 44});
      screen.AddTile(tile);
    }
    paintedScreen = &screen;
    screen.LeftClick(10, 10);
    plat::UpdateWindow(window);
    state.ResumeTiming();
    screen.LeftClick(84 + 10, 10);
    state.PauseTiming();
    paintedScreen = nullptr;
    state.ResumeTiming();
  }
  SetDelayHook(nullptr);
}

// Runs this program again at ratio 2 with the same arguments; its output joins this one's.
int RunAtRatioTwo(std::vector<char*> arguments) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("QT_SCALE_FACTOR=", 0) != 0) env.emplace_back(*e);
  env.emplace_back("QT_SCALE_FACTOR=2");
  env.emplace_back(std::string(kChildVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  arguments.push_back(nullptr);
  std::fflush(stdout);
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, arguments.data(), envp.data()) != 0) return 1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool child = std::getenv(kChildVariable) != nullptr;
  // The program measures ratio 2 too, in a second run of itself with the same options.
  const std::vector<char*> arguments(argv, argv + argc);
  plat::InitPlatform(argc, argv);
  const double ratio = child ? 2.0 : 1.0;
  // At ratio 1 both zooms are measured; at ratio 2 the figure at zoom 100.
  std::vector<int> zooms = child ? std::vector<int>{100} : std::vector<int>{100, 200};
  for (int zoom : zooms) {
    const std::string suffix =
        "/ratio:" + std::to_string(static_cast<int>(ratio)) + "/zoom:" + std::to_string(zoom);
    benchmark::RegisterBenchmark(("PlainFill" + suffix).c_str(), PlainFill, zoom)
        ->Unit(benchmark::kMicrosecond);
    for (const char* board : kBoards)
      benchmark::RegisterBenchmark(("FullRepaint30Tiles/" + std::string(board) + suffix).c_str(), FullRepaint,
                                   zoom, board)
          ->Unit(benchmark::kMicrosecond);
  }
  if (!child) benchmark::RegisterBenchmark("MatchingClickSlidingARow", MatchingClickSlidingARow);
  // Five repetitions unless told otherwise: the figures are their medians.
  std::vector<char*> withRepetitions = WithRepetitions(argc, argv, "5");
  int count = static_cast<int>(withRepetitions.size()) - 1;
  benchmark::Initialize(&count, withRepetitions.data());
  IterationTimes collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf(
      "\nboard repaint beside a plain fill of the same device surface (paint handler, UpdateWindow),\n"
      "medians of the repetitions:\n");
  for (int zoom : zooms) {
    const std::string suffix =
        "/ratio:" + std::to_string(static_cast<int>(ratio)) + "/zoom:" + std::to_string(zoom);
    const double fill = collector.Seconds("PlainFill" + suffix) * 1e9;
    for (const char* board : kBoards) {
      const double repaint = collector.Seconds("FullRepaint30Tiles/" + std::string(board) + suffix) * 1e9;
      if (fill <= 0 || repaint <= 0) continue;
      const double goal = ratio == 1.0 && zoom == 100 ? 2.0 : 3.0;
      std::printf(
          "  %s board, ratio %.0f, zoom %3d%%: repaint %8.1f us, fill %8.1f us: %.2fx (goal <= %.0fx) %s (%zu "
          "repetitions)\n",
          board, ratio, zoom, repaint / 1000, fill / 1000, repaint / fill, goal, repaint / fill <= goal ? "ok" : "MISSED",
          collector.Repetitions("PlainFill" + suffix));
    }
  }
  if (!child) return RunAtRatioTwo(arguments);
  return 0;
}
