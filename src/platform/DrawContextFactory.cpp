// Making drawing contexts: on a window's surface, and off-screen for tests, tools and benchmarks.

#include <QImage>
#include <QRegion>
#include <cmath>
#include <memory>

#include "platform/Internal.h"
#include "platform/QtDrawContext.h"

namespace plat::detail {

// The scale is ratio times zoom, so 1.5 at 200 percent gives 3.0; a ratio not above 0 counts as 1.
// The round pen depends on the zoom alone: ratio 2 at 100 percent keeps the plain one.
Resolution ResolutionFor(double ratio, int zoomPercent) {
  Resolution resolution;
  resolution.scale = (ratio > 0 ? ratio : 1.0) * zoomPercent / 100.0;
  // Catches a zoom of zero or less; the negated test also turns a NaN into 1.
  if (!(resolution.scale > 0)) resolution.scale = 1.0;
  resolution.smoothPen = zoomPercent >= kRoundPenZoom;
  return resolution;
}

// Scales both edges and takes the size as their difference, so logical rectangles that touch still
// share an edge in device pixels.
QRect DeviceRect(const QRect& logical, double scale) {
  if (scale == 1.0 || logical.isEmpty()) return logical;
  const int left = DeviceEdge(logical.left(), scale);
  const int top = DeviceEdge(logical.top(), scale);
  // Widened to 64 bits because left plus width could overflow an int.
  return QRect(left, top, DeviceEdge(static_cast<int64_t>(logical.left()) + logical.width(), scale) - left,
               DeviceEdge(static_cast<int64_t>(logical.top()) + logical.height(), scale) - top);
}

// Counts whole logical pixels only: 101 device pixels at scale 2 give 50.
QSize LogicalSize(const QSize& device, double scale) {
  if (scale == 1.0) return device;
  return QSize(static_cast<int>(std::floor(device.width() / scale)),
               static_cast<int>(std::floor(device.height() / scale)));
}

// Rounds up so that the widget is fully covered: 101 at ratio 1.5 gives 152. An empty widget
// counts as 1 by 1.
QSize DeviceSize(const QSize& widget, double ratio) {
  const QSize size = widget.expandedTo(QSize(1, 1));
  return QSize(static_cast<int>(std::ceil(size.width() * ratio)),
               static_cast<int>(std::ceil(size.height() * ratio)));
}

// Rounds outward to include partly covered widget pixels: left 3 and width 4 at ratio 1.5 become
// left 2 and width 3.
QRect WidgetArea(const QRect& device, double ratio) {
  if (ratio == 1.0 || device.isEmpty()) return device;
  const int left = static_cast<int>(std::floor(device.left() / ratio));
  const int top = static_cast<int>(std::floor(device.top() / ratio));
  const int right =
      static_cast<int>(std::ceil((static_cast<double>(device.left()) + device.width()) / ratio));
  const int bottom =
      static_cast<int>(std::ceil((static_cast<double>(device.top()) + device.height()) / ratio));
  return QRect(left, top, right - left, bottom - top);
}

// The context gets no ownership of the image here, so the caller must keep it alive.
std::unique_ptr<DrawContext> MakeImageContext(QImage* image, const QRegion& clip,
                                              std::function<void(const QRect&)> flush, Resolution resolution,
                                              std::function<void(const QRect&)> prepare) {
  return std::make_unique<QtDrawContext>(image, clip, std::move(flush), nullptr, resolution,
                                         std::move(prepare));
}

// Null for another kind of context, as the pointer cast does not throw. The context keeps
// ownership of the image.
QImage* MemoryContextImage(DrawContext& context) {
  auto* own = dynamic_cast<QtDrawContext*>(&context);
  if (own == nullptr) return nullptr;
  own->Finish();
  return own->OwnedImage();
}

}  // namespace plat::detail

namespace plat {

Brush WhiteBrush() { return Brush{0xFFFFFF, false}; }
Brush BlackBrush() { return Brush{0x000000, false}; }
Brush LightGrayBrush() { return Brush{0xC0C0C0, false}; }

std::unique_ptr<DrawContext> CreateMemoryContext(int32_t width, int32_t height) {
  return CreateMemoryContext(width, height, 1.0, 100);
}

std::unique_ptr<DrawContext> CreateMemoryContext(int32_t width, int32_t height, double ratio,
                                                 int zoomPercent) {
  if (width <= 0 || height <= 0 || zoomPercent <= 0) return nullptr;
  const detail::Resolution resolution = detail::ResolutionFor(ratio, zoomPercent);
  const double w = std::ceil(width * resolution.scale), h = std::ceil(height * resolution.scale);
  // Tested while still double, before the casts to int: width 40000 at scale 2 is refused.
  if (w > 1 << 16 || h > 1 << 16) return nullptr;
  auto image = std::make_unique<QImage>(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  if (image->isNull()) return nullptr;
  image->fill(0xFFFFFFFF);
  // Taken before the call, since argument order is unspecified and the move could empty `image`
  // first.
  QImage* raw = image.get();
  return std::make_unique<detail::QtDrawContext>(raw, QRegion(), nullptr, std::move(image), resolution);
}

Size DeviceSize(DrawContext& context) {
  QImage* image = detail::MemoryContextImage(context);
  if (image == nullptr) return Size{};
  return Size{image->width(), image->height()};
}

Color DevicePixel(DrawContext& context, int32_t x, int32_t y) {
  QImage* image = detail::MemoryContextImage(context);
  // The outside value cannot clash with a pixel, because Rgb leaves the top byte zero.
  if (image == nullptr || !image->rect().contains(x, y)) return 0xFFFFFFFF;
  const QRgb p = image->pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

bool SaveMemoryContext(DrawContext& context, const std::string& path) {
  QImage* image = detail::MemoryContextImage(context);
  if (image == nullptr || path.empty()) return false;
  // The format is named, so the path's extension does not choose it.
  return image->save(QString::fromStdString(path), "PNG");
}

}  // namespace plat
