#pragma once

#include <string>

#include "record/LearningRecord.h"

// The learning record's file text, JSON:
//   {"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 2, "shown": 3, "matched": 3,
//     "missed": 1, "hinted": 0, "confusedWith": [[0, 4, 1]]}, ...]}, ...]}
// A name that is not UTF-8 is written with "?" for its odd bytes and kept exactly in "nameBytes" (hex).

// Reads what makes sense of `text` into the empty `out`: players without a name, pairs without a
// group and row, and counts that are no whole numbers are left out or read as 0; a later player or pair
// that repeats an earlier one is ignored. True when the text was a well-formed record throughout.
bool ReadLearningRecord(const std::string& text, LearningRecord* out);

std::string WriteLearningRecord(const LearningRecord& record);

// One pair as the file and the tool write it, on one line.
std::string PairCountsJson(const PairCounts& counts);
