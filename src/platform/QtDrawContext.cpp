/*
 * Draws lines, polygons, one-bit bitmaps and rectangle fills on a QImage, taking logical
 * coordinates and scaling them to device pixels. An operation first announces the pixels it may
 * reach through Prepare, then writes either straight into the image or through a QPainter made on
 * demand, and records what it changed in touched_, which the destructor hands to flush_ in one
 * call. The clip is kept as a region for the painter, as a rectangle list for direct writes and as
 * logical bounds for ClipBox. These must change together, and the painter must end when they do,
 * because it takes its clip only when made.
 */
#include "platform/QtDrawContext.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Internal.h"

namespace plat::detail {

namespace {

// qRgb sets the alpha byte to 0xFF, so converted colours are opaque in the formats with alpha as
// well.
QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
Color FromQRgb(QRgb p) { return Rgb(qRed(p), qGreen(p), qBlue(p)); }

// The formats whose rows can be written as QRgb words. Opaque pixels look the same premultiplied
// or not, so the three need no separate treatment; other formats go through setPixel and pixel.
bool Is32Bit(const QImage& image) {
  const QImage::Format f = image.format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Left/top inside, right/bottom outside, normalised so that a reversed rectangle covers the same pixels.
QRect ToQRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // From 10 to 4 becomes 4 to 10, which covers pixels 4 to 9.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

// delta * i / steps rounded to the nearest integer, halves towards zero. The product can need 65
// bits, as coordinates are 32-bit.
int64_t RoundedStep(int64_t delta, int64_t i, int64_t steps) {
  // Works on the magnitude and restores the sign at the end, so a line and its mirror image round
  // alike. `steps` must be above 0.
  const uint64_t magnitude = static_cast<uint64_t>(delta < 0 ? -delta : delta);
#ifdef __SIZEOF_INT128__
  using Wide = unsigned __int128;
  // Doubling both sides keeps the half exact: for delta 5, i 1, steps 10 the value 0.5 gives (10 +
  // 9) / 20 = 0, while delta 6 gives (12 + 9) / 20 = 1.
  const Wide twice = static_cast<Wide>(magnitude) * static_cast<Wide>(i) * 2;
  const int64_t value =
      static_cast<int64_t>((twice + static_cast<Wide>(steps - 1)) / (static_cast<Wide>(steps) * 2));
#else
  const long double twice = static_cast<long double>(magnitude) * static_cast<long double>(i) * 2;
  const int64_t value = static_cast<int64_t>(std::floor((twice + (steps - 1)) / (2.0L * steps)));
#endif
  return delta < 0 ? -value : value;
}

}  // namespace

// `owned` is set when the context is to keep the image alive itself; otherwise the image must
// outlive the context, whose destructor still uses it. A scale of 0 or less counts as 1. A null
// image leaves the sizes empty, and the drawing methods return early.
QtDrawContext::QtDrawContext(QImage* image, const QRegion& clip, std::function<void(const QRect&)> flush,
                             std::unique_ptr<QImage> owned, Resolution resolution,
                             std::function<void(const QRect&)> prepare)
    : owned_(std::move(owned)),
      image_(image),
      scale_(resolution.scale > 0 ? resolution.scale : 1.0),
      smoothPen_(resolution.smoothPen),
      flush_(std::move(flush)),
      prepare_(std::move(prepare)) {
  const QRect whole = image_ != nullptr ? image_->rect() : QRect();
  logicalSize_ = LogicalSize(whole.size(), scale_);
  const QRect logicalWhole(QPoint(0, 0), logicalSize_);
  const QRegion logicalClip = clip.isEmpty() ? QRegion(logicalWhole) : clip.intersected(logicalWhole);
  logicalClipBounds_ = logicalClip.boundingRect();
  if (scale_ == 1.0) {
    clip_ = clip.isEmpty() ? QRegion(whole) : clip.intersected(whole);
  } else if (clip.isEmpty()) {
    clip_ = QRegion(whole);
  } else {
    // Each rectangle is scaled by its edges, so neighbours that share a logical edge also share
    // the device edge: at 1.5, edge 3 becomes 5 for both, with neither gap nor overlap.
    for (const QRect& r : logicalClip) clip_ += DevRect(r);
    clip_ &= QRegion(whole);
  }
  for (const QRect& r : clip_) clipRects_.push_back(r);
  clipBounds_ = clip_.boundingRect();
}

// The painter has to finish before flush_ lets the owner use the pixels. A context that changed
// nothing does not call it.
QtDrawContext::~QtDrawContext() {
  EndPainter();
  if (flush_ && !touched_.isEmpty()) flush_(touched_);
}

// Cuts the area to the clip's bounds, so the owner is not asked for pixels that no write can
// reach.
void QtDrawContext::Prepare(const QRect& device) const {
  if (!prepare_) return;
  const QRect reach = device.intersected(clipBounds_);
  if (!reach.isEmpty()) prepare_(reach);
}

// Not cut to the clip, because GetPixel may read outside it.
void QtDrawContext::PrepareRead(const QRect& device) const {
  if (prepare_ && !device.isEmpty()) prepare_(device);
}

// Made on first need and then reused, so contexts that only fill rectangles or draw thin lines
// never pay for one. Each caller sets the pen and brush it needs.
QPainter& QtDrawContext::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(image_);
    // Crisp edges are the standing state of the shared painter. The smooth operations switch
    // antialiasing on and must switch it off again, or later shapes would blur.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A clip of the whole image clips nothing, and setting it costs more than a short line.
    if (clip_.rectCount() != 1 || clip_.boundingRect() != image_->rect()) painter_->setClipRegion(clip_);
    // The clip above is in device pixels; drawing is in logical ones.
    if (scale_ != 1.0) painter_->setTransform(QTransform::fromScale(scale_, scale_));
  }
  return *painter_;
}

