#include "record/PlayCounter.h"

#include <algorithm>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

void PlayCounter::Reset(const TileSet* tileSet, PlayerRecord* player) {
  pairs_.clear();
  player_ = tileSet != nullptr ? player : nullptr;
  if (player_ == nullptr) return;
  for (int32_t g = 0; g < tileSet->GroupCount(); ++g) {
    const MatchGroup* group = tileSet->GroupAt(g);
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row)
      for (int32_t side = 0; side < group->SideCount(); ++side)
        if (const TileTopper* face = group->FaceOfRow(row, side)) pairs_.emplace(face, PairKey{g, row});
  }
}

bool PlayCounter::PairOf(const Tile& tile, PairKey* out) const {
  auto found = pairs_.find(tile.Face());
  if (found == pairs_.end()) return false;
  *out = found->second;
  return true;
}

void PlayCounter::ScreenShown(const Screen& screen) {
  if (player_ == nullptr) return;
  // Both Tiles of a pair stand on the same Screen, and a pair dealt twice on it still counts once.
  std::vector<PairKey> seen;
  const PtrVector<Tile>& tiles = screen.Tiles();
  for (int32_t i = 0; i < tiles.Count(); ++i) {
    PairKey key;
    if (tiles.At(i) == nullptr || !PairOf(*tiles.At(i), &key)) continue;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    CountOne(&player_->For(key).shown);
  }
}

void PlayCounter::PairMatched(const Tile& selected, const Tile& /*clicked*/) {
  PairKey key;
  // The selected Tile names the pair, as for a mistake; partners of two rows with the same face
  // count for the selected one's row.
  if (player_ != nullptr && PairOf(selected, &key)) CountOne(&player_->For(key).matched);
}

void PlayCounter::Mistake(const Tile& selected, const Tile& clicked) {
  PairKey key;
  if (player_ == nullptr || !PairOf(selected, &key)) return;
  PairCounts& counts = player_->For(key);
  CountOne(&counts.missed);
  PairKey other;
  if (PairOf(clicked, &other)) counts.AddConfusion(other);
}

void PlayCounter::MistakeWithdrawn(const Tile& selected, const Tile& clicked) {
  PairKey key;
  if (player_ == nullptr || !PairOf(selected, &key)) return;
  PairCounts& counts = player_->For(key);
  if (counts.missed > 0) --counts.missed;
  PairKey other;
  if (!PairOf(clicked, &other)) return;
  for (auto it = counts.confusedWith.begin(); it != counts.confusedWith.end(); ++it) {
    if (!(it->pair == other)) continue;
    if (--it->count <= 0) counts.confusedWith.erase(it);
    return;
  }
}

void PlayCounter::HintAsked(const Tile& tile) {
  PairKey key;
  if (player_ != nullptr && PairOf(tile, &key)) CountOne(&player_->For(key).hinted);
}
