#include "platform/QtControlWidgetFilter.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/Controls.h"
#include "platform/QtWidgetRecord.h"

namespace plat::detail {

QtControlWidgetFilter::QtControlWidgetFilter(WindowId control, QObject* parent) : QObject(parent), control_(control) {}

bool QtControlWidgetFilter::eventFilter(QObject* watched, QEvent* event) {
  WindowRecord* record = FindRecord(control_);
  if (record == nullptr || record->destroying) return QObject::eventFilter(watched, event);
  const int id = record->controlId;
  const WindowId parent = record->parent;
  switch (event->type()) {
    case QEvent::FocusIn:
      PostMessage(parent, kMsgCommand, PackWord(static_cast<uint32_t>(id), kEditSetFocus),
                  static_cast<LParam>(control_));
      break;
    case QEvent::FocusOut:
      PostMessage(parent, kMsgCommand, PackWord(static_cast<uint32_t>(id), kEditKillFocus),
                  static_cast<LParam>(control_));
      break;
    case QEvent::Show:
      ApplyEditColors(*record);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

QtWidgetFitValidator::QtWidgetFitValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

QValidator::State QtWidgetFitValidator::validate(QString& input, int&) const {
  // The room for text is the box less its frame and the line edit's own side margins.
  QStyleOptionFrame option;
  option.initFrom(edit_);
  option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
  const QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
  const QMargins margins = edit_->textMargins();
  const int room = contents.width() - margins.left() - margins.right() - 4;
  return edit_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
}

}  // namespace plat::detail
