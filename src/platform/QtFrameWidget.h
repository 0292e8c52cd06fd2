#pragma once

// The Qt window of a top-level window: it holds the menu bar and the client widget, and turns
// closing, moving, resizing and activation into window messages. Includes Qt.

#include <QWidget>

#include "platform/Window.h"

namespace plat::detail {

class QtFrameWidget : public QWidget {
 public:
  QtFrameWidget(WindowId window, Qt::WindowFlags flags);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  WindowId window_;
};

}  // namespace plat::detail
