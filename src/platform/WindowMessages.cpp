// Posting messages, the message loop and timers.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <map>

#include "platform/QtWidgetDispatcher.h"
#include "platform/QtWidgetRecord.h"
#include "platform/System.h"

namespace plat {

using detail::FindRecord;
using detail::QtWidgetDispatcher;
using detail::WindowRecord;

namespace {
// Raised before each wait of the event loop and once per ProcessPendingMessages call, so it also
// advances when a caller pumps messages without ever blocking.
uint64_t idleCount = 0;

// Counts the loop's waits: Qt announces each one (in nested loops too) before it blocks.
void CountIdleWaits() {
  static QAbstractEventDispatcher* counted = nullptr;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Each dispatcher is connected only once; otherwise a second RunMessageLoop would count every
  // wait twice.
  if (dispatcher == nullptr || dispatcher == counted) return;
  counted = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ++idleCount; });
}
}  // namespace

uint64_t IdleCount() { return idleCount; }

// True means the message was queued, not that it was handled.
bool PostMessage(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (FindRecord(window) == nullptr || QCoreApplication::instance() == nullptr) return false;
  QtWidgetDispatcher::Instance().Post(window, message, wParam, lParam);
  return true;
}

bool PostClosure(WindowId window, std::function<void()> task) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->frame == nullptr || QCoreApplication::instance() == nullptr) return false;
  // Queued on the window's widget: Qt drops the call when the widget goes first.
  QMetaObject::invokeMethod(
      record->frame.data(),
      [window, task = std::move(task)] {
        // The widget can still exist while its window is being destroyed, so the record is checked
        // again when the task is about to run.
        WindowRecord* live = FindRecord(window);
        if (live != nullptr && !live->destroying) task();
      },
      Qt::QueuedConnection);
  return true;
}

int RunMessageLoop() {
  QtWidgetDispatcher& dispatcher = QtWidgetDispatcher::Instance();
  int code = 0;
  // A quit posted before the loop starts ends it here with its code; exec() is then not entered.
  if (dispatcher.TakeQuit(&code)) return code;
  if (QCoreApplication::instance() == nullptr) return 0;
  CountIdleWaits();
  dispatcher.SetMainLoopRunning(true);
  code = QApplication::exec();
  dispatcher.SetMainLoopRunning(false);
  int quitCode = 0;
  // A code given to PostQuit takes precedence over what exec() returned.
  if (dispatcher.TakeQuit(&quitCode)) code = quitCode;
  return code;
}

void PostQuit(int code) {
  if (QCoreApplication::instance() == nullptr) return;
  QtWidgetDispatcher::Instance().PostQuit(code);
}

void ProcessPendingMessages() {
  if (QCoreApplication::instance() == nullptr) return;
  QtWidgetDispatcher& dispatcher = QtWidgetDispatcher::Instance();
  // A handler may post again; a bounded number of rounds keeps a message that re-posts itself forever
  // from hanging the caller.
  for (int round = 0; round < 1000; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!dispatcher.HasPending()) break;
  }
  // The general calls above can leave deleteLater() requests from this same loop level queued.
  // Asking for them by type frees such objects, for example a timer dropped by KillWindowTimer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ++idleCount;
}

// Setting an id that already has a timer restarts that timer with the new interval instead of
// adding another.
bool SetWindowTimer(WindowId window, uint32_t id, uint32_t ms) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr || record->destroying) return false;
  // A reference into the map: a new id gets a null entry, and the assignment below fills it in
  // place.
  QTimer*& timer = record->timers[id];
  if (timer == nullptr) {
    timer = new QTimer();
    // The callback captures ids, not the record, so a tick that comes after the window is gone
    // finds nothing and does nothing.
    QObject::connect(timer, &QTimer::timeout, [window, id]() {
      WindowRecord* live = FindRecord(window);
      if (live == nullptr || live->destroying) return;
      SendMessage(window, kMsgTimer, id, 0);
    });
  }
  // QTimer takes a signed int, so longer intervals are cut: 3000000000 ms becomes 2147483647
  // instead of turning negative.
  timer->start(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
  return true;
}

bool KillWindowTimer(WindowId window, uint32_t id) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return false;
  auto it = record->timers.find(id);
  if (it == record->timers.end()) return false;
  it->second->stop();
  // A timer may be killed from its own timeout handler, so it is stopped now but deleted only once
  // that call has returned to the loop.
  it->second->deleteLater();
  record->timers.erase(it);
  return true;
}

namespace {

std::map<uint32_t, QTimer*>& ThreadTimers() {
  static std::map<uint32_t, QTimer*> timers;
  return timers;
}

}  // namespace

// The timer repeats until KillThreadTimer is called with the returned id. Ids start at 1, which
// leaves 0 free to report failure.
uint32_t SetThreadTimer(uint32_t ms, TimerCallback callback) {
  static uint32_t nextId = 1;
  if (callback == nullptr || QCoreApplication::instance() == nullptr) return 0;
  const uint32_t id = nextId++;
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, [id, callback]() { callback(id, TickCount()); });
  ThreadTimers()[id] = timer;
  timer->start(static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)));
  return id;
}

bool KillThreadTimer(uint32_t timerId) {
  auto& timers = ThreadTimers();
  auto it = timers.find(timerId);
  // Killing an unknown id, or the same one twice, returns false and changes nothing.
  if (it == timers.end()) return false;
  it->second->stop();
  it->second->deleteLater();
  timers.erase(it);
  return true;
}

}  // namespace plat
