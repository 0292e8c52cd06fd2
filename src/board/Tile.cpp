/*
 * Keeps a tile's state in step with its window: changes that show on the board also invalidate the
 * tile's rectangle. The invalidation uses the rectangle held at that moment, so its order against
 * changes to the rectangle matters. Selection changes wait for a later paint, while removing and
 * sliding update the window before returning.
 */
#include "board/Tile.h"

#include <new>

#include "faces/TileTopper.h"

namespace {
// A tile without a face needs a cell of this size; a face gets this margin around its own size.
constexpr int32_t kFacelessCell = 40;
constexpr int32_t kFaceMargin = 4;
}  // namespace

Tile* Tile::Clone() const {
  // Copying is disabled, so fields are carried over one by one; a new field needs its own line
  // here. Both face pointers stay borrowed and shared.
  Tile* copy = new (std::nothrow) Tile();
  if (copy == nullptr) return nullptr;
  copy->face_ = face_;
  copy->rect_ = rect_;
  copy->selected_ = selected_;
  copy->removed_ = removed_;
  copy->family_ = family_;
  copy->absentPartner_ = absentPartner_;
  return copy;
}

int Tile::IsPartnerOf(const Tile* other) const {
  if (other == nullptr || face_ == nullptr || other->face_ == nullptr) return 0;
  return face_->HasPartner(other->face_) ? 1 : 0;
}

int Tile::IsSameStyleAs(const Tile* other) const {
  if (other == nullptr || face_ == nullptr || other->face_ == nullptr) return 0;
  return face_->Alike(other->face_) ? 1 : 0;
}

int Tile::MeasureFace(plat::DrawContext* dc, int32_t* width, int32_t* height) {
  if (face_ == nullptr) {
    *width = kFacelessCell;
    *height = kFacelessCell;
    return 0;
  }
  int32_t faceHeight = 0;
  int32_t faceWidth = 0;
  int32_t height2 = 0;
  int32_t width2 = 0;
  int status = face_->Measure(dc, &faceHeight, &faceWidth, &height2, &width2);
  // On failure the caller's width and height stay untouched. On success, a face 30 wide gets a
  // cell 34 wide.
  if (status != 0) return status;
  *width = faceWidth + kFaceMargin;
  *height = faceHeight + kFaceMargin;
  return 0;
}

void Tile::Select(plat::WindowId window) {
  selected_ = 1;
  plat::InvalidateRect(window, &rect_, false);
}

void Tile::Deselect(plat::WindowId window) {
  selected_ = 0;
  plat::InvalidateRect(window, &rect_, false);
}

void Tile::Remove(plat::WindowId window) {
  removed_ = 1;
  // Must precede emptying the rectangle, the only record of the place to erase. Callers needing
  // the gap read the rectangle before removal, as Screen::LeftClick does.
  plat::InvalidateRect(window, &rect_, true);
  rect_.SetEmpty();
  selected_ = 0;
  plat::UpdateWindow(window);
}

void Tile::MoveBy(plat::WindowId window, int32_t dx, int32_t dy) {
  plat::InvalidateRect(window, &rect_, true);
  rect_.Offset(dx, dy);
  plat::InvalidateRect(window, &rect_, false);
  plat::UpdateWindow(window);
}

bool ComesFirstInReadingOrder(const Tile& a, const Tile& b) {
  const plat::Rect ra = a.GetRect();
  const plat::Rect rb = b.GetRect();
  // Strict comparison: cells with equal top and left precede neither way, as sorting requires.
  return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
}
