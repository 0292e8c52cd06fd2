// Geometry, visibility, texts, enabling, activation and focus of windows.

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include "platform/Internal.h"
#include "platform/QtFrameExtents.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

using detail::FindRecord;
using detail::WindowRecord;

namespace detail {

namespace {

// The offscreen platform has no stacking order and warns about every raise.
void Raise(QWidget* widget) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget->raise();
}

// The caption test compares the whole mask, so a style that holds only part of the caption bits
// still counts as having no caption.
bool ThinBorder(const WindowRecord& record) {
  return (record.style & kStylePopup) && (record.style & kStyleCaption) != kStyleCaption &&
         (record.style & kStyleBorder);
}

// Outer rectangle of a window: for a top-level one its geometry with the frame the window manager drew.
QRect OuterRect(const WindowRecord& record) {
  // A child has no window manager frame, so its rectangle is the widget's own size, moved to
  // screen coordinates.
  if (!record.topLevel) {
    const QWidget* w = record.frame.data();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  }
  // geometry() of a top-level widget leaves the frame out. With margins of 8 left, 30 top, 8 right
  // and 8 bottom, a geometry of 400x300 at (108, 130) gives an outer rectangle of 416x338 at (100,
  // 100).
  return record.frame->geometry().marginsAdded(record.frameMargins);
}

}  // namespace

// Places the menu bar and the client inside the frame by hand, so it must run after each change of
// the frame's size. Child windows return at once, which lets SetFrameGeometry call it for them
// too.
void LayoutFrame(WindowRecord& record) {
  if (!record.topLevel || !record.frame || !record.client) return;
  const int width = record.frame->width();
  const int height = record.frame->height();
  int top = 0;
  if (record.menuBar != nullptr) {
    top = record.menuBar->sizeHint().height();
    record.menuBar->setGeometry(0, 0, width, top);
  }
  const int border = ThinBorder(record) ? 1 : 0;
  // A 200x100 frame with a 20 pixel menu bar and a thin border gives a client of 198x78 at (1,
  // 21). The clamp keeps a frame smaller than its menu bar from yielding a negative size.
  record.client->setGeometry(border, top + border, std::max(width - 2 * border, 0),
                             std::max(height - top - 2 * border, 0));
}

void SetFrameGeometry(WindowRecord& record, const QRect& geometry) {
  const bool fixed = record.topLevel && !(record.style & kStyleThickFrame);
  // A window without a sizing border is pinned to its size by setFixedSize below. Those limits
  // would clamp the new geometry, so they are lifted first and set again from the size the frame
  // then has.
  if (fixed) {
    record.frame->setMinimumSize(0, 0);
    record.frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  record.frame->setGeometry(geometry);
  if (fixed) record.frame->setFixedSize(record.frame->size());
  LayoutFrame(record);
}

// The inverse of OuterRect: takes the frame margins off an outer rectangle. With margins of 8, 30,
// 8 and 8, an outer 300x200 at (100, 100) becomes a geometry of 284x162 at (108, 130). The size
// never drops below 1x1, however small the request.
void PlaceOuter(WindowRecord& record, const QRect& outer) {
  const QMargins m = record.frameMargins;
  SetFrameGeometry(record, QRect(outer.left() + m.left(), outer.top() + m.top(),
                                 std::max(outer.width() - m.left() - m.right(), 1),
                                 std::max(outer.height() - m.top() - m.bottom(), 1)));
}

void FrameExtentsChanged(QWidget* frame) {
  WindowRecord* record = FindRecord(WindowForWidget(frame));
  if (record == nullptr || !record->topLevel || record->frame != frame || record->destroying) return;
  const QMargins now = QueryFrameMargins(frame);
  // Equal margins end the work here, so repeated notices neither move the window nor send
  // messages.
  if (now == record->frameMargins) return;
  // Placed with other extents than the ones it got: keep the outer rectangle that was meant.
  const QRect outer = OuterRect(*record);
  // Stored only after the outer rectangle was worked out with the old margins; the other order
  // would make the window grow by the difference. If the top margin goes from 0 to 30, a 400x300
  // window at (100, 100) keeps that outer rectangle and its geometry becomes 400x270 at (100,
  // 130).
  record->frameMargins = now;
  // A minimized window just remembers the new margins; its geometry is left alone.
  if (record->minimized) return;
  // The sync calls send size and move messages, and a handler may destroy the window. Only the id
  // is kept across them, and the record is looked up again each time.
  const WindowId id = record->id;
  PlaceOuter(*record, outer);
  if ((record = FindRecord(id)) != nullptr) SyncClientSize(*record);
  if ((record = FindRecord(id)) != nullptr) SyncClientOrigin(*record);
}

// Searches the records from the last one back and activates the first visible, enabled top-level
// window owned directly by this one. False means there was none and nothing was activated.
bool ActivateOwnedWindow(WindowRecord& owner) {
  const std::vector<WindowRecord*> all = AllRecords();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    WindowRecord* other = *it;
    if (other->topLevel && other->parent == owner.id && other->frame && other->frame->isVisible() &&
        other->frame->isEnabled()) {
      SetActiveWindow(other->id);
      return true;
    }
  }
  return false;
}

}  // namespace detail

