#pragma once

// The object that receives the platform's queued events: posted messages, the "paint what is
// invalid" request and the quit request. Qt keeps their order and delivers them in nested loops too.
// Includes Qt.

#include <QEvent>
#include <QObject>

#include "platform/Window.h"

namespace plat::detail {

class QtWidgetDispatcher : public QObject {
 public:
  static QtWidgetDispatcher& Instance();

  void Post(WindowId window, uint32_t message, WParam wParam, LParam lParam);
  void PostPaint();
  void PostQuit(int code);

  // Work that is queued and not yet done (posted messages and a pending paint).
  bool HasPending() const { return pendingMessages_ > 0 || paintPending_; }
  // A quit that arrived while no loop was running; RunMessageLoop returns it at once.
  bool TakeQuit(int* code);
  void SetMainLoopRunning(bool running) { mainLoopRunning_ = running; }

 protected:
  bool event(QEvent* event) override;

 private:
  QtWidgetDispatcher() = default;

  int pendingMessages_ = 0;
  bool paintPending_ = false;
  bool quitPending_ = false;
  int quitCode_ = 0;
  bool mainLoopRunning_ = false;
};

}  // namespace plat::detail
