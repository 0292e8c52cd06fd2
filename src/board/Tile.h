#pragma once

#include <cstdint>
#include <type_traits>

#include "base/PtrVector.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

class TileTopper;

// The keyboard focus frame: two pixels wide just inside the tile's border, in a colour that differs in
// every channel from the tile's white, black, grey and selection colours and from the board's green.
constexpr plat::Color kFocusFrameColor = plat::Rgb(224, 96, 32);
constexpr int32_t kFocusFrameWidth = 2;
// The frame a tile of a wrong pick shows for a moment.
constexpr plat::Color kMistakeFrameColor = plat::Rgb(220, 0, 0);
constexpr int32_t kMistakeFrameWidth = 4;

// One clickable tile showing a face that it borrows from the TileSet. Fields stand in their
// record order; a removed tile keeps its place in every list but is no longer drawn, hit or counted.
class Tile {
 public:
  Tile() = default;
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;
  virtual ~Tile() = default;

  void SetFace(TileTopper* face) { face_ = face; }
  TileTopper* Face() const { return face_; }
  void SetRect(const plat::Rect& rect) { rect_ = rect; }
  plat::Rect GetRect() const { return rect_; }

  bool IsSelected() const { return selected_ != 0; }
  bool IsRemoved() const { return removed_ != 0; }
  // Used when missed pairs are dealt again: copies come back live.
  void SetRemoved(bool removed) { removed_ = removed ? 1 : 0; }
  void SetSelected(bool selected) { selected_ = selected ? 1 : 0; }
  // The family the tile's pair belongs to (1 and up; 0 for none): the Game deals the pairs of one family
  // onto one Screen. Copies keep it.
  int32_t Family() const { return family_; }
  void SetFamily(int32_t family) { family_ = family; }
  // Set while the keyboard focus is shown on this tile (BoardFocus); copies never take it.
  bool IsFocused() const { return focused_ != 0; }
  void SetFocused(bool focused) { focused_ = focused ? 1 : 0; }
  // A decoy shows an answer whose symbol (`absent`, borrowed) is not dealt on its Screen: it has no
  // partner there, picking it with a symbol is a wrong pick, and a Screen is solved without it.
  void MakeDecoy(TileTopper* absent) { absentPartner_ = absent; }
  bool IsDecoy() const { return absentPartner_ != nullptr; }
  // The symbol a decoy stands for, which its hint shows; null for a tile that is no decoy.
  TileTopper* AbsentPartner() const { return absentPartner_; }

  // A new Tile with the same face, rectangle and flags; null when memory runs out.
  Tile* Clone() const;
  // 0 when other is null or either tile has no face, else whether this face lists the other's face.
  int IsPartnerOf(const Tile* other) const;
  // 0 when either tile has no face, else this face's Alike of the other's face.
  int IsSameStyleAs(const Tile* other) const;

  // The cell this tile needs: 0 with *width, *height set; a face's non-zero Measure status unchanged.
  int MeasureFace(plat::DrawContext* dc, int32_t* width, int32_t* height);

  bool Contains(int32_t x, int32_t y) const { return rect_.Contains(x, y); }
  // Selection changes repaint the tile without erasing.
  void Select(plat::WindowId window);
  void Deselect(plat::WindowId window);
  // Marks the tile removed, erases its place and repaints at once.
  void Remove(plat::WindowId window);
  // Slides the tile, erasing its old place and painting the new one at once.
  void MoveBy(plat::WindowId window, int32_t dx, int32_t dy);

  // The normal drawing with the selection marking and the focus frame; returns the face's drawing
  // status.
  int Draw(plat::DrawContext* dc);
  // Draws the mistake frame over the tile as it stands (inside its edge); nothing for a removed tile.
  void DrawMistakeFrame(plat::DrawContext* dc) const;
  // The same drawing without the selection marking, using the face's animated drawing.
  virtual int DrawAnimated(plat::DrawContext* dc);

 private:
  // Background, shadow frame and face; the shared part of both drawings.
  int DrawBody(plat::DrawContext* dc, bool animated);
  void DrawFocusFrame(plat::DrawContext* dc) const;

  TileTopper* face_ = nullptr;
  plat::Rect rect_;
  uint8_t selected_ = 0;
  uint8_t removed_ = 0;
  uint8_t focused_ = 0;
  int32_t family_ = 0;
  TileTopper* absentPartner_ = nullptr;
};

// Whether a's cell comes before b's reading the board: the upper row first, then from the left.
bool ComesFirstInReadingOrder(const Tile& a, const Tile& b);

// Calls `visit(tile)` for every tile of the list, in order, that is there and not removed. A visit
// that returns bool stops the walk by returning false; the walk then returns false, else true.
template <typename TileT, typename Visit>
bool ForEachLiveTile(const PtrVector<TileT>& tiles, Visit visit) {
  for (int32_t i = 0; i < tiles.Count(); ++i) {
    TileT* tile = tiles.At(i);
    if (tile == nullptr || tile->IsRemoved()) continue;
    if constexpr (std::is_same_v<decltype(visit(tile)), bool>) {
      if (!visit(tile)) return false;
    } else {
      visit(tile);
    }
  }
  return true;
}
