#pragma once

// Small helpers shared by the board, the game, the faces and the windows.

#include <cstdint>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"

// Blocks the thread for `ms` milliseconds of the tick counter without handling any message.
void Delay(uint32_t ms);
// Tests: when set, receives every requested wait instead of waiting (null waits again).
using DelayHook = void (*)(uint32_t ms);
void SetDelayHook(DelayHook hook);

// A seed from the clock in seconds that differs from the previous call's within one second: when
// the time equals the previous result, t + t mod 13 is returned instead.
int32_t FreshSeed();
// Tests: replaces the clock that FreshSeed reads (null restores the real one) and forgets the
// previous result.
using SeedClock = int64_t (*)();
void SetSeedClock(SeedClock clock);

// Elapsed ticks from `before` to `now`, correct across a wrap of the counter.
uint32_t TickDifference(uint32_t now, uint32_t before);

// Writes a 0x00BBGGRR colour as a palette entry: blue, green, red, 0.
void ColorToQuad(uint32_t value, uint8_t out[4]);
// 1 when the two colours differ in each of their three channels, else 0.
int ColorsDifferInEveryChannel(uint32_t a, uint32_t b);

// Draws the text centred vertically in `rect` (horizontal placement from `format`); returns the drawn
// height, or 0 when the text measures at most one pixel high.
int DrawTextVCentred(plat::DrawContext* dc, const char* text, int length, const plat::Rect& rect, uint32_t format);
// Measures the lines of a terminated text (`length` is not consulted): the widest line's width and
// the sum of the lines' heights. Non-zero on success; 0 when a line cannot be measured, with `size`
// holding what was measured before that line.
int MeasureTextLines(plat::DrawContext* dc, const char* text, int length, plat::Size* size);

// 1 when the rectangles share at least one pixel, else 0.
int RectsOverlap(const plat::Rect& a, const plat::Rect& b);
