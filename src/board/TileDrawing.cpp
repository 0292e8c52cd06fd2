/*
 * Paints a tile in layers on a drawing context. DrawBody lays down the white ground, the shadow
 * and then the face; Draw adds the selection marking and last the focus frame, while DrawAnimated
 * stops at the body. Later layers cover or invert earlier ones, so their order matters. Both skip
 * a removed tile with status 0 and otherwise return the body's status.
 */
#include "board/Tile.h"
#include "faces/TileTopper.h"

namespace {
constexpr plat::Color kShadowColor = plat::Rgb(129, 129, 129);
constexpr plat::Color kSelectionFrameColor = plat::Rgb(121, 121, 255);
// Exclusive-or with yellow turns the white background blue and black text yellow.
constexpr plat::Color kSelectionFillColor = plat::Rgb(255, 255, 0);
constexpr const char* kFacelessText = "Tile";
}  // namespace

int Tile::DrawBody(plat::DrawContext* dc, bool animated) {
  const int32_t l = rect_.left;
  const int32_t t = rect_.top;
  const int32_t r = rect_.right;
  const int32_t b = rect_.bottom;

  dc->FillRect(rect_, plat::WhiteBrush());

  plat::Pen shadow;
  shadow.color = kShadowColor;
  plat::Pen previous = dc->SelectPen(shadow);
  // For a 40 by 40 tile at 0,0 the pen goes down x = 39 and back along y = 39, then steps in and
  // returns along y = 38 and up x = 38, which makes the shadow two pixels wide.
  dc->MoveTo(r - 1, t);
  dc->LineTo(r - 1, b - 1);
  dc->LineTo(l, b - 1);
  dc->LineTo(l + 1, b - 2);
  dc->LineTo(r - 2, b - 2);
  dc->LineTo(r - 2, t);
  dc->SelectPen(previous);

  if (face_ == nullptr) {
    plat::Rect area = rect_;
    int drawn = dc->DrawText(kFacelessText, -1, &area,
                             plat::kTextSingleLine | plat::kTextVCenter | plat::kTextCenter);
    // A zero from DrawText becomes status 1, because 0 means success to the callers.
    return drawn == 0 ? 1 : 0;
  }
  plat::Rect area = rect_;
  area.Inflate(-1, -1);
  // A face never draws outside its tile, whatever its strokes say.
  plat::ClipTo clip(dc, area);
  return animated ? face_->DrawAnimated(dc, area) : face_->Draw(dc, area);
}

int Tile::Draw(plat::DrawContext* dc) {
  if (removed_) return 0;
  int status = DrawBody(dc, false);
  if (selected_) {
    const int32_t l = rect_.left;
    const int32_t t = rect_.top;
    const int32_t r = rect_.right;
    const int32_t b = rect_.bottom;
    plat::Pen frame;
    frame.color = kSelectionFrameColor;
    plat::Pen previousPen = dc->SelectPen(frame);
    dc->MoveTo(r - 1, t);
    dc->LineTo(l, t);
    dc->LineTo(l, b - 1);
    dc->SelectPen(previousPen);

    plat::Brush fill;
    fill.color = kSelectionFillColor;
    plat::Brush previousBrush = dc->SelectBrush(fill);
    // Inverts the pixels DrawBody has just painted, so it must run once per drawing: a second pass
    // would bring the unmarked colours back.
    dc->PatInvert(l + 1, t + 1, r - l - 2, b - t - 2);
    dc->SelectBrush(previousBrush);
  }
  // Comes after the inversion, which would turn the frame's 224, 96, 32 into 31, 159, 32.
  if (focused_) DrawFocusFrame(dc);
  return status;
}

namespace {
// A frame `w` pixels wide just inside the tile's selection line and shadow.
void DrawInnerFrame(plat::DrawContext* dc, const plat::Rect& rect, plat::Color color, int32_t w) {
  const plat::Rect inner{rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2};
  // A 40 by 40 tile leaves an inner area 37 pixels wide. With w = 4, a tile under 11 pixels either
  // way gets no frame, as opposite strips would overlap.
  if (inner.Width() < 2 * w || inner.Height() < 2 * w) return;
  plat::Brush brush;
  brush.color = color;
  dc->FillRect({inner.left, inner.top, inner.right, inner.top + w}, brush);
  dc->FillRect({inner.left, inner.bottom - w, inner.right, inner.bottom}, brush);
  dc->FillRect({inner.left, inner.top + w, inner.left + w, inner.bottom - w}, brush);
  dc->FillRect({inner.right - w, inner.top + w, inner.right, inner.bottom - w}, brush);
}
}  // namespace

// Changes no state of the tile, so the frame lasts only until the next drawing fills the tile
// white again.
void Tile::DrawMistakeFrame(plat::DrawContext* dc) const {
  if (!removed_) DrawInnerFrame(dc, rect_, kMistakeFrameColor, kMistakeFrameWidth);
}

// Inside the selection line (top and left) and the shadow (right and bottom), over the face's edge.
void Tile::DrawFocusFrame(plat::DrawContext* dc) const {
  const plat::Rect inner{rect_.left + 1, rect_.top + 1, rect_.right - 2, rect_.bottom - 2};
  if (inner.Width() < 2 * kFocusFrameWidth || inner.Height() < 2 * kFocusFrameWidth) return;
  plat::Brush brush;
  brush.color = kFocusFrameColor;
  const int32_t w = kFocusFrameWidth;
  dc->FillRect({inner.left, inner.top, inner.right, inner.top + w}, brush);
  dc->FillRect({inner.left, inner.bottom - w, inner.right, inner.bottom}, brush);
  dc->FillRect({inner.left, inner.top + w, inner.left + w, inner.bottom - w}, brush);
  dc->FillRect({inner.right - w, inner.top + w, inner.right, inner.bottom - w}, brush);
}

int Tile::DrawAnimated(plat::DrawContext* dc) {
  if (removed_) return 0;
  return DrawBody(dc, true);
}
