/*
 * Reports a control's focus changes, and clicks on a list entry that is already selected, to the
 * parent window as commands carrying the control's number and a notification code. It also applies
 * the edit colours when the widget is shown. Events are only observed: each path ends in the base
 * filter, which lets them through.
 */
#include "platform/QtControlWidgetFilter.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/Controls.h"
#include "platform/QtWidgetRecord.h"

namespace plat::detail {

QtControlWidgetFilter::QtControlWidgetFilter(WindowId control, QObject* parent)
    : QObject(parent), control_(control) {}

bool QtControlWidgetFilter::eventFilter(QObject* watched, QEvent* event) {
  WindowRecord* record = FindRecord(control_);
  if (record == nullptr || record->destroying) return QObject::eventFilter(watched, event);
  const int id = record->controlId;
  const WindowId parent = record->parent;
  auto* list = qobject_cast<QListWidget*>(watched->parent());
  // Qt delivers a list's mouse events to its viewport, a child of the list, so that is the object
  // to compare with.
  if (list != nullptr && watched == list->viewport()) {
    // A list box reports a click on its selected entry as a selection change, as for any other entry.
    if (event->type() == QEvent::MouseButtonPress && !record->programWrite) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
      // The filter runs before the list handles the press, so an entry selected here was selected
      // before the click.
      if (mouse->button() == Qt::LeftButton && item != nullptr && item->isSelected()) {
        SendMessage(parent, kMsgCommand, PackWord(static_cast<uint32_t>(id), kListSelChange),
                    static_cast<LParam>(control_));
      }
    }
    return QObject::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::FocusIn:
      // Posted, not sent, so the parent's handler runs after Qt has finished moving the focus.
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

}  // namespace plat::detail
