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

// A context that draws on `image` (QImage::Format_RGB32, one image pixel per logical pixel), clipped
// to `clip` (image coordinates; an empty region means the whole image). When the context is destroyed,
// `flush` (may be null) is called with the bounding box of what it touched, so the owner can put that
// part on the screen.
std::unique_ptr<DrawContext> MakeImageContext(QImage* image, const QRegion& clip,
                                              std::function<void(const QRect&)> flush);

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