void QtDrawContext::EndPainter() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

// touched_ is a single bounding box: marks in two opposite corners make the whole area between
// them count as changed.
void QtDrawContext::Touch(const QRect& logical) { touched_ |= DevRect(logical).intersected(clipBounds_); }

int QtDrawContext::Dev(int64_t v) const { return DeviceEdge(v, scale_); }

QRect QtDrawContext::DevRect(const QRect& logical) const { return DeviceRect(logical, scale_); }

bool QtDrawContext::InLogical(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && x < logicalSize_.width() && y < logicalSize_.height();
}

// PutPixel does not call Prepare, so it is done here; the fill used at other scales does it
// itself.
void QtDrawContext::PutLogicalPixel(int32_t x, int32_t y, Color color) {
  if (scale_ == 1.0) {
    Prepare(QRect(x, y, 1, 1));
    PutPixel(x, y, color);
    return;
  }
  FillWithOp(DevRect(QRect(x, y, 1, 1)), color, QPainter::CompositionMode_Source);
}

bool QtDrawContext::InClip(int32_t x, int32_t y) const {
  for (const QRect& r : clipRects_)
    if (r.contains(x, y)) return true;
  return false;
}

// Takes device coordinates and expects Prepare to have been called. The caller must keep the point
// on the image: the clip test alone is not enough, since PushClip stands in for an empty clip with
// a rectangle off the image.
void QtDrawContext::PutPixel(int32_t x, int32_t y, Color color) {
  if (!InClip(x, y)) return;
  if (Is32Bit(*image_))
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = ToQRgb(color);
  else
    image_->setPixel(x, y, ToQRgb(color));
  touched_ |= QRect(x, y, 1, 1);
}

