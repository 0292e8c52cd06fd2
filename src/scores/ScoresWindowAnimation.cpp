/*
 * Animates an edit box by moving or narrowing its formatting rectangle in blocking steps. The two
 * outgoing effects are meant to run first, then the caller changes the text, then the matching
 * incoming effect runs.
 */
#include "scores/ScoresWindowAnimation.h"

#include "platform/Controls.h"
#include "base/Utilities.h"

namespace {

// The box must show each step before the thread blocks in the wait.
void ShowStep(plat::WindowId edit, plat::Rect rect, uint32_t waitMs) {
  plat::EditSetFormatRect(edit, rect, true);
  plat::UpdateWindow(edit);
  Delay(waitMs);
}

}  // namespace

void SlideTextOut(plat::WindowId edit) {
  const plat::Rect r = plat::EditGetFormatRect(edit);
  // A height of 100 takes d from 0 to -98, which is 50 steps or about 600 ms of waiting.
  for (int32_t d = 0; d > -r.Height(); d -= 2) {
    plat::Rect moved = r;
    moved.Offset(0, d);
    ShowStep(edit, moved, 12);
  }
  // Not redrawing keeps the old text from flashing back before the caller replaces it.
  plat::EditSetFormatRect(edit, r, false);
}

void ShrinkText(plat::WindowId edit) {
  const plat::Rect r = plat::EditGetFormatRect(edit);
  const int32_t half = r.Width() / 2;
  if (half > 0) {
    int32_t d = 0;
    for (int32_t step = 0; step < (half + 1) / 2; ++step, d -= 2) {
      plat::Rect narrowed = r;
      narrowed.Inflate(d, 0);
      ShowStep(edit, narrowed, 10);
    }
  }
  plat::EditSetFormatRect(edit, r, false);
}

void SlideTextIn(plat::WindowId edit) {
  const plat::Rect r = plat::EditGetFormatRect(edit);
  // Starting at the bottom coordinate puts the first step's text below the visible area.
  for (int32_t d = r.bottom; d > 0; d -= 2) {
    plat::Rect moved = r;
    moved.Offset(0, d);
    ShowStep(edit, moved, 20);
  }
  plat::EditSetFormatRect(edit, r, true);
  plat::UpdateWindow(edit);
}

void GrowText(plat::WindowId edit) {
  const plat::Rect r = plat::EditGetFormatRect(edit);
  // With a width of 100, a is 42: the column starts 16 wide and d runs from -42 to -2 in 21 steps.
  const int32_t a = r.Width() / 2 - 8;
  if (a > 0) {
    int32_t d = -a;
    for (int32_t step = 0; step < (a + 1) / 2; ++step, d += 2) {
      plat::Rect widened = r;
      widened.Inflate(d, 0);
      ShowStep(edit, widened, 20);
    }
  }
  plat::EditSetFormatRect(edit, r, true);
  plat::UpdateWindow(edit);
}
