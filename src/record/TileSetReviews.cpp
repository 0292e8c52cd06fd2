#include "record/TileSetReviews.h"

#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

ReviewState StateOfSchedule(const PairSchedule& schedule) {
  ReviewState state;
  if (schedule.IsNew()) return state;
  state.stability = schedule.stability;
  state.difficulty = schedule.difficulty;
  state.lastReview = schedule.lastReview;
  state.due = schedule.due;
  state.reps = schedule.reps;
  state.lapses = schedule.lapses;
  state.lastForgotten = schedule.lastForgotten != 0 && schedule.lastForgotten >= schedule.lastReview;
  return state;
}

std::vector<PairReview> TileSetReviews(const PlayerRecord& player, const TileSet& tileSet) {
  std::vector<PairReview> reviews;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row) {
      const PairKey pair{g, row};
      const PairCounts* counts = player.Find(pair);
      reviews.push_back(PairReview{pair, counts != nullptr ? StateOfSchedule(counts->schedule) : ReviewState{}});
    }
  }
  return reviews;
}