// Returns the previous pen so that the caller can put it back; the other selectors do the same.
Pen QtDrawContext::SelectPen(const Pen& pen) {
  const Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush QtDrawContext::SelectBrush(const Brush& brush) {
  const Brush old = brush_;
  brush_ = brush;
  return old;
}

FontSpec QtDrawContext::SelectFont(const FontSpec& font) {
  const FontSpec old = fontSpec_;
  fontSpec_ = font;
  // Only marks the font as outdated. Font() resolves it at the next use, so selecting fonts that
  // are never used costs no lookup.
  fontResolved_ = false;
  return old;
}

const QFont& QtDrawContext::Font() {
  if (!fontResolved_) {
    font_ = ResolveFont(fontSpec_);
    fontResolved_ = true;
  }
  return font_;
}

Color QtDrawContext::SetTextColor(Color color) {
  // The parameter is a copy, so after the swap it holds the old colour to return.
  std::swap(textColor_, color);
  return color;
}

Color QtDrawContext::SetBackgroundColor(Color color) {
  std::swap(backColor_, color);
  return color;
}

bool QtDrawContext::SetBackgroundOpaque(bool opaque) {
  std::swap(opaque_, opaque);
  return opaque;
}

// Rectangle operations work on the pixels directly, so that they are exact and keep the image's
// alpha byte intact whatever the combination. An open painter may stay open meanwhile: the raster
// engine draws straight into the image's memory and keeps no copy of it.
void QtDrawContext::FillWithOp(const QRect& area, Color color, QPainter::CompositionMode mode) {
  // Returning before Prepare spares the owner a call for fills that are wholly clipped away.
  if (area.isEmpty() || image_ == nullptr || !area.intersects(clipBounds_)) return;
  Prepare(area);
  const QRgb value = ToQRgb(color) & 0xFFFFFF;
  const bool wide = Is32Bit(*image_);
  // Fetched once for the whole fill, since bits() checks for shared image data on every call.
  uchar* bits = wide ? image_->bits() : nullptr;
  const qsizetype stride = image_->bytesPerLine();
  // The rectangles of a QRegion do not overlap. The inverting modes depend on this, as a pixel
  // visited twice would flip back to its old value.
  for (const QRect& clipRect : clipRects_) {
    const QRect r = area.intersected(clipRect);
    if (r.isEmpty()) continue;
    touched_ |= r;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      if (wide) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride) + r.left();
        const int n = r.width();
        // Inverting twice restores the picture: 0x112233 XOR 0xFFFFFF is 0xEEDDCC, and once more
        // gives 0x112233. The alpha byte is forced to 0xFF every time, and any mode not named
        // writes the plain colour.
        switch (mode) {
          case QPainter::RasterOp_SourceXorDestination:
            for (int x = 0; x < n; ++x) row[x] = 0xFF000000 | ((row[x] ^ value) & 0xFFFFFF);
            break;
          case QPainter::RasterOp_NotDestination:
            for (int x = 0; x < n; ++x) row[x] = 0xFF000000 | (~row[x] & 0xFFFFFF);
            break;
          default:
            std::fill_n(row, n, 0xFF000000 | value);
            break;
        }
      } else {
        for (int x = r.left(); x <= r.right(); ++x) {
          const QRgb p = image_->pixel(x, y);
          QRgb n = value;
          if (mode == QPainter::RasterOp_SourceXorDestination) n = p ^ value;
          if (mode == QPainter::RasterOp_NotDestination) n = ~p;
          image_->setPixel(x, y, 0xFF000000 | (n & 0xFFFFFF));
        }
      }
    }
  }
}

void QtDrawContext::FillRect(const Rect& rect, const Brush& brush) {
  // An empty or reversed rectangle fills nothing here, whereas PatInvert accepts negative sizes.
  if (brush.null || rect.right <= rect.left || rect.bottom <= rect.top) return;
  FillWithOp(DevRect(ToQRect(rect.left, rect.top, rect.right, rect.bottom)), brush.color,
             QPainter::CompositionMode_Source);
}

// A negative size extends the other way: x 10 with width -4 covers pixels 6 to 9. The selected
// brush supplies the value to XOR with.
void QtDrawContext::PatInvert(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (brush_.null) return;
  FillWithOp(DevRect(ToQRect(x, y, x + width, y + height)), brush_.color,
             QPainter::RasterOp_SourceXorDestination);
}

void QtDrawContext::InvertRect(const Rect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // The colour plays no part in this mode, so 0 is merely a filler.
  FillWithOp(DevRect(ToQRect(rect.left, rect.top, rect.right, rect.bottom)), 0,
             QPainter::RasterOp_NotDestination);
}

