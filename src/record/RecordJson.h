#pragma once

#include <cstdint>
#include <string>

#include "record/LearningRecord.h"

// The older learning record's file text (read for the import only), JSON, one player to a line and one pair to a line:
//   {"players": [
//     {"name": "Ann", "pairs": [
//       {"group": 0, "row": 2, "shown": 3, "matched": 3, "missed": 1, "hinted": 0, "confusedWith": [[0, 4, 1]],
//        "stability": 3.17, "difficulty": 5.28, "lastReview": "2026-12-26T03:00:00Z",
//        "due": "2026-12-29T03:00:00Z", "reps": 1, "lapses": 0, "lastForgotten": false}, ...]}, ...]}
// A pair's schedule fields are written only once it has been reviewed; a pair without them is new
// (older files have none). "lastForgotten" tells whether the last review was forgotten; "lastMissed"
// (only when there is one) dates a miss after it on the same day, which scheduled nothing. A name that is not UTF-8 is written with "?" for its odd
// bytes and kept exactly in "nameBytes" (hex). "days" (written only when there are any) holds the
// player's last 30 days with reviews: the UTC date, the reviews graded and the learned pairs after them.

// Reads `text` into the empty `out`, keeping every player read whole. Within a player, pairs without
// a group and row are left out, counts that are no whole numbers from 0 read as 0, a schedule that is
// incomplete or out of range (Fsrs::IsPlausible, dates aside) is cleared (the pair is new again, its counts stay), and a later player or
// pair that repeats an earlier one is ignored. Where the text is damaged (cut short, a byte changed,
// no JSON there), the player being read is left out and reading goes on with the next player the text
// holds. True when the text was a well-formed record throughout and nothing was left out or changed.
bool ReadLearningRecord(const std::string& text, LearningRecord* out);

// One pair as the file and the tool write it, on one line.
std::string PairCountsJson(const PairCounts& counts);

// `s` as a JSON string literal: quotes, backslashes and control characters escaped, other bytes as
// they are (the caller hands in UTF-8).
std::string JsonQuoted(const std::string& s);

// UTC seconds since 1970 as "YYYY-MM-DDTHH:MM:SSZ", and back. The reader takes that form, with or
// without fractions of a second (dropped), for the years 1970 to 9999; false for anything else.
std::string IsoUtc(int64_t seconds);
bool ParseIsoUtc(const std::string& text, int64_t* seconds);
