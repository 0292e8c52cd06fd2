// Driving windows from tests through Qt's event path, as a user would.

#include "platform/TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "platform/Dialog.h"
#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace plat::test {

namespace {

// The callers below test the result for null before using it, except As, whose cast passes null
// through.
QWidget* Widget(WindowId window) { return detail::WidgetFor(window); }

// The widget point that the window reads as the client point (x, y) under its zoom.
QPoint WidgetPoint(WindowId window, int32_t x, int32_t y) {
  // A window without a record is converted with a zoom of 100, so the caller still gets a point.
  const detail::WindowRecord* record = detail::FindRecord(window);
  const int zoom = record != nullptr ? detail::ZoomOf(*record) : 100;
  return detail::ToWidget(zoom, QRect(x, y, 1, 1)).topLeft();
}

// Null both when the id has no widget and when the widget is of another kind, so one check covers
// both cases for the callers.
template <typename T>
T* As(WindowId window) {
  return dynamic_cast<T*>(Widget(window));
}

// Delivers the event straight to `widget`, with no search for what lies at that point, and its
// handlers have run on return. `button` is the one that changed and `buttons` are those held
// afterwards: a press is Left/Left, a move NoButton/Left, a release Left/NoButton.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The codes 0x24 to 0x28 are taken as navigation keys before the ranges below are tried, so they
// never stand for the ASCII characters with the same values.
Qt::Key QtKey(int key) {
  switch (key) {
    case 0x0D:
      return Qt::Key_Return;
    case 0x1B:
      return Qt::Key_Escape;
    case 0x09:
      return Qt::Key_Tab;
    case 0x08:
      return Qt::Key_Backspace;
    case 0x20:
      return Qt::Key_Space;
    case 0x24:
      return Qt::Key_Home;
    case 0x25:
      return Qt::Key_Left;
    case 0x26:
      return Qt::Key_Up;
    case 0x27:
      return Qt::Key_Right;
    case 0x28:
      return Qt::Key_Down;
    default:
      break;
  }
  // Qt's key values for capital letters and digits equal their ASCII codes, so a cast is enough.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<Qt::Key>(key);
  // Small letters share the key of their capital: 'g' is 0x67 - 0x61 + 0x41 = 0x47, which is
  // Key_G.
  if (key >= 'a' && key <= 'z') return static_cast<Qt::Key>(key - 'a' + 'A');
  return Qt::Key_unknown;
}

}  // namespace

void Click(WindowId window, int32_t x, int32_t y) {
  if (QWidget* widget = Widget(window))
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, WidgetPoint(window, x, y));
}

// Presses at the first point, moves through the rest and releases at the last. Three points give a
// press at 0, moves to 1 and 2, and a release at 2; a single point gives a press and a release
// with no move.
void Drag(WindowId window, const Point* points, int count) {
  QWidget* widget = Widget(window);
  if (widget == nullptr || points == nullptr || count <= 0) return;
  // Converted anew for each event, so a zoom that a handler changes during the drag applies to the
  // points that follow.
  auto at = [window, points](int i) { return WidgetPoint(window, points[i].x, points[i].y); };
  SendMouse(widget, QEvent::MouseButtonPress, at(0), Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i < count; ++i) SendMouse(widget, QEvent::MouseMove, at(i), Qt::NoButton, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, at(count - 1), Qt::LeftButton, Qt::NoButton);
}

void RightClick(WindowId window, int32_t x, int32_t y) {
  if (QWidget* widget = Widget(window))
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, WidgetPoint(window, x, y));
}

void DoubleClick(WindowId window, int32_t x, int32_t y) {
  QWidget* widget = Widget(window);
  if (widget == nullptr) return;
  QWidget* top = widget->window();
  // Asking for the id creates the native window; before that, windowHandle() may be null.
  top->winId();
  QWindow* handle = top->windowHandle();
  if (handle == nullptr) return;
  // The window overload gives press, release, double click, release, as a real double click does.
  QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, WidgetPoint(window, x, y)));
}

