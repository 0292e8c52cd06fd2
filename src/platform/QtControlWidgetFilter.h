#pragma once

// Watches a control widget for what Qt reports only as events (focus, showing) and turns it into
// the control's notifications; also the validator that keeps a box without horizontal scrolling
// from taking more text than it can show. Includes Qt.

#include <QObject>
#include <QValidator>

#include "platform/Window.h"

class QLineEdit;

namespace plat::detail {

class QtControlWidgetFilter : public QObject {
 public:
  QtControlWidgetFilter(WindowId control, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowId control_;
};

class QtWidgetFitValidator : public QValidator {
 public:
  explicit QtWidgetFitValidator(QLineEdit* edit);
  State validate(QString& input, int& pos) const override;

 private:
  QLineEdit* edit_;
};

}  // namespace plat::detail
