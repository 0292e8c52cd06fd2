#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"

class TileSet;

// How many answers one sitting of "Type the Answers" asks for.
constexpr size_t kAnswersPerSitting = 10;

// The symbols to answer, in Review Due's order: the due ones, most overdue first; then new ones, as
// many as the day's limit leaves; then, to keep going, the reviewed ones least likely recalled now,
// then new ones beyond the limit. At most kAnswersPerSitting, only pairs that can be typed.
std::vector<PairKey> TypingOrder(const std::vector<PairReview>& reviews, const TileSet& tileSet, int64_t now,
                                 const ReviewPolicy& policy, int32_t newToday);

// "&Type the Answers...": the typing window for the current TileSet (between Games, the one the
// settings name), with the pairs `pairs` (null: TypingOrder's), each answer graded into the current
// player's record. 0.
int ShowTyping(plat::WindowId mainWindow, const std::vector<PairKey>* pairs);
// While the typing window is open the board is hidden (the answers are on it) and the Game's time
// stands still.
bool TypingHidesBoard();
// Greys the command unless the current TileSet (between Games, the one the settings name) has pairs
// that can be typed; a TileSet whose answers are kana of another script is greyed, with a tip that says
// why, while no input method is running.
void UpdateTypingCommand(plat::WindowId mainWindow, bool betweenGames = false);
// "T&ype These" of the weak symbols window: posts the opening of their
// typing window once that window has gone.
void TypeTheseLater(plat::WindowId mainWindow, const std::vector<PairKey>& pairs);
// What it posts: the typing window for `pairs`. 0.
int TypeTheseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs);
// The window the command opened last (it may be gone since), or none.
plat::WindowId LastTypingWindow();