void Wheel(WindowId window, int32_t x, int32_t y, int notches) {
  QWidget* widget = Widget(window);
  if (widget == nullptr) return;
  const QPoint at = WidgetPoint(window, x, y);
  // The widget under the pointer gets the turn first, as from the window system; what it leaves goes
  // on to its parents.
  QWidget* target = widget->childAt(at);
  // childAt() finds nothing where the point lies on the widget's own area, so the widget itself
  // takes the turn.
  if (target == nullptr) target = widget;
  const QPoint local = target->mapFrom(widget, at);
  // Qt passes an ignored turn on to the parents only for the window system's own events: done here.
  QPoint point = local;
  // Climbs from the innermost widget until one accepts the turn or the window itself has had it.
  while (target != nullptr) {
    // Qt counts the turn in eighths of a degree, 120 to a usual notch: 2 notches give 240, and -1
    // gives -120, a turn towards the user.
    QWheelEvent event(QPointF(point), QPointF(target->mapToGlobal(point)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt events start out accepted; without this, a receiver that leaves the flag alone would seem
    // to have used the turn and would end the climb.
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    if (event.isAccepted() || target->isWindow()) break;
    // Must come before `target` changes, as the mapping uses the child's position in its parent.
    point = target->mapToParent(point);
    target = target->parentWidget();
  }
}

void SetMinimized(WindowId window, bool minimized) {
  detail::WindowRecord* record = detail::FindRecord(window);
  if (record == nullptr || !record->topLevel || !record->frame) return;
  QWidget* frame = record->frame.data();
  // Only the minimized flag changes, so a maximized window is still maximized once it is restored.
  frame->setWindowState(minimized ? (frame->windowState() | Qt::WindowMinimized)
                                  : (frame->windowState() & ~Qt::WindowMinimized));
  // Lets the events already waiting be handled before the test goes on.
  QCoreApplication::processEvents();
}

void PressButton(WindowId button) {
  auto* widget = As<QAbstractButton>(button);
  if (widget == nullptr) return;
  QWidget* top = widget->window();
  top->winId();
  QWindow* handle = top->windowHandle();
  const QPoint center = widget->rect().center();
  // With no window shown there is nothing to click through, so the button gets the click directly.
  if (handle == nullptr || !top->isVisible()) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, center);
    return;
  }
  // Through the window, so that whatever lies on top at that point gets the click, as for a user.
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, center));
}

// Replaces the whole text: Ctrl+A selects what is there and the first character typed overwrites
// it. With an empty `text` no character would do that, so Delete removes the selection instead.
void TypeText(WindowId edit, const std::string& text) {
  QWidget* widget = Widget(edit);
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  const QString characters = detail::ToQt(text);
  if (characters.isEmpty()) {
    QTest::keyClick(widget, Qt::Key_Delete);
    return;
  }
  for (const QChar c : characters) QTest::keyClicks(widget, QString(c));
}

void PressKey(WindowId window, int key) {
  QWidget* widget = Widget(window);
  if (widget == nullptr) return;
  QWidget* target = QApplication::focusWidget();
  // The key goes to the focused widget only if that is in the same window; otherwise `window`
  // itself gets it.
  if (target == nullptr || target->window() != widget->window()) target = widget;
  QTest::keyClick(target, QtKey(key));
}

void PressShortcut(WindowId window, const std::string& keys) {
  QWidget* widget = Widget(window);
  if (widget == nullptr) return;
  // As a user does: the window is activated first, then the keys go to what has the focus in it.
  widget->window()->activateWindow();
  // activateWindow() only asks the window system, which may answer later; this makes the window
  // active for Qt at once, so that the focus read next belongs to it.
  QApplication::setActiveWindow(widget->window());
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != widget->window()) target = widget;
  // Portable text is the form that does not depend on the language or platform, such as "Ctrl+S".
  QTest::keySequence(target, QKeySequence::fromString(detail::ToQt(keys), QKeySequence::PortableText));
}

void SelectListEntry(WindowId list, int index) {
  auto* widget = As<QListWidget>(list);
  if (widget == nullptr || index < 0 || index >= widget->count()) return;
  // The click below needs a point inside the viewport, and an entry scrolled out of view has its
  // rectangle outside it.
  widget->scrollToItem(widget->item(index));
  const QRect area = widget->visualItemRect(widget->item(index));
  // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
  // the list.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
}

void ClickScrollArrow(WindowId bar, bool up) {
  auto* widget = As<QScrollBar>(bar);
  if (widget == nullptr) return;
  QStyleOptionSlider option;
  // The style places the arrows from these values; they are copied by hand because the scroll
  // bar's own initStyleOption() is protected.
  option.initFrom(widget);
  option.orientation = widget->orientation();
  option.minimum = widget->minimum();
  option.maximum = widget->maximum();
  option.sliderPosition = widget->sliderPosition();
  option.sliderValue = widget->value();
  option.singleStep = widget->singleStep();
  option.pageStep = widget->pageStep();
  option.subControls = QStyle::SC_All;
  // SubLine is the arrow that lowers the value, AddLine the one that raises it; on a horizontal
  // bar `up` therefore means the lowering arrow.
  const QStyle::SubControl arrow = up ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
  const QRect area = widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, widget);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, area.center());
}

void DragTrackbar(WindowId track, int position) {
  auto* slider = As<QSlider>(track);
  if (slider == nullptr) return;
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  option.tickPosition = slider->tickPosition();
  option.tickInterval = slider->tickInterval();
  option.subControls = QStyle::SC_All;
  QStyle* style = slider->style();
  const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
  const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
  // How far the handle can travel: the groove less the handle's own width. Only x and widths are
  // used, so this serves a horizontal slider.
  const int span = groove.width() - handle.width();
  // The handle's centre at `position`. With a range of 0 to 100, a groove at x 0 of width 210 and
  // a handle of width 10, the span is 200; position 25 lies 50 along it, giving 0 + 5 + 50 = 55.
  const int target = groove.x() + handle.width() / 2 +
                     QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), position, span);
  const QPoint start = handle.center();
  SendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const int steps = 4;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target: from 20 to 55
    // the moves go to 28, 37, 46 and 55.
    const QPoint p(start.x() + (target - start.x()) * i / steps, start.y());
    SendMouse(slider, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
  }
  SendMouse(slider, QEvent::MouseButtonRelease, QPoint(target, start.y()), Qt::LeftButton, Qt::NoButton);
}

