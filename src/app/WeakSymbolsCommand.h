#pragma once

#include <vector>

#include "platform/Window.h"
#include "record/LearningRecord.h"

// "Your &Weak Symbols...": the current player's weak read and write cards of the current TileSet in their
// window ("&Practise These" plays the read ones, "W&rite These" writes the write ones, "T&ype These"
// types the read ones), or
// the box "No games played yet with this TileSet." when nothing is recorded. 0.
int ShowWeakSymbols(plat::WindowId mainWindow);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastWeakSymbolsWindow();

// What the window's "&Practise These" posts: ends the Game in play and starts the practice Game of the
// pairs it chose. 0.
int PractiseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs);
