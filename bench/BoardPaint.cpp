// Cost of drawing the board: a full repaint of a 30-tile Screen and a matching click that slides a
// row of five, each beside a plain fill of the same window surface. Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Text_TileTopper.h"
#include "game/Game.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "windows/Random.h"
#include "windows/Utilities.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 400;
Screen* paintedScreen = nullptr;

plat::Result BoardProc(plat::WindowId window, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (message == plat::kMsgPaint) {
    plat::Rect area;
    std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(window, &area);
    if (paintedScreen != nullptr) paintedScreen->Paint(dc.get(), &area);
    return 0;
  }
  return plat::DefaultHandler(window, message, wParam, lParam);
}

plat::WindowId BoardWindow() {
  static plat::WindowId window = [] {
    plat::WindowClass windowClass;
    windowClass.name = "TessoraBenchBoard";
    windowClass.proc = &BoardProc;
    windowClass.background = plat::Rgb(0, 128, 0);
    plat::RegisterWindowClass(windowClass);
    plat::WindowId id =
        plat::CreateWindow(0, windowClass.name, "bench", plat::kStylePopup | plat::kStyleVisible, 0, 0,
                           kWidth, kHeight, plat::kNoWindow, 0, nullptr);
    plat::ProcessPendingMessages();
    return id;
  }();
  return window;
}

// Thirty text faces in fifteen partner pairs, as a level of a kana TileSet would give.
struct Faces {
  Faces() {
    for (int i = 0; i < 30; ++i) {
      auto face = std::make_unique<Text_TileTopper>();
      std::string text = (i % 2 == 0 ? "ka" : "KA") + std::to_string(i / 2);
      face->SetText(text.c_str());
      face->SetTextColor(plat::Rgb(0, 0, i % 2 == 0 ? 0 : 128));
      faces.push_back(std::move(face));
    }
    for (int i = 0; i < 30; i += 2) {
      faces[i]->AddPartner(faces[i + 1].get());
      faces[i + 1]->AddPartner(faces[i].get());
    }
  }
  std::vector<std::unique_ptr<Text_TileTopper>> faces;
};

void PlainFill(benchmark::State& state) {
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(BoardWindow());
  const plat::Rect all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    dc->FillRect(all, plat::WhiteBrush());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainFill);

void FullRepaint(benchmark::State& state) {
  Faces faces;
  Game game;
  game.AttachWindow(BoardWindow());
  Screen screen;
  for (auto& face : faces.faces) {
    Tile* tile = new Tile();
    tile->SetFace(face.get());
    screen.AddTile(tile);
  }
  SeedRandom(1);
  screen.ShuffleAndLayOut(BoardWindow());
  screen.SetGame(&game);
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(BoardWindow());
  for (auto _ : state) {
    screen.Paint(dc.get(), nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullRepaint);

void SkipWait(uint32_t) {}

// A row of five plus a row below; the click matches the first two, so three tiles slide twice.
void MatchingClickSlidingARow(benchmark::State& state) {
  Faces faces;
  Game game;
  game.AttachWindow(BoardWindow());
  SetDelayHook(&SkipWait);
  for (auto _ : state) {
    state.PauseTiming();
    Screen screen;
    screen.SetGame(&game);
    for (int i = 0; i < 7; ++i) {
      Tile* tile = new Tile();
      tile->SetFace(faces.faces[i].get());
      int32_t column = i < 5 ? i : i - 5;
      int32_t row = i < 5 ? 0 : 1;
      tile->SetRect(plat::Rect{column * 84, row * 44, column * 84 + 84, row * 44 + 44});
      screen.AddTile(tile);
    }
    paintedScreen = &screen;
    screen.LeftClick(10, 10);
    plat::UpdateWindow(BoardWindow());
    state.ResumeTiming();
    screen.LeftClick(84 + 10, 10);
    state.PauseTiming();
    paintedScreen = nullptr;
    state.ResumeTiming();
  }
  SetDelayHook(nullptr);
}
BENCHMARK(MatchingClickSlidingARow);

}  // namespace

int main(int argc, char** argv) {
  plat::InitPlatform(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
