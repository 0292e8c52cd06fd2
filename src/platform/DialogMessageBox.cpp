// Message boxes: answered by a test's responder, else shown with Qt in a nested loop.

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include "platform/Dialog.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

namespace {

// The one responder that SetMessageBoxResponder writes and ShowMessageBox reads. Being a
// function-local static, it is built on first use, and it stays empty until a test sets it.
MessageBoxResponder& Responder() {
  static MessageBoxResponder responder;
  return responder;
}

// Zero stands for "no answer yet"; ShowMessageBox replaces it with the box's escape answer.
int AnswerFor(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return kIdOk;
    case QMessageBox::Cancel:
      return kIdCancel;
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    default:
      return 0;
  }
}

}  // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

int ShowMessageBox(WindowId owner, const char* text, const char* caption, uint32_t flags) {
  MessageBoxInfo info;
  info.owner = IsWindow(owner) ? owner : kNoWindow;
  info.text = text != nullptr ? text : "";
  info.defaultCaption = caption == nullptr;
  info.caption = caption != nullptr ? caption : "Error";
  info.flags = flags;
  if (Responder()) return Responder()(info);
  if (QApplication::instance() == nullptr) return 0;

  detail::WindowRecord* ownerRecord = detail::FindRecord(info.owner);
  QWidget* parent = ownerRecord != nullptr && ownerRecord->frame ? ownerRecord->frame->window() : nullptr;
  QPointer<QMessageBox> box = new QMessageBox(parent);
  box->setWindowTitle(detail::ToQt(info.caption));
  box->setText(detail::ToQt(info.text));
  box->setTextFormat(Qt::PlainText);
  switch (flags & 0x0F) {
    case kBoxOkCancel:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case kBoxYesNo:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    default:
      box->setStandardButtons(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Ok);
      break;
  }
  switch (flags & 0xF0) {
    case kBoxIconError:
      box->setIcon(QMessageBox::Critical);
      break;
    case kBoxIconQuestion:
      box->setIcon(QMessageBox::Question);
      break;
    case kBoxIconWarning:
      box->setIcon(QMessageBox::Warning);
      break;
    case kBoxIconInformation:
      box->setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // Task- and system-modal boxes block every window; a box with an owner blocks its owner; a box
  // without either blocks nothing, as the window system does.
  if (flags & (kBoxSystemModal | kBoxTaskModal)) {
    box->setWindowModality(Qt::ApplicationModal);
  } else if (parent != nullptr) {
    box->setWindowModality(Qt::WindowModal);
  } else {
    box->setWindowModality(Qt::NonModal);
  }
  // A box stands centred on its owner, frames included; one without owner on the program's window in
  // front. Qt's own placement misses by the title bar, which the window manager adds only later.
  const detail::WindowRecord* anchor = ownerRecord != nullptr && ownerRecord->topLevel ? ownerRecord : nullptr;
  if (anchor == nullptr) {
    const QWidget* active = QApplication::activeWindow();
    for (const detail::WindowRecord* record : detail::AllRecords()) {
      if (!record->topLevel || !record->frame || !record->frame->isVisible()) continue;
      if (anchor == nullptr || record->frame->window() == active) anchor = record;
    }
  }
  if (anchor != nullptr && anchor->frame) {
    box->adjustSize();
    const QMargins frame = anchor->frameMargins;
    QRect placed(QPoint(0, 0), box->size().grownBy(frame));
    placed.moveCenter(anchor->frame->geometry().marginsAdded(frame).center());
    box->move(placed.topLeft());
  }
  int answer = 0;
  QEventLoop loop;
  QObject::connect(box, &QMessageBox::finished, &loop, [&]() {
    if (box)
      answer = AnswerFor(static_cast<QMessageBox::StandardButton>(box->standardButton(box->clickedButton())));
    loop.quit();
  });
  box->show();
  loop.exec();
  if (box) {
    if (answer == 0 && box->clickedButton() != nullptr) {
      answer = AnswerFor(static_cast<QMessageBox::StandardButton>(box->standardButton(box->clickedButton())));
    }
    box->deleteLater();
  }
  // A box closed with its close button counts as its escape answer.
  if (answer == 0)
    answer = (flags & 0x0F) == kBoxYesNo ? kIdNo : (flags & 0x0F) == kBoxOkCancel ? kIdCancel : kIdOk;
  return answer;
}

}  // namespace plat