void QtDrawContext::MoveTo(int32_t x, int32_t y) { position_ = Point{x, y}; }

// A line from (x0, y0) towards (x1, y1) that stops before the end point: one pixel per step along
// its longer axis, `thickness` pixels across it.
void QtDrawContext::ThinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int thickness) {
  // Widened first, because the difference of two 32-bit coordinates may not fit in 32 bits.
  const int64_t dx = static_cast<int64_t>(x1) - x0;
  const int64_t dy = static_cast<int64_t>(y1) - y0;
  const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const QRect bounds = image_->rect();
  {
    // The line's box, as far as it lies on the image.
    const int64_t left = std::max<int64_t>(std::min(x0, x1), bounds.left());
    const int64_t top = std::max<int64_t>(std::min(y0, y1), bounds.top());
    const int64_t right =
        std::min<int64_t>(static_cast<int64_t>(std::max(x0, x1)) + thickness, bounds.right());
    const int64_t bottom =
        std::min<int64_t>(static_cast<int64_t>(std::max(y0, y1)) + thickness, bounds.bottom());
    // A line whose box misses the image ends here, before Prepare is called.
    if (left > right || top > bottom) return;
    Prepare(QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                  QPoint(static_cast<int>(right), static_cast<int>(bottom))));
  }
  if (dx == 0 || dy == 0) {
    // A straight line is a rectangle: from the start up to the end point, which it leaves out.
    const int64_t along =
        dy == 0 ? (dx > 0 ? x0 : static_cast<int64_t>(x1) + 1) : (dy > 0 ? y0 : static_cast<int64_t>(y1) + 1);
    const int64_t limit = dy == 0 ? bounds.width() : bounds.height();
    // Going from 5 to 2, `along` is 3 and steps is 3: pixels 3, 4 and 5 are filled, so the start
    // is drawn and the end point 2 is not. The limits just outside the image let the length fit an
    // int; FillWithOp clips the rest.
    const int64_t from = std::max<int64_t>(along, -1);
    const int64_t to = std::min<int64_t>(along + steps, limit + 1);
    if (to <= from) return;
    const int length = static_cast<int>(to - from);
    FillWithOp(dy == 0 ? QRect(static_cast<int>(from), y0, length, thickness)
                       : QRect(x0, static_cast<int>(from), thickness, length),
               pen_.color, QPainter::CompositionMode_Source);
    return;
  }
  // Only the steps that can land on the image are walked, so a line with far-away ends (from a
  // damaged file, say) costs no more than one across the image.
  double first = 0;
  // The last step is steps - 1, which leaves the end point to the next segment.
  double last = static_cast<double>(steps - 1);
  // Solves start + delta * i / steps for the steps i that fall on the image, with two steps to
  // spare on each side for rounding. With start -1000, delta 2000, 2000 steps, size 100 and
  // thickness 1, the bounds 998 and 1100 widen to 996 and 1102, so 107 steps are walked instead of
  // 2000. The exact test is made per pixel in the loop.
  const auto limit = [&](int64_t start, int64_t delta, int size) {
    const double lo = -1.0 - thickness - static_cast<double>(start);
    const double hi = static_cast<double>(size) - static_cast<double>(start);
    if (delta == 0) {
      if (lo > 0 || hi < 0) last = -1;
      return;
    }
    double a = lo * static_cast<double>(steps) / static_cast<double>(delta);
    double b = hi * static_cast<double>(steps) / static_cast<double>(delta);
    if (a > b) std::swap(a, b);
    first = std::max(first, a - 2);
    last = std::min(last, b + 2);
  };
  limit(x0, dx, bounds.width());
  limit(y0, dy, bounds.height());
  if (last < first) return;
  const int64_t from = static_cast<int64_t>(first);
  const int64_t to = static_cast<int64_t>(last);
  // Thickness is added across the longer axis and only towards larger coordinates: a flat line of
  // thickness 2 covers rows sy and sy + 1, a steep one columns sx and sx + 1.
  const bool acrossY = std::llabs(dx) >= std::llabs(dy);
  for (int64_t i = from; i <= to; ++i) {
    // Rounds the minor coordinate to the nearest pixel, halves towards the start (as Bresenham's
    // algorithm does).
    const int64_t sx = x0 + RoundedStep(dx, i, steps);
    const int64_t sy = y0 + RoundedStep(dy, i, steps);
    for (int k = 0; k < thickness; ++k) {
      const int64_t px = acrossY ? sx : sx + k;
      const int64_t py = acrossY ? sy + k : sy;
      if (px < bounds.left() || px > bounds.right() || py < bounds.top() || py > bounds.bottom()) continue;
      PutPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), pen_.color);
    }
  }
}

