/*
 * Joins the TileSet's rows with the player's record into the list that the review queue works on,
 * walking the TileSet so that its order, not the record's, decides.
 */
#include "record/TileSetReviews.h"

#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

std::vector<PairReview> TileSetReviews(const PlayerRecord& player, const TileSet& tileSet) {
  std::vector<PairReview> reviews;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    // A missing group is skipped but keeps its number, so later pairs still match the record.
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row) {
      const PairKey pair{g, row};
      const PairCounts* counts = player.Find(pair);
      reviews.push_back(PairReview{pair, counts != nullptr ? counts->schedule : ReviewState{}});
    }
  }
  return reviews;
}