Rect GetClientRect(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->client) return Rect{};
  // A child reports an empty rectangle as well while the top-level window directly above it is
  // minimized.
  const WindowRecord* top = record->topLevel ? record : FindRecord(record->parent);
  if (record->minimized || (top != nullptr && top->topLevel && top->minimized)) return Rect{};
  // The size is in logical pixels: a client widget of 800x600 at 200% zoom reports 400x300.
  const QSize size = detail::LogicalClientSize(*record);
  return Rect{0, 0, size.width(), size.height()};
}

bool GetWindowRect(WindowId window, Rect* out) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame || out == nullptr) return false;
  // The right and bottom edges handed out are exclusive, unlike QRect::right() and bottom(), which
  // lie one pixel less. A window at x 100 with width 416 reports a right edge of 516.
  const QRect r = detail::OuterRect(*record);
  *out = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return true;
}

// Takes an outer screen rectangle for a top-level window, but logical pixels of the parent for a
// child. The result stays true even if a message handler destroys the window during the move.
bool MoveWindow(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame) return false;
  // Negative sizes count as zero. For a top-level window PlaceOuter then raises the size to at
  // least 1x1.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (record->topLevel) {
    // The rectangle is the outer one: the frame the window manager adds comes off it.
    detail::PlaceOuter(*record, QRect(x, y, width, height));
  } else {
    const WindowRecord* parent = FindRecord(record->parent);
    // The parent's zoom scales both edges rather than the width, so neighbouring children still
    // meet. At 150%, x 10 with width 21 has its edges at 15 and 47, which makes the widget 32
    // wide.
    record->frame->setGeometry(
        detail::ToWidget(parent != nullptr ? detail::ZoomOf(*parent) : 100, QRect(x, y, width, height)));
    record->declaredGeometry = QRect();
    detail::FitStaticText(*record);
  }
  // Hidden widgets get their resize event only when shown; the program expects the size message now.
  record = FindRecord(window);
  // The size message goes out before the move message. Either handler may destroy the window,
  // hence the fresh lookup before each step.
  if (record != nullptr) detail::SyncClientSize(*record);
  record = FindRecord(window);
  if (record != nullptr) detail::SyncClientOrigin(*record);
  record = FindRecord(window);
  if (record != nullptr && repaint) InvalidateRect(window, nullptr, true);
  return true;
}

// Takes an outer size, like MoveWindow, and uses the margins known at the time of the call.
// Windows without a sizing border are refused, because SetFrameGeometry resets their size limits
// on each placement.
bool SetMinimumWindowSize(WindowId window, int32_t width, int32_t height) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame || !record->topLevel || !(record->style & kStyleThickFrame))
    return false;
  const QMargins m = record->frameMargins;
  record->frame->setMinimumSize(std::max(width - m.left() - m.right(), 1), std::max(height - m.top() - m.bottom(), 1));
  return true;
}

bool CentreOnOwner(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame || !record->topLevel) return false;
  const WindowRecord* owner = FindRecord(record->parent);
  if (owner == nullptr || !owner->frame) return false;
  // Both rectangles are in screen coordinates, so the owner may itself be a child window.
  const QRect around = detail::OuterRect(*owner);
  const QRect outer = detail::OuterRect(*record);
  QRect placed(QPoint(0, 0), outer.size());
  placed.moveCenter(around.center());
  const QScreen* screen = owner->frame->window()->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect free = screen->availableGeometry();
    // Right and bottom are limited first, left and top last, so a window larger than the screen
    // keeps its top left corner in view. On a free area from 0 to 1919, a window 2000 wide is
    // first pushed to left -80 and then back to 0.
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
  }
  return MoveWindow(window, placed.left(), placed.top(), placed.width(), placed.height(), true);
}

