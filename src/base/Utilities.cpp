#include "base/Utilities.h"

#include <cstring>

#include "platform/System.h"
#include "platform/Window.h"

namespace {

DelayHook delayHook = nullptr;
SeedClock seedClock = nullptr;
int64_t previousSeed = 0;

}  // namespace

void SetDelayHook(DelayHook hook) { delayHook = hook; }

void Delay(uint32_t ms) {
  // What was drawn so far is on the screen during the wait.
  plat::ShowDrawing();
  if (delayHook != nullptr) {
    delayHook(ms);
    return;
  }
  const uint32_t start = plat::TickCount();
  // Compares elapsed ticks, not readings with start + ms: near the counter's wrap that end would
  // either lie below the start (ending the wait at once) or be skipped over (waiting for 49 days).
  // The processor is given up between readings, and no message is handled meanwhile.
  while (TickDifference(plat::TickCount(), start) < ms) plat::YieldProcessor();
}

void SetSeedClock(SeedClock clock) {
  seedClock = clock;
  previousSeed = 0;
}

int32_t FreshSeed() {
  int64_t t = seedClock != nullptr ? seedClock() : plat::TimeInSeconds();
  if (t == previousSeed) t += t % 13;
  previousSeed = t;
  return static_cast<int32_t>(t);
}

uint32_t TickDifference(uint32_t now, uint32_t before) { return now - before; }

void ColorToQuad(uint32_t value, uint8_t out[4]) {
  out[0] = static_cast<uint8_t>((value >> 16) & 0xFF);
  out[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>(value & 0xFF);
  out[3] = 0;
}

int ColorsDifferInEveryChannel(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0}) {
    if (((a >> shift) & 0xFF) == ((b >> shift) & 0xFF)) return 0;
  }
  return 1;
}

int DrawTextVCentred(plat::DrawContext* dc, const char* text, int length, const plat::Rect& rect,
                     uint32_t format) {
  if (dc == nullptr || text == nullptr) return 0;
  plat::Rect measure = rect;
  measure.bottom = measure.top + 1;
  const int h = dc->DrawText(text, length, &measure, format | plat::kTextCalcRect);
  if (h <= 1) return 0;
  plat::Rect place = rect;
  place.top = rect.top + (rect.bottom - h - rect.top) / 2;
  place.bottom = place.top + h;
  return dc->DrawText(text, length, &place, format);
}

int MeasureTextLines(plat::DrawContext* dc, const char* text, int /*length*/, plat::Size* size) {
  if (size == nullptr) return 0;
  size->width = 0;
  size->height = 0;
  if (dc == nullptr || text == nullptr) return 0;
  const char* line = text;
  for (;;) {
    const char* end = std::strchr(line, '\n');
    const int lineLength = static_cast<int>(end != nullptr ? end - line : std::strlen(line));
    plat::Size measured;
    if (!dc->TextExtent(line, lineLength, &measured)) return 0;
    size->height += measured.height;
    if (measured.width > size->width) size->width = measured.width;
    if (end == nullptr) return 1;
    line = end + 1;
  }
}

int RectsOverlap(const plat::Rect& a, const plat::Rect& b) {
  plat::Rect common;
  return plat::IntersectRects(&common, a, b) ? 1 : 0;
}
