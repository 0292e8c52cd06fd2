#pragma once

#include "platform/Window.h"

// The hidden text's animations of an edit box's text. Each works on the box's formatting rectangle R,
// redraws the box after every step and waits between steps, handling no message meanwhile.

// Slides the text up and out of view, 2 pixels every 12 ms; R is restored without redrawing.
void SlideTextOut(plat::WindowId edit);
// Narrows the text's width to nothing from both sides, 2 pixels every 10 ms; R is restored without redrawing.
void ShrinkText(plat::WindowId edit);
// Slides the text in from below, 2 pixels every 20 ms, and ends with R redrawn.
void SlideTextIn(plat::WindowId edit);
// Widens the text from a narrow column to R, 2 pixels every 20 ms, and ends with R redrawn.
void GrowText(plat::WindowId edit);
