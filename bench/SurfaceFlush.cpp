// Filling a whole 640 x 440 window surface in its paint handler and putting it on the screen with
// UpdateWindow, as a Screen repaint does, and drawing through a window context (offscreen).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace {

using namespace plat;

Color fill = Rgb(0, 128, 0);

Result FillingProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (message != kMsgPaint) return DefaultHandler(window, message, wParam, lParam);
  Rect area;
  auto context = BeginPaint(window, &area);
  context->FillRect(area, Brush{fill});
  return 0;
}

WindowId MakeWindow() {
  static WindowId window = kNoWindow;
  if (window != kNoWindow) return window;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitPlatformForTests();
  WindowClass windowClass;
  windowClass.name = "SurfaceFlushWin";
  windowClass.proc = FillingProc;
  RegisterWindowClass(windowClass);
  window = CreateWindow(0, "SurfaceFlushWin", "", kStylePopup | kStyleVisible, 0, 0, 640, 440, kNoWindow, 0,
                        nullptr);
  ProcessPendingMessages();
  return window;
}

void BM_FillAndUpdateWholeSurface(benchmark::State& state) {
  const WindowId window = MakeWindow();
  for (auto _ : state) {
    fill ^= 0x00FFFFFF;
    InvalidateRect(window, nullptr, false);
    UpdateWindow(window);
  }
  const Rect client = GetClientRect(window);
  state.counters["pixels"] = static_cast<double>(client.Width()) * client.Height();
}
BENCHMARK(BM_FillAndUpdateWholeSurface)->Unit(benchmark::kMicrosecond);

// Drawing through a window context outside painting: each operation reaches the screen at once.
void BM_WindowContextFillsWholeSurface(benchmark::State& state) {
  const WindowId window = MakeWindow();
  for (auto _ : state) {
    auto context = GetDC(window);
    fill ^= 0x00FFFFFF;
    context->FillRect(GetClientRect(window), Brush{fill});
  }
}
BENCHMARK(BM_WindowContextFillsWholeSurface)->Unit(benchmark::kMicrosecond);

// A stroke of sixty short segments through one window context, as a face's drawing makes it: the
// segments are collected and reach the screen together when the context is released.
void BM_WindowContextDrawsAStroke(benchmark::State& state) {
  const WindowId window = MakeWindow();
  for (auto _ : state) {
    auto context = GetDC(window);
    fill ^= 0x00FFFFFF;
    context->SelectPen(Pen{fill});
    context->MoveTo(20, 20);
    for (int i = 0; i < 60; ++i) context->LineTo(20 + 5 * i, 20 + (i % 7) * 9);
  }
}
BENCHMARK(BM_WindowContextDrawsAStroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
