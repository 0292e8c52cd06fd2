#include "platform/QtWidgetFitValidator.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace plat::detail {

QtWidgetFitValidator::QtWidgetFitValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

QValidator::State QtWidgetFitValidator::validate(QString& input, int&) const {
  // The room for text is the box less its frame and the line edit's own side margins.
  QStyleOptionFrame option;
  option.initFrom(edit_);
  option.lineWidth =
      edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
  const QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
  const QMargins margins = edit_->textMargins();
  const int room = contents.width() - margins.left() - margins.right() - 4;
  return edit_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
}

}  // namespace plat::detail
