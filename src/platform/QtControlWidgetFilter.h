#pragma once

// Watches a control widget for what Qt reports only as events (focus, showing, a click on a list's
// selected entry) and turns it into the control's notifications. Includes Qt.

#include <QObject>

#include "platform/Window.h"

namespace plat::detail {

class QtControlWidgetFilter : public QObject {
 public:
  QtControlWidgetFilter(WindowId control, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowId control_;
};

}  // namespace plat::detail