Point ClientToScreen(WindowId window, Point p) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->client) return p;
  // The point is scaled as a 1x1 rectangle and its corner taken: at 200% zoom, logical (10, 5) is
  // widget point (20, 10). An unknown window gets its point back unchanged.
  const QPoint global =
      record->client->mapToGlobal(detail::ToWidget(detail::ZoomOf(*record), QRect(p.x, p.y, 1, 1)).topLeft());
  return Point{global.x(), global.y()};
}

void SetTopmost(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->topLevel || !record->frame) return;
  // Must be read before the flag changes, since the window is hidden afterwards and would not be
  // shown again.
  const bool visible = record->frame->isVisible();
  record->exStyle |= kExStyleTopmost;
  record->frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Changing the flags hides the window (and makes a new native one); show it again as it was.
  if (visible) ShowWindow(window, true);
}

void ShowWindow(WindowId window, bool show) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame) return;
  if (!show) {
    record->frame->hide();
    return;
  }
  if (record->topLevel && record->parent != kNoWindow) {
    // An owned window stays above its owner.
    WindowRecord* owner = FindRecord(record->parent);
    if (owner != nullptr && owner->frame) {
      QWidget* ownerFrame = owner->frame->window();
      // winId() forces the native window into being; without it windowHandle() can still be null
      // and the owner link could not be set before the window appears.
      record->frame->winId();
      ownerFrame->winId();
      if (record->frame->windowHandle() != nullptr && ownerFrame->windowHandle() != nullptr) {
        record->frame->windowHandle()->setTransientParent(ownerFrame->windowHandle());
      }
    }
  }
  record->frame->show();
  if (record->topLevel) detail::Raise(record->frame);
  record->style |= kStyleVisible;
  // Whatever became invalid while hidden is painted now.
  for (WindowRecord* other : detail::AllRecords()) {
    // Showing a window also reveals its children, and InvalidateRect schedules no paint for hidden
    // windows, so all records are checked. One hit is enough, because PaintPendingWindows goes
    // through every window.
    if (!other->invalid.isEmpty() && other->client && other->client->isVisible()) {
      detail::SchedulePaint();
      break;
    }
  }
}

bool IsWindowVisible(WindowId window) {
  WindowRecord* record = FindRecord(window);
  // Qt's state decides, not the style bit: a child inside a hidden window counts as not visible.
  return record != nullptr && record->frame && record->frame->isVisible();
}

void SetWindowText(WindowId window, const std::string& text) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return;
  // Kept even when a control takes the text, as GetWindowText falls back to this copy if the
  // control supplies none.
  record->text = text;
  if (detail::SetControlText(*record, text)) return;
  if (record->topLevel && record->frame) record->frame->setWindowTitle(detail::ToQt(text));
}

std::string GetWindowText(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return std::string();
  std::string text;
  if (detail::GetControlText(*record, &text)) return text;
  return record->text;
}

// Counts the bytes of the string, not its characters, and fetches the whole text on each call.
int GetWindowTextLength(WindowId window) { return static_cast<int>(GetWindowText(window).size()); }

void EnableWindow(WindowId window, bool enable) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame) return;
  record->frame->setEnabled(enable);
  if (enable) {
    record->style &= ~kStyleDisabled;
  } else {
    record->style |= kStyleDisabled;
  }
}

bool IsWindowEnabled(WindowId window) {
  WindowRecord* record = FindRecord(window);
  // Qt disables child widgets along with their parent, so a child can report false here while its
  // own style lacks the disabled bit.
  return record != nullptr && record->frame && record->frame->isEnabled();
}

WindowId GetParent(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return kNoWindow;
  // The stored id may outlive the parent, so it is returned only while a record for it exists.
  return FindRecord(record->parent) != nullptr ? record->parent : kNoWindow;
}

void SetActiveWindow(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->frame) return;
  // For a child this is the window that contains it, so any window id can be used to activate its
  // top-level window.
  QWidget* top = record->frame->window();
  detail::Raise(top);
  top->activateWindow();
  if (QWindow* handle = top->windowHandle()) handle->requestActivate();
}

WindowId GetActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  return detail::WindowForWidget(active);
}

void SetFocus(WindowId window) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->client) return;
  record->client->setFocus(Qt::OtherFocusReason);
}

WindowId GetFocus() {
  // The focus may sit on an inner widget that has no window id of its own; the nearest ancestor
  // that has one is the answer.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
    const WindowId window = detail::WindowForWidget(w);
    if (window != kNoWindow) return window;
  }
  return kNoWindow;
}

void SetWindowIcon(WindowId window, IconId icon) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || !record->topLevel || !record->frame) return;
  record->frame->setWindowIcon(detail::IconFor(icon));
}

}  // namespace plat