std::vector<std::string> OpenBarMenu(WindowId window, int index) {
  std::vector<std::string> texts;
  const detail::WindowRecord* record = detail::FindRecord(window);
  if (record == nullptr || record->menuBar == nullptr) return texts;
  const QList<QAction*> menus = record->menuBar->actions();
  if (index < 0 || index >= menus.size() || menus[index]->menu() == nullptr) return texts;
  QMenu* menu = menus[index]->menu();
  // popup() returns at once, where exec() would block until the menu closes. The texts are read
  // after it, so they include changes made as the menu is about to show.
  menu->popup(record->menuBar->mapToGlobal(QPoint(0, record->menuBar->height())));
  QApplication::processEvents();
  for (QAction* action : menu->actions()) texts.push_back(detail::FromQt(action->text()));
  menu->hide();
  QApplication::processEvents();
  return texts;
}

// Any answer other than cancel, yes or no presses OK. The first visible box decides: if it lacks
// the wanted button the result is false and no further box is tried.
bool AnswerOpenMessageBox(int answer) {
  QMessageBox::StandardButton wanted = QMessageBox::Ok;
  switch (answer) {
    case kIdCancel:
      wanted = QMessageBox::Cancel;
      break;
    case kIdYes:
      wanted = QMessageBox::Yes;
      break;
    case kIdNo:
      wanted = QMessageBox::No;
      break;
    default:
      break;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    QAbstractButton* button = box->button(wanted);
    if (button == nullptr) return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
  }
  return false;
}

bool OpenMessageBoxRect(Rect* out) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    // Includes the window's frame. The right and bottom edges stored are one past the last pixel:
    // left 100 and width 200 give 300, where QRect::right() would give 299.
    const QRect r = box->frameGeometry();
    *out = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
  }
  return false;
}

// Runs for at least `ms`, possibly a little longer; 0 handles no events at all.
void RunLoopFor(uint32_t ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < static_cast<qint64>(ms)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents() returns early when nothing waits, so without a pause this loop would keep
    // the processor busy.
    QTest::qSleep(1);
  }
}

Color SurfacePixel(WindowId window, int32_t x, int32_t y) {
  detail::WindowRecord* record = detail::FindRecord(window);
  // 0xFFFFFFFF is the answer where there is no pixel to read, here and in the two readers below.
  if (record == nullptr || x < 0 || y < 0) return 0xFFFFFFFF;
  // The device pixel at the logical pixel's top-left corner.
  const QPoint device = detail::DeviceRect(QRect(x, y, 1, 1), record->resolution.scale).topLeft();
  return SurfaceDevicePixel(window, device.x(), device.y());
}

Color SurfaceDevicePixel(WindowId window, int32_t x, int32_t y) {
  detail::WindowRecord* record = detail::FindRecord(window);
  if (record == nullptr || !record->surface.rect().contains(x, y)) return 0xFFFFFFFF;
  // Rows from filledTop up to but not including filledBottom come from the surface; other rows
  // answer with the background colour, whatever the image holds there. With 10 and 20, rows 10 to
  // 19 are read.
  const bool filled = y >= record->filledTop && y < record->filledBottom;
  const QRgb pixel = filled ? record->surface.pixel(x, y) : detail::SurfaceBackground(*record).rgb();
  return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

double SurfaceScale(WindowId window) {
  detail::WindowRecord* record = detail::FindRecord(window);
  return record != nullptr ? record->resolution.scale : 1.0;
}

// Has the widget draw itself and reads the result, so child widgets count too, unlike in the
// surface readers. The point is in widget coordinates and no zoom is applied.
Color ShownPixel(WindowId window, int32_t x, int32_t y) {
  QWidget* widget = Widget(window);
  if (widget == nullptr || !widget->rect().contains(x, y)) return 0xFFFFFFFF;
  const QImage picture = widget->grab(QRect(x, y, 1, 1)).toImage();
  if (picture.isNull()) return 0xFFFFFFFF;
  const QRgb pixel = picture.pixel(0, 0);
  return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// False when the window has no record, its surface is null or the file cannot be written. The
// format is named, so the ending of `path` does not choose it.
bool SaveSurface(WindowId window, const std::string& path) {
  detail::WindowRecord* record = detail::FindRecord(window);
  if (record == nullptr || record->surface.isNull()) return false;
  detail::FillBlankSurface(*record);
  return record->surface.save(detail::ToQt(path), "PNG");
}

}  // namespace plat::test
