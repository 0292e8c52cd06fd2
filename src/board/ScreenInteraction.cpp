#include "board/PlayObserver.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "base/Utilities.h"

namespace {
// The nearest-tile searches start from this distance.
constexpr int32_t kFarAway = 31000;
// After the first tile of a pair goes, the player sees the gap for a moment.
constexpr uint32_t kMatchPauseMs = 100;
constexpr uint32_t kHintMs = 1500;
}  // namespace

bool Screen::SpeaksSounds() const { return context_ != nullptr && context_->speakSounds; }

PlayObserver* Screen::Observer() const { return context_ != nullptr ? context_->observer : nullptr; }

Tile* Screen::TileAt(int32_t x, int32_t y) const {
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return nullptr;
    if (tile->Contains(x, y)) return tile;
  }
  return nullptr;
}

Tile* Screen::SelectedTile() const {
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return nullptr;
    if (tile->IsSelected()) return tile;
  }
  return nullptr;
}

int32_t Screen::CountTilesInRow(int32_t /*x*/, int32_t y) const {
  int32_t count = 0;
  for (int32_t i = 0; i < tiles_.Count(); ++i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) break;
    plat::Rect r = tile->GetRect();
    if (r.top <= y && y < r.bottom) ++count;
  }
  return count;
}

int32_t Screen::CountTilesInColumn(int32_t x, int32_t /*y*/) const {
  int32_t count = 0;
  for (int32_t i = 0; i < tiles_.Count(); ++i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) break;
    plat::Rect r = tile->GetRect();
    if (r.left <= x && x < r.right) ++count;
  }
  return count;
}

// The tile nearest the point among the candidates, walking from the last entry to the first: a
// distance above 0 and below the best so far wins, ties keep the tile found first, and a null entry
// ends the walk with none. `distance` answers -1 for a tile that is no candidate.
template <typename Distance>
static Tile* NearestTile(const PtrVector<Tile>& tiles, Distance distance) {
  int32_t best = kFarAway;
  Tile* result = nullptr;
  for (int32_t i = tiles.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles.At(i);
    if (tile == nullptr) return nullptr;
    int32_t d = distance(*tile);
    if (d > 0 && d < best) {
      best = d;
      result = tile;
    }
  }
  return result;
}

Tile* Screen::NearestTileRightOf(int32_t x, int32_t y) const {
  return NearestTile(tiles_, [x, y](const Tile& tile) {
    plat::Rect r = tile.GetRect();
    if (tile.Contains(x, y) || !(r.top <= y && y < r.bottom) || !(x < r.left)) return -1;
    return r.right - x;
  });
}

Tile* Screen::NearestTileBelow(int32_t x, int32_t y) const {
  return NearestTile(tiles_, [x, y](const Tile& tile) {
    plat::Rect r = tile.GetRect();
    if (tile.Contains(x, y) || !(r.left <= x && x < r.right) || !(y < r.top)) return -1;
    return r.top - y;
  });
}

void Screen::CloseGapLeftward(plat::Rect gap) {
  const plat::WindowId window = BoardWindow();
  for (;;) {
    Tile* next = NearestTileRightOf(gap.left, gap.top + 1);
    if (next == nullptr) return;
    const int32_t left = next->GetRect().left;
    next->MoveBy(window, gap.left - left, 0);
    gap.Offset(left - gap.left, 0);
  }
}

void Screen::CloseGapUpward(plat::Rect gap) {
  const plat::WindowId window = BoardWindow();
  if (window == plat::kNoWindow) return;
  for (;;) {
    Tile* next = NearestTileBelow(gap.left + 1, gap.top + 1);
    if (next == nullptr) return;
    const int32_t top = next->GetRect().top;
    next->MoveBy(window, 0, gap.top - top);
    gap.Offset(0, top - gap.top);
  }
}

void Screen::CloseGap(const plat::Rect& gap, int32_t x, int32_t y) {
  if (CountTilesInRow(x, y) > CountTilesInColumn(x, y))
    CloseGapLeftward(gap);
  else
    CloseGapUpward(gap);
}

void Screen::RecordMissed(Tile* tile) {
  // A tile that cannot be recorded for lack of memory is simply not returned later. A decoy has no
  // pair to return.
  if (!tile->IsDecoy() && !missed_.Contains(tile)) missed_.Append(tile);
}

