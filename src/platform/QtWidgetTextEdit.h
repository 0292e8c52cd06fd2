#pragma once

// The multi-line edit: a QPlainTextEdit whose text area can be placed by the program, which moves
// or squeezes the text for its animations. Includes Qt.

#include <QPlainTextEdit>

namespace plat::detail {

class QtWidgetTextEdit : public QPlainTextEdit {
 public:
  explicit QtWidgetTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}
  void SetTextAreaMargins(int left, int top, int right, int bottom) {
    setViewportMargins(left, top, right, bottom);
  }
};

}  // namespace plat::detail
