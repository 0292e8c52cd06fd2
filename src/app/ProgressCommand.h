#pragma once

#include "platform/Window.h"

// Game › "Your &Progress...": the record's TileSet pictured in the Progress window for the player,
// with no Game needed. 0.
int ShowProgress(plat::WindowId mainWindow);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastProgressWindow();