// A one-logical-pixel pen at a large zoom: round, anti-aliased, from pixel centre to pixel centre.
void QtDrawContext::SmoothLine(const Point& from, const Point& to, int width) {
  // One pixel wider than the box given to Touch below, so that nothing is reported as changed
  // without having been prepared.
  const int reach = std::max(width, 1) + 2;
  Prepare(DevRect(ToQRect(from.x, from.y, to.x, to.y).adjusted(-reach, -reach, reach + 1, reach + 1)));
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(ToQRgb(pen_.color)), std::max(width, 1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Half a logical pixel moves each end to its pixel's centre: pixel 3 becomes 3.5, which is 7 on
  // the device at scale 2.
  p.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(to.x + 0.5, to.y + 0.5));
  p.setRenderHint(QPainter::Antialiasing, false);
  const int w = std::max(width, 1);
  Touch(ToQRect(from.x, from.y, to.x, to.y).adjusted(-w - 1, -w - 1, w + 2, w + 2));
}

// Draws one round-ended stroke straight into the image, in device coordinates. The caller must
// have checked for a 32-bit format, called Prepare and ended the painter, as SmoothPolyline does.
void QtDrawContext::SmoothSegment(double x0, double y0, double x1, double y1, double radius, Color color) {
  // Coverage of a pixel is how far its centre lies inside the capsule's edge, within half a pixel.
  const QRect reach = QRect(QPoint(static_cast<int>(std::floor(std::min(x0, x1) - radius - 1)),
                                   static_cast<int>(std::floor(std::min(y0, y1) - radius - 1))),
                            QPoint(static_cast<int>(std::ceil(std::max(x0, x1) + radius + 1)),
                                   static_cast<int>(std::ceil(std::max(y0, y1) + radius + 1))))
                          .intersected(clipBounds_);
  if (reach.isEmpty()) return;
  const double dx = x1 - x0, dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
  const qsizetype stride = image_->bytesPerLine();
  uchar* bits = image_->bits();
  for (const QRect& clipRect : clipRects_) {
    const QRect area = reach.intersected(clipRect);
    if (area.isEmpty()) continue;
    touched_ |= area;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
      const double py = y + 0.5 - y0;
      for (int x = area.left(); x <= area.right(); ++x) {
        const double px = x + 0.5 - x0;
        // The nearest point of the segment, as a fraction from 0 at the start to 1 at the end.
        // Clamping makes the ends round, and a segment of no length becomes a dot.
        const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = px - t * dx, ey = py - t * dy;
        // With radius 2, a pixel centre 1.5 away is fully covered, one 2.25 away gets 0.25, and
        // from 2.5 on nothing is drawn.
        const double coverage = radius + 0.5 - std::sqrt(ex * ex + ey * ey);
        if (coverage <= 0) continue;
        // Full coverage is 256, not 255, so that the shift by 8 below yields exactly the new
        // colour. At a quarter, 64, a channel at 200 drawn over with 100 becomes 200 - 25 = 175.
        const int a = coverage >= 1 ? 256 : static_cast<int>(coverage * 256);
        const QRgb d = row[x];
        row[x] = qRgb(qRed(d) + (((r - qRed(d)) * a) >> 8), qGreen(d) + (((g - qGreen(d)) * a) >> 8),
                      qBlue(d) + (((b - qBlue(d)) * a) >> 8));
      }
    }
  }
}

