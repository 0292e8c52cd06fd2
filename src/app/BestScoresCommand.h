#pragma once

#include "platform/Window.h"

// The "Your Best Scores..." command: the scores window for the chosen player, level and TileSet, then
// the score file is saved, since showing the scores may have added a player or empty level records.
// Returns the scores window's status.
int ShowBestScores(plat::WindowId mainWindow);
