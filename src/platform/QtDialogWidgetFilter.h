#pragma once

// Gives a dialog the keyboard handling of a dialog: Enter presses the default button, Escape
// cancels. Installed on the dialog's widgets. Includes Qt.

#include <QObject>

#include "platform/Window.h"

namespace plat::detail {

class QtDialogWidgetFilter : public QObject {
 public:
  QtDialogWidgetFilter(WindowId dialog, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowId dialog_;
};

}  // namespace plat::detail
