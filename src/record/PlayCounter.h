#pragma once

#include <unordered_map>

#include "board/PlayObserver.h"
#include "record/LearningRecord.h"

class TileSet;
class TileTopper;

// Counts a Game's play into a player's record: every Tile's face is looked up as the pair (group and
// row) of the TileSet it comes from. Tiles whose face belongs to no row are not counted.
class PlayCounter final : public PlayObserver {
 public:
  PlayCounter() = default;
  // Counts from now on into `player` (not owned) for Tiles of `tileSet`; null for either stops counting.
  void Reset(const TileSet* tileSet, PlayerRecord* player);
  bool PairOf(const Tile& tile, PairKey* out) const;

  void ScreenShown(const Screen& screen) override;
  void PairMatched(const Tile& selected, const Tile& clicked) override;
  void Mistake(const Tile& selected, const Tile& clicked) override;
  // Takes back what Mistake counted for the same two Tiles.
  void MistakeWithdrawn(const Tile& selected, const Tile& clicked) override;
  void HintAsked(const Tile& tile) override;

 private:
  std::unordered_map<const TileTopper*, PairKey> pairs_;
  PlayerRecord* player_ = nullptr;
};
