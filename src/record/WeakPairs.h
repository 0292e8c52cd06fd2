#pragma once

#include <cstdint>
#include <vector>

#include "record/Fsrs.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"

class TileSet;

// The player's weak pairs of the TileSet at `now` (IsWeakCard: predicted recall below the retention,
// the last review forgotten, or forgotten today), those missed today first, then lowest predicted
// recall first, equal ones in TileSet order. Pairs the TileSet lacks are left out, and so are
// confusions with them or of a pair with itself (the record keeps them all).
std::vector<PairCounts> WeakPairs(const PlayerRecord& player, const TileSet& tileSet, const ReviewPolicy& policy,
                                  int64_t now);

// Every pair of the TileSet that the player has been shown, by their counts alone: worst first by
// (missed + hinted) / shown falling, then by missed + hinted falling, then in TileSet order (for the
// writing trainer's order, which also reaches pairs that were never graded).
std::vector<PairCounts> MostMissedPairs(const PlayerRecord& player, const TileSet& tileSet);

// The pairs a practice Game deals: each weak pair in order, followed by the pairs it was confused with
// (most often first), so that the confusion can come up again and be overcome; each pair once, at
// most this many.
constexpr size_t kMaxPracticePairs = 15;
// A practice Game needs at least this many pairs.
constexpr size_t kMinPracticePairs = 2;
std::vector<PairKey> PracticePairs(const std::vector<PairCounts>& weakPairs);
