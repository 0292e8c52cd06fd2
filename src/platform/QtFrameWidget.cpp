/*
 * Turns Qt's events on a top-level window into updates of its record and messages to its
 * procedure. Handlers find the record by id each time rather than keep a pointer, and do without
 * it when it is gone. Resizing, moving and minimising go through the Sync helpers, while closing
 * and activation are sent as messages.
 */
#include "platform/QtFrameWidget.h"

#include <QCloseEvent>

#include "platform/QtWidgetRecord.h"

namespace plat::detail {

QtFrameWidget::QtFrameWidget(WindowId window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), window_(window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void QtFrameWidget::closeEvent(QCloseEvent* event) {
  // The window's procedure decides: its default handling destroys the window.
  event->ignore();
  WindowRecord* record = FindRecord(window_);
  if (record == nullptr || record->destroying) return;
  // A disabled window, such as one behind a modal dialog, drops the close request.
  if (!isEnabled()) return;
  SendMessage(window_, kMsgClose, 0, 0);
}

void QtFrameWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (WindowRecord* record = FindRecord(window_)) {
    // Layout runs first so that the client size is read after the client has its new place.
    LayoutFrame(*record);
    SyncClientSize(*record);
  }
}

void QtFrameWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (WindowRecord* record = FindRecord(window_)) SyncClientOrigin(*record);
}

void QtFrameWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    if (WindowRecord* record = FindRecord(window_)) SyncMinimized(*record, isMinimized());
  }
  if (event->type() == QEvent::ActivationChange) {
    WindowRecord* record = FindRecord(window_);
    if (record != nullptr && !record->destroying)
      SendMessage(window_, kMsgActivate, isActiveWindow() ? 1 : 0, 0);
    // A click on a window that an owned window disabled brings that owned window to the front.
    record = FindRecord(window_);
    // Looked up again because the activate message may have destroyed the window.
    if (record != nullptr && !record->destroying && isActiveWindow() && !isEnabled())
      ActivateOwnedWindow(*record);
  }
}

}  // namespace plat::detail
