/*
 * Draws through an inner context and reports which widget area each operation changed. Every
 * drawing method forwards to the inner context first, then works out a box around the result and
 * passes it to Show, which clips it to the bounds and calls the callback. The boxes may be larger
 * than what was drawn, but one that is too small would leave stale pixels on the screen.
 */
#include "platform/QtWidgetLiveContext.h"

#include <algorithm>

#include "platform/Window.h"

namespace plat::detail {

namespace {

// Right and bottom are exclusive: left 2, right 10 gives a width of 8.
QRect FromRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

QtWidgetLiveContext::QtWidgetLiveContext(std::unique_ptr<DrawContext> inner, QRect bounds,
                                         std::function<void(const QRect&)> show)
    : inner_(std::move(inner)), bounds_(bounds), show_(std::move(show)) {}

QtWidgetLiveContext::~QtWidgetLiveContext() {
  // The inner context goes first, so its drawing has ended before the collected areas are shown.
  inner_.reset();
  ShowDrawing();
}

void QtWidgetLiveContext::Show(const QRect& area) {
  const QRect visible = area.normalized().intersected(bounds_);
  if (!visible.isEmpty() && show_) show_(visible);
}

void QtWidgetLiveContext::FillRect(const Rect& rect, const Brush& brush) {
  inner_->FillRect(rect, brush);
  Show(FromRect(rect));
}

void QtWidgetLiveContext::LineTo(int32_t x, int32_t y) {
  // Read before drawing, since LineTo moves the current position to the end point.
  const Point from = inner_->CurrentPosition();
  inner_->LineTo(x, y);
  const int left = std::min(from.x, x), right = std::max(from.x, x);
  const int top = std::min(from.y, y), bottom = std::max(from.y, y);
  // Wide pens reach beyond the line's own box.
  QRect area(left, top, right - left + 1, bottom - top + 1);
  // Half the pen plus 3 spare pixels: a pen of width 5 widens the box by 5 on each side.
  const int margin = penWidth_ / 2 + 3;
  Show(area.adjusted(-margin, -margin, margin, margin));
}

void QtWidgetLiveContext::SetPixel(int32_t x, int32_t y, Color color) {
  inner_->SetPixel(x, y, color);
  Show(QRect(x, y, 1, 1));
}

void QtWidgetLiveContext::FillPolygon(const Point* points, int count, const Brush& brush) {
  inner_->FillPolygon(points, count, brush);
  // Without points there is no box to report.
  if (points == nullptr || count <= 0) return;
  int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, points[i].x);
    right = std::max(right, points[i].x);
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  // Both extreme points count, hence the 1: x from 2 to 10 covers 9 pixels.
  Show(QRect(left, top, right - left + 1, bottom - top + 1));
}

void QtWidgetLiveContext::PatInvert(int32_t x, int32_t y, int32_t width, int32_t height) {
  inner_->PatInvert(x, y, width, height);
  Show(QRect(x, y, width, height));
}

void QtWidgetLiveContext::InvertRect(const Rect& rect) {
  inner_->InvertRect(rect);
  Show(FromRect(rect));
}

int QtWidgetLiveContext::DrawText(const char* text, int length, Rect* rect, uint32_t format) {
  const int height = inner_->DrawText(text, length, rect, format);
  // A call with kTextCalcRect only measures, so it reports no area.
  if (rect != nullptr && !(format & kTextCalcRect)) {
    // Text that is not clipped may spill out of its rectangle.
    Show((format & kTextNoClip) ? bounds_ : FromRect(*rect));
  }
  return height;
}

bool QtWidgetLiveContext::DrawMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height,
                                         const uint8_t* rows, int32_t stride, Color color0, Color color1) {
  const bool drawn = inner_->DrawMonoBitmap(x, y, width, height, rows, stride, color0, color1);
  if (drawn) Show(QRect(x, y, width, height));
  return drawn;
}

Rect QtWidgetLiveContext::SmoothPolyline(const PointF* points, int count, Color color, double width) {
  const Rect touched = inner_->SmoothPolyline(points, count, color, width);
  Show(FromRect(touched));
  return touched;
}

}  // namespace plat::detail
