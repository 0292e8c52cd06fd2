#include "platform/QtWidgetDispatcher.h"

#include <QCoreApplication>

#include "platform/QtWidgetRecord.h"

namespace plat::detail {

namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kPaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kQuitEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessage : QEvent {
  PostedMessage(WindowId w, uint32_t m, WParam wp, LParam lp)
      : QEvent(kPostedMessageEvent), window(w), message(m), wParam(wp), lParam(lp) {}
  WindowId window;
  uint32_t message;
  WParam wParam;
  LParam lParam;
};

struct QuitRequest : QEvent {
  explicit QuitRequest(int c) : QEvent(kQuitEvent), code(c) {}
  int code;
};

}  // namespace

QtWidgetDispatcher& QtWidgetDispatcher::Instance() {
  static QtWidgetDispatcher* dispatcher = new QtWidgetDispatcher();
  return *dispatcher;
}

void QtWidgetDispatcher::Post(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  ++pendingMessages_;
  QCoreApplication::postEvent(this, new PostedMessage(window, message, wParam, lParam));
}

void QtWidgetDispatcher::PostPaint() {
  if (paintPending_) return;
  paintPending_ = true;
  // Painting comes after the messages already queued, as a window system paints when the queue is empty.
  QCoreApplication::postEvent(this, new QEvent(kPaintEvent), Qt::LowEventPriority);
}

void QtWidgetDispatcher::PostQuit(int code) { QCoreApplication::postEvent(this, new QuitRequest(code)); }

bool QtWidgetDispatcher::TakeQuit(int* code) {
  if (!quitPending_) return false;
  quitPending_ = false;
  *code = quitCode_;
  return true;
}

bool QtWidgetDispatcher::event(QEvent* event) {
  if (event->type() == kPostedMessageEvent) {
    --pendingMessages_;
    const auto* posted = static_cast<PostedMessage*>(event);
    if (IsWindow(posted->window))
      SendMessage(posted->window, posted->message, posted->wParam, posted->lParam);
    return true;
  }
  if (event->type() == kPaintEvent) {
    paintPending_ = false;
    PaintPendingWindows();
    return true;
  }
  if (event->type() == kQuitEvent) {
    quitPending_ = true;
    quitCode_ = static_cast<QuitRequest*>(event)->code;
    // Only the program's own loop ends here; a quit that comes while no loop runs is kept for the next
    // RunMessageLoop, and telling Qt to exit then would make every later nested loop return at once.
    if (mainLoopRunning_) QCoreApplication::exit(quitCode_);
    return true;
  }
  return QObject::event(event);
}

}  // namespace plat::detail
