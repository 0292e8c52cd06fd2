#pragma once

#include <vector>

#include "record/LearningRecord.h"
#include "record/ReviewQueue.h"

class TileSet;

// Every pair of the TileSet, in group order, with the player's schedule of it (a new state when the
// record has none). Pairs the record names that the TileSet lacks are left out.
std::vector<PairReview> TileSetReviews(const PlayerRecord& player, const TileSet& tileSet);
