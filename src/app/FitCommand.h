#pragma once

#include "platform/Window.h"

// "Fit the Schedule to &Me...": the fitting window for the current player (between Games, the one the
// settings name), over every review of the player's in the record. What the player keeps goes to the
// record (the weights, per direction) and the settings (the retention). 0.
int ShowFitSchedule(plat::WindowId mainWindow);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastFitWindow();
