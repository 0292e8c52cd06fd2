#pragma once

#include <cstdint>

#include "base/PtrVector.h"
#include "platform/Window.h"

class Tile;

// The board's zoom: the View menu's steps, the setting "Zoom" in section "Defaults" of the settings
// file, and what a change does to the Game in play.

constexpr int kZoomSteps[] = {100, 125, 150, 200, 250, 300, 400};
// The main window's timer that writes a changed zoom to the settings, once the zooming has stopped
// for this long.
constexpr uint32_t kZoomSaveTimer = 0x2001;
constexpr uint32_t kZoomSaveDelayMs = 1000;

// The zoom kept in the settings file; 100 when it is missing, not a whole number or out of range.
// It becomes the chosen zoom.
int ReadZoomSetting();
// The step that "Zoom In" (up) or "Zoom Out" goes to from `current`; `current` at either end.
int NextZoom(int current, bool up);
// Sets the main window's zoom, greys the items that cannot go further, and lays out again the tiles
// still in play on the Screens of the Game in play, repainting the current one.
void ApplyZoom(plat::WindowId window, int percent);
// The commands "Zoom In", "Zoom Out" and "Actual Size": apply the new zoom and choose it; the settings
// file gets it when the zooming stops (kZoomSaveTimer) or at the latest when the window goes.
void ZoomCommand(plat::WindowId window, int command);
// Writes a chosen zoom that the settings file does not have yet (atomically, as every profile write).
void SaveChosenZoom(plat::WindowId window);
// Chooses the zoom for a deal of `source` about to be made in the Game in play: the largest up to the
// chosen one at which the Screens still to be played and the Screens of the deal, counted and laid
// out at that zoom, keep all their tiles on the board. The Game calls it before every deal.
void FitZoomForDeal(plat::WindowId window, const PtrVector<Tile>& source, int32_t limit);
// Plays the Game in play at the largest zoom up to the chosen one at which all its tiles stand on the
// board, laying them out again: after the deal, and when the window's size changed.
void FitZoomToGame(plat::WindowId window);
