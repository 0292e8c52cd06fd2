// The pen of the writing window: the time from a pointer motion with the button held to the new
// segment drawn on the window's surface and handed on to the screen, beside a plain fill of the same
// area through a window context. Each motion moves the pen a few pixels, as a fast hand does, so the
// stroke's whole length never has to be redrawn. Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "IterationTimes.h"
#include "base/Utilities.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "writing/WritingWindow.h"

namespace {

constexpr int kStepPixels = 4;  // a pointer report every 4 pixels: some 1000 pixels a second at 250 Hz

void NoWait(uint32_t) {}

// A TileSet of one pair: a one-stroke face and its romanization.
TileSet& OnePair() {
  static TileSet tileSet;
  if (tileSet.GroupCount() == 0) {
    auto* group = new MatchGroup(2);
    auto* face = new Stroke_TileTopper();
    face->SetSize(64, 64);
    auto* stroke = new Stroke();
    stroke->startX = 10;
    stroke->startY = 32;
    stroke->AppendStep(44, 0);
    stroke->ComputeEnd();
    face->AddStroke(stroke);
    group->AddFace(0, face);
    auto* text = new Text_TileTopper();
    text->SetText("ichi");
    group->AddFace(1, text);
    tileSet.AppendGroup(group);
  }
  return tileSet;
}

WritingWindow* Writer() {
  static WritingWindow* window = nullptr;
  if (window != nullptr) return window;
  SetDelayHook(&NoWait);
  window = new WritingWindow(plat::kNoWindow, &OnePair(), {PairKey{0, 0}}, false, nullptr);
  if (!window->Build()) return nullptr;
  plat::ProcessPendingMessages();
  return window;
}

// The pen's path: round and round a circle inside the box, kStepPixels apart.
plat::Point PenAt(const plat::Rect& box, int64_t i) {
  const double radius = box.Width() / 3.0;
  const double angle = i * kStepPixels / radius;
  return plat::Point{
      static_cast<int32_t>(std::lround((box.left + box.right) / 2.0 + radius * std::cos(angle))),
      static_cast<int32_t>(std::lround((box.top + box.bottom) / 2.0 + radius * std::sin(angle)))};
}

plat::LParam Packed(plat::Point p) {
  return static_cast<plat::LParam>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                                   ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}

void MotionToSegment(benchmark::State& state) {
  WritingWindow* window = Writer();
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  const plat::WindowId id = window->Window();
  const plat::Rect box = window->BoxRect();
  // The pen goes down once and stays down through every run: one long stroke.
  static int64_t i = -1;
  if (i < 0) plat::SendMessage(id, plat::kMsgLButtonDown, 0, Packed(PenAt(box, ++i)));
  for (auto _ : state)
    plat::SendMessage(id, plat::kMsgMouseMove, plat::kMouseLeftHeld, Packed(PenAt(box, ++i)));
  // 1 when the last segment is on the surface.
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(id);
  state.counters["inked"] = dc->GetPixel(PenAt(box, i).x, PenAt(box, i).y) == WritingWindow::kWetInk ? 1 : 0;
}

// What the segment covers (its two ends with the pen's reach), filled through a window context.
void PlainFillOfTheSegment(benchmark::State& state) {
  WritingWindow* window = Writer();
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  const plat::WindowId id = window->Window();
  const plat::Rect box = window->BoxRect();
  const int32_t reach = static_cast<int32_t>(std::ceil(std::max(3.0, box.Width() / 45.0) / 2)) + 2;
  plat::Color color = plat::Rgb(255, 255, 255);
  int64_t i = 0;
  for (auto _ : state) {
    const plat::Point a = PenAt(box, i), b = PenAt(box, ++i);
    const plat::Rect area{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                          std::max(a.x, b.x) + reach + 1, std::max(a.y, b.y) + reach + 1};
    color ^= 0x000F0F0F;
    std::unique_ptr<plat::DrawContext> dc = plat::GetDC(id);
    dc->FillRect(area, plat::Brush{color});
  }
}

}  // namespace

int main(int argc, char** argv) {
  plat::InitPlatform(argc, argv);
  benchmark::RegisterBenchmark("PenMotionToSegment", MotionToSegment)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainFillOfTheSegment", PlainFillOfTheSegment)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  IterationTimes collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const double pen = collector.Seconds("PenMotionToSegment") * 1e6;
  const double fill = collector.Seconds("PlainFillOfTheSegment") * 1e6;
  if (pen <= 0 || fill <= 0) return 1;
  std::printf(
      "\nthe writing pen, motion event to segment on the surface, beside a plain fill of its area:\n");
  std::printf("  pen %.1f us, fill %.1f us: %.2fx (goal <= 2x) %s\n", pen, fill, pen / fill,
              pen / fill <= 2.0 ? "ok" : "MISSED");
  std::printf("  pen %.1f us within one frame of 16667 us (goal) %s\n", pen, pen < 16667 ? "ok" : "MISSED");
  return 0;
}
