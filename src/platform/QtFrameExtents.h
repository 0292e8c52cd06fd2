#pragma once

// What a window manager draws around a top-level window (title bar, borders), so that positions and
// sizes can mean the outer rectangle. A window manager frames a window only once it is mapped;
// before that, one that can tells what it will add (X11: _NET_REQUEST_FRAME_EXTENTS). Includes Qt.

#include <QMargins>
#include <QWidget>

namespace plat::detail {

// The frame around `frame` (a top-level Qt window) as the window manager gives it now, or as it says
// it will give it when the window is not framed yet; what Qt reports where no window manager can tell.
QMargins QueryFrameMargins(QWidget* frame);

// The same for a window just made and never shown: it only asks what the window manager will add.
QMargins QueryNewFrameMargins(QWidget* frame);

// Calls `changed` (on the event loop, not from inside the window system's event) with the Qt window
// whose frame extents the window manager has just set or changed. Installed once.
void WatchFrameExtents(void (*changed)(QWidget* frame));

}  // namespace plat::detail