// Returns the logical rectangle the stroke may reach, right and bottom excluded, without regard to
// the clip; it is empty when there is nothing to draw. It uses neither the pen nor the current
// position.
Rect QtDrawContext::SmoothPolyline(const PointF* points, int count, Color color, double width) {
  if (points == nullptr || count <= 0 || image_ == nullptr) return Rect{};
  double left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, points[i].x);
    right = std::max(right, points[i].x);
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  // The round pen reaches half its width beyond the points, and the smoothing one pixel more.
  const double reach = std::max(width, 1.0) / 2 + 1;
  // Rounds outwards, then adds one for the excluded edge: a point at x 10 with width 3 has a reach
  // of 2.5 and gives 7 to 14, that is pixels 7 to 13.
  const Rect touched{static_cast<int32_t>(std::floor(left - reach)), static_cast<int32_t>(std::floor(top - reach)),
                     static_cast<int32_t>(std::ceil(right + reach)) + 1,
                     static_cast<int32_t>(std::ceil(bottom + reach)) + 1};
  const QRect logical(touched.left, touched.top, touched.Width(), touched.Height());
  Prepare(DevRect(logical));
  // A dot or single segment needs no painter. With one point, `a` and `b` are the same and the
  // segment becomes a dot. Longer lines go to the painter as one shape, so that joints are not
  // blended twice.
  if (count <= 2 && Is32Bit(*image_)) {
    const PointF& a = points[0];
    const PointF& b = points[count - 1];
    const double half = scale_ / 2;  // pixel centres
    EndPainter();
    SmoothSegment(a.x * scale_ + half, a.y * scale_ + half, b.x * scale_ + half, b.y * scale_ + half,
                  std::max(width, 1.0) * scale_ / 2, color);
    Touch(logical);
    return touched;
  }
  QPainter& p = Painter();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(ToQRgb(color)), std::max(width, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Pixel centres lie half a pixel in from the pixel's corner.
  if (count == 1) {
    p.drawPoint(QPointF(points[0].x + 0.5, points[0].y + 0.5));
  } else {
    QPolygonF line;
    line.reserve(count);
    for (int i = 0; i < count; ++i) line << QPointF(points[i].x + 0.5, points[i].y + 0.5);
    p.drawPolyline(line);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  Touch(logical);
  return touched;
}

void QtDrawContext::LineTo(int32_t x, int32_t y) {
  const Point from = position_;
  // The position moves even when the pen is null and nothing is drawn, so the next segment still
  // starts in the right place.
  position_ = Point{x, y};
  if (pen_.null || image_ == nullptr) return;
  if (smoothPen_) {
    SmoothLine(from, position_, pen_.width);
    return;
  }
  if (pen_.width <= 1) {
    if (scale_ == 1.0) {
      ThinLine(from.x, from.y, x, y, 1);
    } else {
      // A stroke's steps join end to start: the device point of the last end serves again.
      const bool joined = devicePositionOf_.x == from.x && devicePositionOf_.y == from.y;
      const Point fromDevice = joined ? devicePosition_ : Point{Dev(from.x), Dev(from.y)};
      // Remembered by logical point: after a MoveTo elsewhere the comparison fails and the start
      // is computed afresh, so MoveTo need not reset anything.
      devicePositionOf_ = position_;
      devicePosition_ = Point{Dev(x), Dev(y)};
      // The thickness is the scale rounded to whole pixels, at least one: 1.25 gives 1 and 1.5
      // gives 2.
      ThinLine(fromDevice.x, fromDevice.y, devicePosition_.x, devicePosition_.y,
               std::max(1, static_cast<int>(std::floor(scale_ + 0.5))));
    }
    return;
  }
  // Half the width would reach beyond the line; the full width plus one leaves room for caps and
  // rounding. The larger right and bottom values make up for ToQRect leaving out the end point.
  const int reach = pen_.width + 1;
  Prepare(DevRect(ToQRect(from.x, from.y, x, y).adjusted(-reach, -reach, reach + 1, reach + 1)));
  QPainter& p = Painter();
  p.setPen(QPen(QColor(ToQRgb(pen_.color)), pen_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(from.x, from.y, x, y);
  const int w = pen_.width;
  Touch(ToQRect(from.x, from.y, x, y).adjusted(-w, -w, w + 1, w + 1));
}

// Points off the surface are ignored here; the clip is applied further down, when the pixel is
// written.
void QtDrawContext::SetPixel(int32_t x, int32_t y, Color color) {
  if (image_ == nullptr || !InLogical(x, y)) return;
  PutLogicalPixel(x, y, color);
}

// Reads whatever the clip, and answers 0xFFFFFFFF for a point outside the surface or without an
// image.
Color QtDrawContext::GetPixel(int32_t x, int32_t y) const {
  if (image_ == nullptr || !InLogical(x, y)) return 0xFFFFFFFF;
  // A painter may hold unflushed work only for text and polygons, which QImage reads see anyway:
  // the raster engine draws straight into the image's memory.
  PrepareRead(DevRect(QRect(x, y, 1, 1)));
  // The top left device pixel speaks for the whole logical one: at scale 2, (3, 4) is read at (6,
  // 8).
  return FromQRgb(image_->pixel(Dev(x), Dev(y)));
}

// Fills without an outline, so the selected pen has no effect. The winding rule keeps areas filled
// where a shape overlaps itself in the same direction.
void QtDrawContext::FillPolygon(const Point* points, int count, const Brush& brush) {
  if (brush.null || points == nullptr || count < 3 || image_ == nullptr) return;
  QPolygon polygon;
  polygon.reserve(count);
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  Prepare(DevRect(polygon.boundingRect().adjusted(0, 0, 1, 1)));
  QPainter& p = Painter();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(ToQRgb(brush.color)));
  p.drawPolygon(polygon, Qt::WindingFill);
  Touch(polygon.boundingRect().adjusted(0, 0, 1, 1));
}

// Expects one bit per pixel, the leftmost in a byte's highest bit, and a stride that holds a full
// row: 10 pixels need 2 bytes. False means unusable arguments; a bitmap that lies wholly off the
// image draws nothing and still returns true.
bool QtDrawContext::DrawMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* rows,
                                   int32_t stride, Color color0, Color color1) {
  if (image_ == nullptr || rows == nullptr || width <= 0 || height <= 0 || stride < (width + 7) / 8)
    return false;
  // Only the part that lands on the image is visited.
  const int64_t rowFrom = std::max<int64_t>(0, -static_cast<int64_t>(y));
  const int64_t rowTo = std::min<int64_t>(height, static_cast<int64_t>(logicalSize_.height()) - y);
  const int64_t colFrom = std::max<int64_t>(0, -static_cast<int64_t>(x));
  const int64_t colTo = std::min<int64_t>(width, static_cast<int64_t>(logicalSize_.width()) - x);
  if (rowFrom < rowTo && colFrom < colTo)
    Prepare(DevRect(QRect(static_cast<int>(x + colFrom), static_cast<int>(y + rowFrom),
                          static_cast<int>(colTo - colFrom), static_cast<int>(rowTo - rowFrom))));
  for (int64_t row = rowFrom; row < rowTo; ++row) {
    // Rows are stored bottom first.
    const uint8_t* bits = rows + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(stride);
    const int64_t py = static_cast<int64_t>(y) + row;
    // Each bitmap pixel covers whole device pixels: pixel art stays sharp at any ratio.
    const int deviceTop = Dev(py), deviceBottom = Dev(py + 1);
    for (int64_t col = colFrom; col < colTo; ++col) {
      const int64_t px = static_cast<int64_t>(x) + col;
      // Column 10 is in byte 1, shifted down by 7 - 2 = 5.
      const bool set = (bits[col / 8] >> (7 - col % 8)) & 1;
      const Color color = set ? color1 : color0;
      // The end is the next pixel's start, so no gaps arise: at scale 1.5 the edges are 0, 2, 3,
      // 5, and the pixels are 2, 1 and 2 wide.
      const int deviceRight = Dev(px + 1);
      for (int dy = deviceTop; dy < deviceBottom; ++dy)
        for (int dx = Dev(px); dx < deviceRight; ++dx) PutPixel(dx, dy, color);
    }
  }
  return true;
}

// Scales only the position and maps each bitmap pixel to one device pixel, so a bitmap 16 wide
// takes up just 8 logical pixels at scale 2. It suits bitmaps already made for the device's
// resolution.
bool QtDrawContext::DrawDeviceMonoBitmap(int32_t x, int32_t y, int32_t width, int32_t height,
                                         const uint8_t* rows, int32_t stride, Color color0, Color color1) {
  if (scale_ == 1.0) return DrawMonoBitmap(x, y, width, height, rows, stride, color0, color1);
  if (image_ == nullptr || rows == nullptr || width <= 0 || height <= 0 || stride < (width + 7) / 8)
    return false;
  const int64_t left = Dev(x), top = Dev(y);
  // The limits are taken from the image's device size here, not from logicalSize_, because rows
  // and columns count device pixels.
  const int64_t rowFrom = std::max<int64_t>(0, -top);
  const int64_t rowTo = std::min<int64_t>(height, static_cast<int64_t>(image_->height()) - top);
  const int64_t colFrom = std::max<int64_t>(0, -left);
  const int64_t colTo = std::min<int64_t>(width, static_cast<int64_t>(image_->width()) - left);
  if (rowFrom >= rowTo || colFrom >= colTo) return true;
  Prepare(QRect(static_cast<int>(left + colFrom), static_cast<int>(top + rowFrom),
                static_cast<int>(colTo - colFrom), static_cast<int>(rowTo - rowFrom)));
  EndPainter();
  for (int64_t row = rowFrom; row < rowTo; ++row) {
    const uint8_t* bits = rows + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(stride);
    for (int64_t col = colFrom; col < colTo; ++col) {
      const bool set = (bits[col / 8] >> (7 - col % 8)) & 1;
      PutPixel(static_cast<int32_t>(left + col), static_cast<int32_t>(top + row), set ? color1 : color0);
    }
  }
  return true;
}

// Narrows the current clip to the rectangle, never widens it, until the matching PopClip. The
// whole earlier state is saved, since an intersection cannot be undone.
void QtDrawContext::PushClip(const Rect& rect) {
  savedClips_.push_back(SavedClip{clip_, clipRects_, clipBounds_, logicalClipBounds_});
  const QRect logical = ToQRect(rect.left, rect.top, rect.right, rect.bottom);
  logicalClipBounds_ = logicalClipBounds_.intersected(logical);
  clip_ &= QRegion(DevRect(logical));
  // An empty region would mean no clipping at all to the painter: a pixel off the image clips all.
  if (clip_.isEmpty()) clip_ = QRegion(-2, -2, 1, 1);
  clipRects_.assign(clip_.begin(), clip_.end());
  clipBounds_ = clip_.boundingRect();
  // The painter takes its clip in device pixels when it is made (see Painter).
  EndPainter();
}

void QtDrawContext::PopClip() {
  // A PopClip without a matching PushClip changes nothing.
  if (savedClips_.empty()) return;
  // Refers into the vector, so its values must be taken over before pop_back destroys the entry.
  SavedClip& saved = savedClips_.back();
  clip_ = std::move(saved.clip);
  clipRects_ = std::move(saved.rects);
  clipBounds_ = saved.bounds;
  logicalClipBounds_ = saved.logicalBounds;
  savedClips_.pop_back();
  EndPainter();
}

// The box around the clip in logical pixels, which for a clip of several rectangles also takes in
// the gaps between them. QRect's right and bottom still belong to the area, while Rect leaves them
// out, hence the + 1.
Rect QtDrawContext::ClipBox() const {
  if (logicalClipBounds_.isEmpty()) return Rect{};
  return Rect{logicalClipBounds_.left(), logicalClipBounds_.top(), logicalClipBounds_.right() + 1,
              logicalClipBounds_.bottom() + 1};
}

}  // namespace plat::detail
