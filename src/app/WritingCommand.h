#pragma once

#include <vector>

#include "platform/Window.h"
#include "record/LearningRecord.h"

class TileSet;

// How many symbols one sitting of "Write the Symbols" asks for.
constexpr size_t kSymbolsPerSitting = 10;

// The symbols to write, in the order they are asked: those the player misses most first, then the
// rest in the TileSet's order, at most kSymbolsPerSitting.
std::vector<PairKey> WritingOrder(const PlayerRecord& player, const TileSet& tileSet);

// "W&rite the Symbols...": the writing window for the current TileSet, with the symbols `pairs`
// (null: WritingOrder's). Nothing opens for a TileSet without stroke faces. 0.
int ShowWriting(plat::WindowId mainWindow, const std::vector<PairKey>* pairs);
// Greys the command unless the current TileSet has stroke faces.
void UpdateWritingCommand(plat::WindowId mainWindow);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastWritingWindow();
