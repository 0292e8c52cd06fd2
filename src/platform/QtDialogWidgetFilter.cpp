/*
 * Turns Enter and Escape in a dialog's widgets into the command of a button and sends it to the
 * dialog as a click. Escape gives number 2, and EnterCommand picks the number for Enter. Keys that
 * yield no command continue to the widget.
 */
#include "platform/QtDialogWidgetFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"

namespace plat::detail {

namespace {

// The button that Enter presses: a focused push button, else the default push button, else number 1.
int EnterCommand(WindowId dialog) {
  // A focused button counts only when its parent is this dialog, so focus in another window does
  // not decide.
  const WindowId focus = WindowForWidget(QApplication::focusWidget());
  WindowRecord* focused = FindRecord(focus);
  if (focused != nullptr && focused->parent == dialog &&
      dynamic_cast<QPushButton*>(focused->client.data()) != nullptr) {
    return focused->controlId;
  }
  for (WindowRecord* record : AllRecords()) {
    // The low four bits of the style hold the button's kind; the other bits must not affect the
    // comparison.
    if (record->parent == dialog && !record->topLevel && record->windowClass->info.name == kButtonClass &&
        (record->style & 0x0F) == kButtonDefPush) {
      return record->controlId;
    }
  }
  return 1;
}

bool WantsReturn(QObject* watched) {
  WindowRecord* record = FindRecord(WindowForWidget(qobject_cast<QWidget*>(watched)));
  if (record == nullptr || record->windowClass->info.name != kEditClass) return false;
  // Both bits are needed: a multi-line edit without the second one leaves Enter to the dialog.
  return (record->style & kEditMultiLine) && (record->style & kEditWantReturn);
}

}  // namespace

QtDialogWidgetFilter::QtDialogWidgetFilter(WindowId dialog, QObject* parent)
    : QObject(parent), dialog_(dialog) {}

bool QtDialogWidgetFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || FindRecord(dialog_) == nullptr)
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Shift is not tested, so Shift+Enter acts like Enter.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QObject::eventFilter(watched, event);
  int command = 0;
  if (key->key() == Qt::Key_Escape) {
    command = 2;
  } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !WantsReturn(watched)) {
    command = EnterCommand(dialog_);
  }
  if (command == 0) return QObject::eventFilter(watched, event);
  SendMessage(dialog_, kMsgCommand, PackWord(static_cast<uint32_t>(command), kButtonClicked),
              static_cast<LParam>(GetControl(dialog_, command)));
  // Consumes the key, so the focused widget does not act on it as well.
  return true;
}

}  // namespace plat::detail
