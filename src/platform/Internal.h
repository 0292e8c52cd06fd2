#pragma once

// Private to the platform layer: how its parts meet. Includes Qt.

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/DrawContext.h"
#include "platform/Window.h"

namespace plat::detail {

// How a context's logical pixels land on its image: `scale` device pixels per logical pixel, and
// whether one-pixel pens are drawn round and anti-aliased (from 150 % zoom).
struct Resolution {
  double scale = 1.0;
  bool smoothPen = false;
};
// The resolution of a screen's device pixel ratio and a zoom in percent.
Resolution ResolutionFor(double ratio, int zoomPercent);
// Device pixel edge of a logical coordinate, and the device pixels of a logical rectangle.
// Inline: a stroke's every step goes through it.
inline int DeviceEdge(int64_t v, double scale) {
  if (scale == 1.0) return static_cast<int>(v);
  const double edge = static_cast<double>(v) * scale + 0.5;
  const int truncated = static_cast<int>(edge);
  return truncated - (truncated > edge);  // floor
}
QRect DeviceRect(const QRect& logical, double scale);
// The logical pixels a surface of `device` pixels covers at `scale` (whole pixels only), and the device
// pixels that cover a widget of `widget` pixels at the screen's `ratio` (at least one).
QSize LogicalSize(const QSize& device, double scale);
QSize DeviceSize(const QSize& widget, double ratio);
// The widget pixels (logical at the screen's `ratio`) that cover a rectangle of device pixels.
QRect WidgetArea(const QRect& device, double ratio);

// A context that draws on `image` (QImage::Format_RGB32), clipped to `clip` (logical coordinates; an
// empty region means the whole image). When the context is destroyed, `flush` (may be null) is called
// with the bounding box of what it touched in image pixels, so the owner can put that part on the
// screen. `prepare` (may be null) is called before each operation that writes or reads the image's
// pixels, with the image pixels that the operation may reach.
std::unique_ptr<DrawContext> MakeImageContext(QImage* image, const QRegion& clip,
                                              std::function<void(const QRect&)> flush,
                                              Resolution resolution = Resolution(),
                                              std::function<void(const QRect&)> prepare = nullptr);

// The QImage behind an off-screen context from CreateMemoryContext (null for other contexts).
QImage* MemoryContextImage(DrawContext& context);

// Text of faces and about texts (single-byte) as a QString: UTF-8 when valid, else Windows-1252.
QString DecodeText(const char* text, int length);

// The font a FontSpec names (falls back to an installed face of the same pitch when it is missing).
QFont ResolveFont(const FontSpec& fontSpec);
// The system font used when a context has no font selected, and by dialogs.
FontSpec SystemFontSpec();
// The font a drawing context starts with: the system face, bold, in a 16-pixel cell, as the
// classic window systems give every new context, so that faces drawn without a font of their own
// stay readable on a tile.
FontSpec ContextDefaultFont();

// Icons registered with RegisterIcon.
QIcon IconFor(IconId icon);

// The widget of a window (its client widget for top-level windows), or null when it is gone.
QWidget* WidgetFor(WindowId window);
// The window a widget belongs to, or kNoWindow.
WindowId WindowForWidget(const QWidget* widget);

// Tests' key state overrides: -1 follow the keyboard, 0 up, 1 down.
int KeyStateOverride(int key);

}  // namespace plat::detail
