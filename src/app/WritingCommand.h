#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"

class TileSet;

// How many symbols one sitting of "Write the Symbols" asks for.
constexpr size_t kSymbolsPerSitting = 10;

// The symbols to write, in the order they are asked, as Review Due orders a deal: the due ones, most
// overdue first; then the weak ones, those least likely recalled first, then those missed most in
// Games; then new ones in the TileSet's order. At most kSymbolsPerSitting. When none of these is
// left (every symbol well known and nothing due), every symbol in the TileSet's order. `policy`: the
// schedule's, which tells the due and the weak ones (IsDueOn, IsWeakCard). `dealtRows`: the new ones
// (and that last resort) come only from the TileSet's first rows that many, the levels a Game deals
// (negative: all); the due and weak ones have been dealt already.
std::vector<PairKey> WritingOrder(const PlayerRecord& player, const TileSet& tileSet, int64_t now,
                                  const ReviewPolicy& policy, int32_t dealtRows = -1);

// "W&rite the Symbols...": the writing window for the current TileSet, with the symbols `pairs`
// (null: WritingOrder's for the levels of the Game's level, or for every level with Shift held;
// at most kSymbolsPerSitting of them), each graded into the current player's record as it is finished.
// A symbol never reviewed is traced first, then written from memory at its next turn. Nothing opens for a TileSet without stroke faces. 0.
int ShowWriting(plat::WindowId mainWindow, const std::vector<PairKey>* pairs);
// While the writing window is open the board is hidden (the answers are on it) and the Game's time
// stands still.
bool WritingHidesBoard();
// Greys the command unless the current TileSet has stroke faces; with `betweenGames` (the Game menu
// opening) and no current TileSet, unless the one the settings name has them.
void UpdateWritingCommand(plat::WindowId mainWindow, bool betweenGames = false);
// "W&rite These" of the weak symbols window: posts the opening of their
// writing window once that window has gone.
void WriteTheseLater(plat::WindowId mainWindow, const std::vector<PairKey>& pairs);
// What it posts: the writing window for `pairs`. 0.
int WriteTheseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastWritingWindow();
