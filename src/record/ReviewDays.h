#pragma once

#include <cstdint>

#include "record/LearningRecord.h"

// Counts one review graded at `now` into the player's learner's day (LearnerDay, the day starting at
// `dayStartsAtHour`), and sets the day's learned pairs to those
// the player has now; the same into `run` (the counts of the Game not yet written) when given.
void NoteReview(PlayerRecord* player, PlayerRecord* run, int64_t now, int32_t dayStartsAtHour);
