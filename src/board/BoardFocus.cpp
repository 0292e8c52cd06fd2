/*
 * Keeps the keyboard focus on one tile and moves it by the geometry of the tiles' rectangles. The
 * searches offer tiles to a Best, which keeps the lowest key and settles ties by reading order.
 * The focus changes only through FocusOn, which records the tile with its rectangle and requests
 * the repaints. Because the rectangle is kept, Follow can find the focus again after tiles were
 * removed or laid out anew.
 */
#include "board/BoardFocus.h"

#include "board/Screen.h"
#include "board/Tile.h"

namespace {

// The 64-bit fields make SquaredDistance multiply in 64 bits.
struct Centre {
  int64_t x;
  int64_t y;
};

Centre CentreOf(const plat::Rect& r) { return Centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

int64_t SquaredDistance(const Centre& a, const Centre& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Only tiles on the board can take the focus: not removed and laid out.
bool CanTakeFocus(const Tile* tile) {
  return tile != nullptr && !tile->IsRemoved() && !tile->GetRect().IsEmpty();
}

// Keeps the candidate with the smaller key; an equal key goes to the first in reading order.
struct Best {
  Tile* tile = nullptr;
  int64_t key = 0;

  void Offer(Tile* candidate, int64_t candidateKey) {
    if (tile == nullptr || candidateKey < key ||
        (candidateKey == key && ComesFirstInReadingOrder(*candidate, *tile))) {
      tile = candidate;
      key = candidateKey;
    }
  }
};

// Whether the centre `to` lies in the direction from `from`.
bool LiesTowards(BoardFocus::Direction direction, const Centre& from, const Centre& to) {
  switch (direction) {
    case BoardFocus::Direction::kLeft:
      return to.x < from.x;
    case BoardFocus::Direction::kRight:
      return to.x > from.x;
    case BoardFocus::Direction::kUp:
      return to.y < from.y;
    case BoardFocus::Direction::kDown:
      return to.y > from.y;
  }
  return false;
}

// Whether the tile's band (its row for Left and Right, its column for Up and Down) holds the centre.
bool SharesLine(BoardFocus::Direction direction, const plat::Rect& r, const Centre& from) {
  // The band is half-open, so a centre on the border of two rows belongs to the lower one only.
  const bool horizontal =
      direction == BoardFocus::Direction::kLeft || direction == BoardFocus::Direction::kRight;
  return horizontal ? (r.top <= from.y && from.y < r.bottom) : (r.left <= from.x && from.x < r.right);
}

}  // namespace

// A focused tile that was removed gives false until Follow picks another; x and y are then left
// unchanged.
bool BoardFocus::FocusPoint(int32_t* x, int32_t* y) const {
  if (!CanTakeFocus(tile_)) return false;
  const Centre c = CentreOf(tile_->GetRect());
  *x = static_cast<int32_t>(c.x);
  *y = static_cast<int32_t>(c.y);
  return true;
}

Tile* BoardFocus::TopLeftTile(const Screen& screen) {
  Best best;
  ForEachLiveTile(screen.Tiles(), [&best](Tile* tile) {
    // With the same key for each tile, the tie rule alone decides.
    if (CanTakeFocus(tile)) best.Offer(tile, 0);
  });
  return best.tile;
}

Tile* BoardFocus::NextTile(const Screen& screen, const Tile& from, Direction direction) {
  const Centre origin = CentreOf(from.GetRect());
  // One pass keeps two winners, and a tile in line beats a nearer one off it. With cells of 40 by
  // 40, a tile three cells to the right (14400) wins over the diagonal neighbour (3200).
  Best inLine;
  Best anywhere;
  const PtrVector<Tile>& tiles = screen.Tiles();
  for (int32_t i = 0; i < tiles.Count(); ++i) {
    Tile* tile = tiles.At(i);
    if (!CanTakeFocus(tile) || tile == &from) continue;
    const Centre c = CentreOf(tile->GetRect());
    if (!LiesTowards(direction, origin, c)) continue;
    const int64_t distance = SquaredDistance(origin, c);
    if (SharesLine(direction, tile->GetRect(), origin)) inLine.Offer(tile, distance);
    anywhere.Offer(tile, distance);
  }
  return inLine.tile != nullptr ? inLine.tile : anywhere.tile;
}

Tile* BoardFocus::TileNearest(const Screen& screen, const plat::Rect& place) {
  const Centre target = CentreOf(place);
  Best best;
  const PtrVector<Tile>& tiles = screen.Tiles();
  for (int32_t i = 0; i < tiles.Count(); ++i) {
    Tile* tile = tiles.At(i);
    if (!CanTakeFocus(tile)) continue;
    // A tile standing at the place has distance 0 from it by its own containment.
    const bool atPlace = tile->Contains(static_cast<int32_t>(target.x), static_cast<int32_t>(target.y));
    // Squared distances are never negative, so -1 puts the tile standing at the place ahead of the
    // others.
    best.Offer(tile, atPlace ? -1 : SquaredDistance(target, CentreOf(tile->GetRect())));
  }
  return best.tile;
}

void BoardFocus::Show(plat::WindowId window) {
  if (shown_) return;
  // Set before FocusOn, which reads it to decide whether the tile gets its frame.
  shown_ = true;
  FocusOn(tile_, window);
}

void BoardFocus::MoveHome(const Screen* screen, plat::WindowId window) {
  if (screen != nullptr) FocusOn(TopLeftTile(*screen), window);
}

void BoardFocus::Move(const Screen* screen, Direction direction, plat::WindowId window) {
  // Follow replaces a focus that this Screen does not hold. For a null Screen it clears tile_, so
  // the return below also guards the dereference of screen.
  Follow(screen, window);
  if (tile_ == nullptr) return;
  Tile* next = NextTile(*screen, *tile_, direction);
  if (next != nullptr) FocusOn(next, window);
}

void BoardFocus::Follow(const Screen* screen, plat::WindowId window) {
  if (screen == nullptr) {
    FocusOn(nullptr, window);
  } else if (tile_ == nullptr || !screen->Tiles().Contains(tile_)) {
    FocusOn(TopLeftTile(*screen), window);
  } else {
    // Searches from the remembered place, not from tile_, which may have been removed or moved
    // since.
    FocusOn(TileNearest(*screen, place_), window);
  }
}

// The previous tile is still read here when the focus changes, so it must be alive at the call.
void BoardFocus::FocusOn(Tile* tile, plat::WindowId window) {
  Tile* old = tile_;
  tile_ = tile;
  // Recorded even when the tile stays the same, since a new layout may have moved it.
  place_ = tile != nullptr ? tile->GetRect() : plat::Rect{};
  // The same tile still goes on when its flag disagrees with shown_, as on the first Show.
  if (old == tile && (tile == nullptr || tile->IsFocused() == shown_)) return;
  if (old != nullptr && old->IsFocused()) {
    old->SetFocused(false);
    const plat::Rect r = old->GetRect();
    if (window != plat::kNoWindow && !old->IsRemoved()) plat::InvalidateRect(window, &r, false);
  }
  if (tile != nullptr && shown_) {
    tile->SetFocused(true);
    if (window != plat::kNoWindow) plat::InvalidateRect(window, &place_, false);
  }
}