int Screen::LeftClick(int32_t x, int32_t y) {
  Tile* r = TileAt(x, y);
  Tile* s = SelectedTile();
  const plat::WindowId window = BoardWindow();
  lastWrongPick_ = WrongPick{};

  if (SpeaksSounds()) {
    if (r == nullptr) {
      lastClicked_ = nullptr;
      return 0;
    }
    // No sound for a click that will be a mistake or that only deselects. A face that names no
    // sound (a bitmap, a stroke face without one) plays nothing.
    TileTopper* face = r->Face();
    if (face != nullptr && r != s &&
        (s == nullptr || r->IsPartnerOf(s) || r->IsSameStyleAs(s)))
      face->PlaySound();
  }

  if (r == nullptr) {
    lastClicked_ = nullptr;
    return 0;
  }
  if (s == nullptr) {
    r->Select(window);
    lastClicked_ = r;
    return 0;
  }
  if (r == s) {
    r->Deselect(window);
    lastClicked_ = r;
    return 0;
  }
  if (r->IsPartnerOf(s)) {
    if (PlayObserver* observer = Observer()) observer->PairMatched(*s, *r);
    const plat::Rect firstGap = r->GetRect();
    r->Remove(window);
    if (matchSound_ != nullptr) plat::PlaySoundAsync(matchSound_);
    Delay(kMatchPauseMs);
    CloseGap(firstGap, x, y);
    // The first closing may have slid the selected tile, so its gap is taken only now.
    const plat::Rect secondGap = s->GetRect();
    s->Remove(window);
    CloseGap(secondGap, x, y);
    lastClicked_ = r;
    return 0;
  }
  if (r->IsSameStyleAs(s)) {
    s->Deselect(window);
    r->Select(window);
    lastClicked_ = r;
    return 0;
  }
  ++mistakes_;
  if (PlayObserver* observer = Observer()) observer->Mistake(*s, *r);
  lastWrongPick_.selected = s;
  lastWrongPick_.clicked = r;
  lastWrongPick_.listedSelected = !s->IsDecoy() && !missed_.Contains(s);
  lastWrongPick_.listedClicked = !r->IsDecoy() && !missed_.Contains(r);
  RecordMissed(s);
  RecordMissed(r);
  lastClicked_ = r;
  return 0;
}

void Screen::WithdrawWrongPick(const Tile* tile) {
  const WrongPick pick = lastWrongPick_;
  lastWrongPick_ = WrongPick{};
  if (pick.clicked == nullptr || pick.clicked != tile) return;
  if (mistakes_ > 0) --mistakes_;
  if (pick.listedSelected) missed_.RemoveAt(missed_.IndexOf(pick.selected));
  if (pick.listedClicked) missed_.RemoveAt(missed_.IndexOf(pick.clicked));
  if (PlayObserver* observer = Observer()) observer->MistakeWithdrawn(*pick.selected, *pick.clicked);
}

int Screen::RightClick(int32_t x, int32_t y) {
  Tile* r = TileAt(x, y);
  lastWrongPick_ = WrongPick{};
  if (r == nullptr) return 0;
  const plat::WindowId window = BoardWindow();
  if (window == plat::kNoWindow) return kClickNoWindowOrFace;
  RecordMissed(r);
  const plat::Rect rect = r->GetRect();
  TileTopper* own = r->Face();
  if (own == nullptr) return kClickNoWindowOrFace;
  if (PlayObserver* observer = Observer()) observer->HintAsked(*r);

  // A decoy shows the symbol it stands for, which is not on the Screen.
  Tile* partner = FindLivePartner(r);
  r->SetFace(partner != nullptr ? partner->Face() : r->AbsentPartner());
  plat::InvalidateRect(window, &rect, false);
  plat::UpdateWindow(window);
  TileTopper* shown = r->Face();
  if (SpeaksSounds() && shown != nullptr) shown->PlaySound();
  Delay(kHintMs);

  r->SetFace(own);
  plat::InvalidateRect(window, &rect, false);
  plat::UpdateWindow(window);
  return 0;
}

int Screen::DoubleClick(int32_t x, int32_t y) {
  Tile* r = TileAt(x, y);
  if (r == nullptr) return 0;
  const plat::WindowId window = BoardWindow();
  if (window == plat::kNoWindow) return kClickNoWindowOrFace;
  // The first press of a double click arrived as a left click; any other tile takes it as one.
  if (r != lastClicked_) return LeftClick(x, y);
  // That press asked for the strokes, not for a pick: a mistake it made is taken back.
  WithdrawWrongPick(r);

  r->SetSelected(false);
  // Double clicks (and D presses) that came while this face was drawing would each draw it again, one
  // after another, with the game deaf meanwhile: they are dropped, leaving the tile as a double click
  // leaves it.
  if (r->Face() != nullptr && r->Face() == animatedFace_ && plat::IdleCount() == animationEndIdle_) {
    r->Deselect(window);
    return 0;
  }
  {
    std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
    if (!dc) {
      r->Deselect(window);
      return 0;
    }
    if (r->Face() == nullptr) {
      // The selection was cleared, so the tile must be repainted without its marking.
      dc.reset();
      r->Deselect(window);
      return kClickNoWindowOrFace;
    }
    r->DrawAnimated(dc.get());
    animatedFace_ = r->Face();
    animationEndIdle_ = plat::IdleCount();
  }
  plat::InvalidateRect(window, nullptr, false);
  plat::UpdateWindow(window);
  return 0;
}

int Screen::Paint(plat::DrawContext* dc, const plat::Rect* rect) {
  if (dc == nullptr) return kPaintNoContext;
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return kPaintNullEntry;
    if (rect != nullptr && !RectsOverlap(tile->GetRect(), *rect)) continue;
    tile->Draw(dc);
  }
  return 0;
}
