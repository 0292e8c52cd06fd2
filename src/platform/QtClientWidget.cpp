/*
 * Shows one window's retained surface on the screen and turns Qt's input, geometry and close
 * events into window messages. The widget keeps just the window's id and looks the record up anew
 * for each event, because the window may be going away while its widget still gets events. Mouse,
 * wheel and key events pass AcceptsInput first, mouse and wheel positions become logical pixels,
 * and SendMessage hands the result to the window. Resizing and moving bring the record up to date
 * through SyncClientSize and SyncClientOrigin. Painting sends no message: it copies what was
 * already drawn.
 */
#include "platform/QtClientWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/QtWidgetRecord.h"

namespace plat::detail {

namespace {

// Key codes as the program knows them: letters and digits are their upper-case characters.
int KeyCodeFor(const QKeyEvent* event) {
  const int key = event->key();
  // Qt numbers these keys by their upper-case ASCII characters, so they pass unchanged: the A key
  // gives 0x41 with or without Shift.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      break;
  }
  // The function keys are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0x70 + (key - Qt::Key_F1);
  // 0 means the key has no code here, and keyPressEvent then leaves it to Qt.
  return 0;
}

// In the window's logical pixels (the zoom divides the widget's).
LParam MousePosition(WindowId window, const QMouseEvent* event) {
  const WindowRecord* record = FindRecord(window);
  const QPoint p = record != nullptr ? ToLogical(*record, event->position()) : event->position().toPoint();
  return PackPoint(p.x(), p.y());
}

// False for a window that is gone, being destroyed or disabled, so none of these gets mouse, wheel
// or key messages.
bool AcceptsInput(WindowId window) {
  WindowRecord* record = FindRecord(window);
  return record != nullptr && !record->destroying && record->client && record->client->isEnabled();
}

}  // namespace

// Qt is told not to clear the widget before painting, since paintEvent covers the area itself;
// clearing first could flicker. Focus comes by clicking, not by the Tab key.
QtClientWidget::QtClientWidget(WindowId window, QWidget* parent) : QWidget(parent), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::ClickFocus);
}

void QtClientWidget::paintEvent(QPaintEvent* event) {
  WindowRecord* record = FindRecord(window_);
  if (record == nullptr || record->surface.isNull()) return;
  // The surface holds the widget's device pixels: they are copied one to one.
  const double ratio = devicePixelRatioF();
  // The event's rectangle is in widget pixels and the surface in device pixels. Cutting it to the
  // surface keeps the copy below within the image.
  const QRect area = DeviceRect(event->rect(), ratio).intersected(record->surface.rect());
  if (area.isEmpty()) return;
  QPainter painter(this);
  // Undoes the ratio so that painting can use device coordinates: at 1.5, device pixel 150 lands
  // on widget position 100.
  if (ratio != 1.0) painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
  // Rows without pixels of their own show the background.
  const int top = std::max(area.top(), record->filledTop);
  // filledTop is the first filled row and filledBottom the one after the last, while
  // QRect::bottom() is itself inside, hence the + 1. With area rows 0 to 99 and filled rows 20 to
  // 59, top is 20 and bottom 60: the background covers 0 to 19 and 60 to 99, the surface the rest.
  const int bottom = std::min(area.bottom() + 1, record->filledBottom);
  if (top >= bottom) {
    painter.fillRect(area, SurfaceBackground(*record));
  } else {
    if (top > area.top())
      painter.fillRect(QRect(area.left(), area.top(), area.width(), top - area.top()),
                       SurfaceBackground(*record));
    const QRect band(area.left(), top, area.width(), bottom - top);
    painter.drawImage(band.topLeft(), record->surface, band);
    if (bottom <= area.bottom())
      painter.fillRect(QRect(area.left(), bottom, area.width(), area.bottom() + 1 - bottom),
                       SurfaceBackground(*record));
  }
  // A window moved to a screen of another ratio gets a surface of that resolution.
  if (ResolutionFor(ratio, ZoomOf(*record)).scale != record->resolution.scale) {
    // The update is queued so that the surface does not change during this paint. Only the id is
    // captured, as the window may be gone by then, and Qt drops the call if this widget dies
    // first.
    const WindowId window = window_;
    QMetaObject::invokeMethod(
        this,
        [window] {
          if (WindowRecord* live = FindRecord(window)) SyncClientSize(*live);
        },
        Qt::QueuedConnection);
  }
}

