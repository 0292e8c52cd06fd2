#pragma once

// The widget behind a window of one of our own classes: it shows the window's retained surface and
// turns Qt's mouse and geometry events into window messages. Includes Qt.

#include <QWidget>

#include "platform/Window.h"

namespace plat::detail {

class QtClientWidget : public QWidget {
 public:
  QtClientWidget(WindowId window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  WindowId window_;
};

}  // namespace plat::detail
