#pragma once

// Keeps a single-line box without horizontal scrolling from taking more text than it can show, as
// such a box does for typing. Includes Qt.

#include <QValidator>

class QLineEdit;

namespace plat::detail {

class QtWidgetFitValidator : public QValidator {
 public:
  explicit QtWidgetFitValidator(QLineEdit* edit);
  State validate(QString& input, int& pos) const override;

 private:
  QLineEdit* edit_;
};

}  // namespace plat::detail