void QtClientWidget::mousePressEvent(QMouseEvent* event) {
  if (!AcceptsInput(window_)) return;
  if (event->button() == Qt::LeftButton) {
    SendMessage(window_, kMsgLButtonDown, 0, MousePosition(window_, event));
  } else if (event->button() == Qt::RightButton) {
    SendMessage(window_, kMsgRButtonDown, 0, MousePosition(window_, event));
  }
}

void QtClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!AcceptsInput(window_)) return;
  if (event->button() == Qt::LeftButton)
    SendMessage(window_, kMsgLButtonUp, 0, MousePosition(window_, event));
}

// Qt reports the second press of a double click here instead of in mousePressEvent. A window class
// without kClassDoubleClicks gets it as an ordinary press, so quick clicking loses none; the right
// button is handled that way for all classes.
void QtClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!AcceptsInput(window_)) return;
  WindowRecord* record = FindRecord(window_);
  const bool doubleClicks =
      record->windowClass != nullptr && (record->windowClass->info.style & kClassDoubleClicks);
  if (event->button() == Qt::LeftButton) {
    SendMessage(window_, doubleClicks ? kMsgLButtonDblClk : kMsgLButtonDown, 0,
                MousePosition(window_, event));
  } else if (event->button() == Qt::RightButton) {
    SendMessage(window_, kMsgRButtonDown, 0, MousePosition(window_, event));
  }
}

void QtClientWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!AcceptsInput(window_)) return;
  const WParam held = (event->buttons() & Qt::LeftButton) ? kMouseLeftHeld : 0;
  SendMessage(window_, kMsgMouseMove, held, MousePosition(window_, event));
}

// A turn without a vertical part goes to the base class, as does one the window cannot take.
void QtClientWidget::wheelEvent(QWheelEvent* event) {
  const int turn = event->angleDelta().y();
  if (turn == 0 || !AcceptsInput(window_)) {
    QWidget::wheelEvent(event);
    return;
  }
  const WindowRecord* record = FindRecord(window_);
  const QPoint p = record != nullptr ? ToLogical(*record, event->position()) : event->position().toPoint();
  // The signed turn travels in the upper 16 bits: -120 becomes 0xFF88 and the message parameter
  // 0xFF880000. Clamping keeps a huge turn from changing its sign.
  const auto high = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(turn, -32768, 32767)));
  SendMessage(window_, kMsgMouseWheel, static_cast<WParam>(high) << 16, PackPoint(p.x(), p.y()));
}

void QtClientWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (WindowRecord* record = FindRecord(window_)) SyncClientSize(*record);
}

// Only child windows take a new origin from this event; for a top-level window the client widget
// has merely moved inside its parent.
void QtClientWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  WindowRecord* record = FindRecord(window_);
  if (record != nullptr && !record->topLevel) SyncClientOrigin(*record);
}

// Keys that are not taken go to the base class, which ignores them, so that Qt offers them to the
// parent widget.
void QtClientWidget::keyPressEvent(QKeyEvent* event) {
  const int code = KeyCodeFor(event);
  // Keys held with Alt belong to the menus, as system keys do.
  if (code == 0 || (event->modifiers() & Qt::AltModifier) || !AcceptsInput(window_)) {
    QWidget::keyPressEvent(event);
    return;
  }
  SendMessage(window_, kMsgKeyDown, static_cast<WParam>(code), event->isAutoRepeat() ? kKeyRepeated : 0);
}

void QtClientWidget::closeEvent(QCloseEvent* event) {
  // Only a child that Qt treats as a window could get here; the procedure decides about closing.
  event->ignore();
  // Kept as the last step: the procedure may destroy the window, so neither the widget nor the
  // event should be used after it.
  SendMessage(window_, kMsgClose, 0, 0);
}

void QtClientWidget::changeEvent(QEvent* event) { QWidget::changeEvent(event); }

}  // namespace plat::detail
