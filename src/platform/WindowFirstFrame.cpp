// Messages that wait for a window's first frame: they are posted when its client area has been
// painted and handed to the window system for the first time.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

namespace {

constexpr char kFramedProperty[] = "tessoraFramed";

struct Waiting {
  uint32_t message;
  WParam wParam;
  LParam lParam;
};

class FirstFrameWatcher;
// One watcher a window still waiting; it goes with its first frame or with the widget.
std::map<WindowId, QPointer<FirstFrameWatcher>> watchers;

// Watches a client widget until its first paint, then posts what waited and goes. The paint event
// is handled and its picture flushed before the loop gets to the posted messages.
class FirstFrameWatcher final : public QObject {
 public:
  FirstFrameWatcher(WindowId window, QWidget* client) : QObject(client), window_(window) {
    client->installEventFilter(this);
  }
  void Add(const Waiting& waiting) { waiting_.push_back(waiting); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->setProperty(kFramedProperty, true);
      watched->removeEventFilter(this);
      for (const Waiting& w : waiting_) PostMessage(window_, w.message, w.wParam, w.lParam);
      waiting_.clear();
      watchers.erase(window_);
      deleteLater();
    }
    return false;
  }

 private:
  WindowId window_;
  std::vector<Waiting> waiting_;
};

}  // namespace

bool PostMessageAfterFirstFrame(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  detail::WindowRecord* record = detail::FindRecord(window);
  if (record == nullptr || record->destroying) return false;
  QWidget* client = record->client.data();
  if (client == nullptr || client->property(kFramedProperty).toBool())
    return PostMessage(window, message, wParam, lParam);
  // Watchers of windows that went before their first frame went with their widgets.
  for (auto it = watchers.begin(); it != watchers.end();)
    it = it->second.isNull() ? watchers.erase(it) : ++it;
  QPointer<FirstFrameWatcher>& watcher = watchers[window];
  if (watcher.isNull() || watcher->parent() != client) watcher = new FirstFrameWatcher(window, client);
  watcher->Add(Waiting{message, wParam, lParam});
  return true;
}

}  // namespace plat
