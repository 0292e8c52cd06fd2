#pragma once

#include "platform/Window.h"

// The board's zoom: the View menu's steps, the setting "Zoom" in section "Defaults" of the settings
// file, and what a change does to the Game in play.

constexpr int kZoomSteps[] = {100, 125, 150, 200, 250, 300, 400};

// The zoom kept in the settings file; 100 when it is missing, not a whole number or out of range.
int ReadZoomSetting();
// The step that "Zoom In" (up) or "Zoom Out" goes to from `current`; `current` at either end.
int NextZoom(int current, bool up);
// Sets the main window's zoom, greys the items that cannot go further, and lays out again the tiles
// still in play on the Screens of the Game in play, repainting the current one.
void ApplyZoom(plat::WindowId window, int percent);
// The commands "Zoom In", "Zoom Out" and "Actual Size": apply the new zoom and keep it in the settings.
void ZoomCommand(plat::WindowId window, int command);
