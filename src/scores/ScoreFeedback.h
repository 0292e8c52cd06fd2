#pragma once

#include <cstdint>

#include "scores/PlayerScores.h"

// Statuses of the feedback operations.
constexpr int kFeedbackDone = 0;              // the text may still be empty
constexpr int kFeedbackNothingToCompare = 2;  // no player, no buffer, bad argument or no record

// Both read the player's record of the level (creating empty records up to it) before the Game is
// recorded, and write into text, which must have room for 128 bytes.

// "That's N second(s) better than last time." and a praise line, when this Game beat the last one.
int ImprovementFeedback(PlayerScores* player, int32_t seconds, int32_t mistakes, int32_t level, char* text);

// A line about the fastest time, when this Game beat or tied it; the text starts with a line break.
int BestTimeFeedback(PlayerScores* player, int32_t seconds, int32_t mistakes, int32_t level, char* text);
