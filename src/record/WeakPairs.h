#pragma once

#include <vector>

#include "record/LearningRecord.h"

class TileSet;

// The pairs of the TileSet that the player has been shown, worst first: by (missed + hinted) / shown
// falling, then by missed + hinted falling, then in TileSet order. Pairs the TileSet no longer has are
// left out, and so are confusions with them or of a pair with itself (the record keeps them all).
std::vector<PairCounts> WeakPairs(const PlayerRecord& player, const TileSet& tileSet);

// The pairs a practice Game deals: the first (weakest) pairs with a miss or a hint, at most this many.
constexpr size_t kMaxPracticePairs = 15;
// A practice Game needs at least this many pairs.
constexpr size_t kMinPracticePairs = 2;
std::vector<PairKey> PracticePairs(const std::vector<PairCounts>& weakPairs);
