#pragma once

// Whole Games on a board window: pairs of sized faces dealt as the TileSet deals them, and
// helpers that play a Screen through the window's message path.

#include <memory>
#include <vector>

#include "board/BoardTestSupport.h"

namespace gametest {

// The program's generator, to predict shuffles.
class ReferenceRandom {
 public:
  explicit ReferenceRandom(uint32_t seed) : state_(seed) {}
  int32_t Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// Faces for `pairs` rows, each row a partner pair; faces of different rows are never alike.
class Faces {
 public:
  explicit Faces(int pairs, int32_t width = 80, int32_t height = 40) {
    for (int i = 0; i < pairs; ++i) {
      faces.push_back(std::make_unique<boardtest::SizedFace>(width, height, 2 * i));
      faces.push_back(std::make_unique<boardtest::SizedFace>(width, height, 2 * i + 1));
      boardtest::Pair(faces[2 * i].get(), faces[2 * i + 1].get());
    }
  }
  // Appends one unit per row to the Game's tiles, side 1 first as the TileSet does.
  void DealInto(Game& game) const {
    for (size_t i = 0; i + 1 < faces.size(); i += 2) {
      game.tiles.Append(boardtest::NewTile(faces[i + 1].get()));
      game.tiles.Append(boardtest::NewTile(faces[i].get()));
    }
  }
  std::vector<std::unique_ptr<boardtest::SizedFace>> faces;
};

// The first tile in play that is no decoy.
inline Tile* FirstLiveTile(const Screen* screen) {
  for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
    Tile* tile = screen->Tiles().At(i);
    if (!tile->IsRemoved() && !tile->IsDecoy()) return tile;
  }
  return nullptr;
}

// The Screen's decoys in play, in list order.
inline std::vector<Tile*> LiveDecoys(const Screen* screen) {
  std::vector<Tile*> decoys;
  for (int32_t i = 0; screen != nullptr && i < screen->Tiles().Count(); ++i) {
    Tile* tile = screen->Tiles().At(i);
    if (!tile->IsRemoved() && tile->IsDecoy()) decoys.push_back(tile);
  }
  return decoys;
}

// Matches every pair of the current Screen by clicking, the last click solving it (decoys stay).
inline void SolveCurrentScreen(Game& game, const boardtest::BoardWindow& window) {
  Screen* screen = game.CurrentScreen();
  ASSERT_NE(screen, nullptr);
  while (Tile* tile = FirstLiveTile(screen)) {
    Tile* partner = screen->FindLivePartner(tile);
    ASSERT_NE(partner, nullptr);
    window.ClickAt(tile);
    window.ClickAt(partner);
    if (game.CurrentScreen() != screen) return;
  }
}

}  // namespace gametest
