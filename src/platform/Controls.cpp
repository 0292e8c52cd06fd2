// Operations on the built-in controls.

#include "platform/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "platform/Internal.h"
#include "platform/QtWidgetRecord.h"
#include "platform/QtWidgetTextEdit.h"

namespace plat {

using detail::FindRecord;
using detail::WindowRecord;

namespace {

// Looks the control up afresh on every call and gives null for an unknown id, a client widget that
// is gone or a widget of another kind. The functions below therefore need one null test, and the
// edit functions can try the single-line type first and then the multi-line one.
template <typename T>
T* ControlWidget(WindowId control) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr || !record->client) return nullptr;
  return dynamic_cast<T*>(record->client.data());
}

// Marks a change as the program's own while `write` runs, so that it is not announced as the user's.
template <typename F>
void ProgramWrite(WindowId control, F write) {
  // An unknown control means that `write` is not run at all.
  WindowRecord* record = FindRecord(control);
  if (record == nullptr) return;
  record->programWrite = true;
  write();
  // Setting a value can run signal handlers, and those may destroy the window, so the first
  // pointer is not used again after `write`.
  record = FindRecord(control);
  if (record != nullptr) record->programWrite = false;
}

QColor ToQColor(Color color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

}  // namespace

namespace detail {

bool SetControlText(WindowRecord& record, const std::string& text) {
  // False leaves the text to the caller: the window is no built-in control or has no client
  // widget. A control that matches none of the types below still answers true.
  if (record.windowClass == nullptr || !record.windowClass->control || !record.client) return false;
  QWidget* widget = record.client.data();
  const QString qtext = ToQt(text);
  const WindowId id = record.id;
  if (auto* button = dynamic_cast<QPushButton*>(widget)) {
    button->setText(qtext);
  } else if (auto* box = dynamic_cast<QGroupBox*>(widget)) {
    box->setTitle(qtext);
  } else if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
    // Edits are set under the program-write mark because changing their text raises a change
    // signal; buttons, group boxes and labels have none to mark.
    ProgramWrite(id, [line, &qtext]() { line->setText(qtext); });
  } else if (auto* multi = dynamic_cast<QPlainTextEdit*>(widget)) {
    // Lines of a multi-line box end with CR LF in the program's texts.
    QString lines = qtext;
    // The widget gets bare LF line ends: "a\r\nb" becomes "a\nb".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ProgramWrite(id, [multi, &lines]() { multi->setPlainText(lines); });
  } else if (auto* label = dynamic_cast<QLabel*>(widget)) {
    // The low four bits of the style give the kind of static. An icon's text is a name to look up,
    // so it is not put on the label.
    if ((record.style & 0x0F) != kStaticIcon) {
      label->setText(qtext);
      FitStaticText(record);
    }
  }
  return true;
}

// Asks the live widget first, since the user may have edited the text. An icon and controls
// without a text of their own answer from the record. On false, *out is not touched.
bool GetControlText(const WindowRecord& record, std::string* out) {
  if (record.windowClass == nullptr || !record.windowClass->control || !record.client) return false;
  QWidget* widget = record.client.data();
  if (auto* button = dynamic_cast<QPushButton*>(widget)) {
    *out = FromQt(button->text());
  } else if (auto* box = dynamic_cast<QGroupBox*>(widget)) {
    *out = FromQt(box->title());
  } else if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
    *out = FromQt(line->text());
  } else if (auto* multi = dynamic_cast<QPlainTextEdit*>(widget)) {
    *out = FromQt(multi->toPlainText());
  } else if (auto* label = dynamic_cast<QLabel*>(widget)) {
    *out = (record.style & 0x0F) == kStaticIcon ? record.text : FromQt(label->text());
  } else {
    *out = record.text;
  }
  return true;
}

// Widens a one-line label whose text is too long for its box, growing it away from the aligned
// side; a box at least two text lines high wraps instead.
void FitStaticText(WindowRecord& record) {
  auto* label = dynamic_cast<QLabel*>(record.client.data());
  if (label == nullptr || (record.style & 0x0F) == kStaticIcon) return;
  // The declared box is kept before the first resize, and every fit starts from it. Repeated fits
  // thus do not add up, and a shorter text gets the declared box back.
  if (!record.declaredGeometry.isValid()) record.declaredGeometry = label->geometry();
  const QRect declared = record.declaredGeometry;
  const QFontMetrics metrics(label->font());
  // With a font 14 pixels high, a box of 27 pixels counts as one line and a box of 28 wraps.
  const bool oneLine = declared.height() < 2 * metrics.height();
  const int needed = metrics.horizontalAdvance(label->text()) + 1;
  label->setWordWrap(!oneLine);
  if (!oneLine || needed <= declared.width()) {
    label->setGeometry(declared);
    return;
  }
  const int extra = needed - declared.width();
  const uint32_t kind = record.style & 0x0F;
  // Example: a box at left 10, width 50, with 60 needed has extra 10. Right-aligned text then
  // starts at 0, centred text at 5 and left-aligned text stays at 10.
  const int left = kind == kStaticRight    ? declared.left() - extra
                   : kind == kStaticCenter ? declared.left() - extra / 2
                                           : declared.left();
  label->setGeometry(left, declared.top(), needed, declared.height());
}

void ApplyEditColors(WindowRecord& record) {
  // Both ids are copied before the message goes out: the parent's handler runs arbitrary code and
  // may destroy the control, so `record` is not used after the call.
  const WindowId id = record.id;
  const WindowId parent = record.parent;
  ControlColors colors;
  const Result answer =
      SendMessage(parent, kMsgCtlColorEdit, reinterpret_cast<WParam>(&colors), static_cast<LParam>(id));
  WindowRecord* live = FindRecord(id);
  // A zero answer means that the parent gave no colours, and the palette stays as it is.
  if (answer == 0 || live == nullptr || !live->client) return;
  QPalette palette = live->client->palette();
  // All three groups are set, or the colours would change when the window loses activation or the
  // box is disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Text, ToQColor(colors.text));
    palette.setColor(group, QPalette::Base, ToQColor(colors.background));
    // The box's own background also shows where a moved or narrowed text area leaves it bare.
    palette.setColor(group, QPalette::Window, ToQColor(colors.background));
  }
  live->client->setPalette(palette);
  // Without this Qt would not fill the widget with the Window colour set above.
  live->client->setAutoFillBackground(true);
}

}  // namespace detail

// A linear search that returns the first match, so children sharing a number are not told apart.
// Top-level windows are passed over even when parent and number fit.
WindowId GetControl(WindowId parent, int controlId) {
  for (WindowRecord* record : detail::AllRecords()) {
    if (record->parent == parent && !record->topLevel && record->controlId == controlId) return record->id;
  }
  return kNoWindow;
}

// 0 stands for an unknown window as well as for a control whose number is 0.
int GetControlId(WindowId control) {
  WindowRecord* record = FindRecord(control);
  return record == nullptr ? 0 : record->controlId;
}

bool EditGetCaretPos(WindowId edit, Point* out) {
  if (out == nullptr) return false;
  if (auto* line = ControlWidget<QLineEdit>(edit)) {
    // QLineEdit keeps its cursor rectangle protected, so the position comes from the input method
    // query.
    const QPoint p = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft();
    *out = Point{p.x(), p.y()};
    return true;
  }
  if (auto* multi = ControlWidget<QPlainTextEdit>(edit)) {
    // cursorRect is relative to the viewport, which margins can shift inside the box, hence the
    // mapping to the edit's own coordinates.
    const QPoint p = multi->viewport()->mapTo(multi, multi->cursorRect().topLeft());
    *out = Point{p.x(), p.y()};
    return true;
  }
  return false;
}

Rect EditGetFormatRect(WindowId edit) {
  if (auto* multi = ControlWidget<QPlainTextEdit>(edit)) {
    const QRect r = multi->viewport()->geometry();
    // Right and bottom are exclusive here, while QRect::right() is one less: left 2 and width 100
    // give 102, not 101.
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  if (auto* line = ControlWidget<QLineEdit>(edit)) {
    const QRect r = line->rect();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  return Rect{};
}

void EditSetFormatRect(WindowId edit, const Rect& rect, bool redraw) {
  auto* multi = ControlWidget<detail::QtWidgetTextEdit>(edit);
  if (multi == nullptr) return;
  // The text area is the edit's viewport; margins (negative ones too) place it where the rectangle
  // says, so the text moves or is squeezed with it.
  const QRect frame = multi->contentsRect();
  // Each margin is the distance from the contents rectangle inwards. With contents from 1, 200
  // wide, a rectangle from 5 to 150 gives left 4 and right 1 + 200 - 150 = 51; a rectangle
  // starting at -10 gives left -11.
  const int left = rect.left - frame.left();
  const int top = rect.top - frame.top();
  const int right = frame.left() + frame.width() - rect.right;
  const int bottom = frame.top() + frame.height() - rect.bottom;
  multi->SetTextAreaMargins(left, top, right, bottom);
  if (redraw) multi->repaint();
}

// A negative start drops the selection; a negative or too large end means the end of the text, so
// 0 and -1 select everything.
void EditSetSelection(WindowId edit, int start, int end) {
  if (auto* line = ControlWidget<QLineEdit>(edit)) {
    if (start < 0) {
      line->deselect();
      return;
    }
    const int length = line->text().size();
    if (end < 0 || end > length) end = length;
    // Qt takes a length here, not an end position.
    line->setSelection(start, end - start);
    return;
  }
  if (auto* multi = ControlWidget<QPlainTextEdit>(edit)) {
    QTextCursor cursor = multi->textCursor();
    // The count includes the closing paragraph separator: "abc" counts 4 and has length 3.
    const int length = multi->document()->characterCount() - 1;
    if (start < 0) {
      cursor.clearSelection();
    } else {
      if (end < 0 || end > length) end = length;
      // The first call sets the anchor and the second moves the caret away from it, so their order
      // decides which end the caret is on.
      cursor.setPosition(std::min(start, length));
      cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    // textCursor() gave a copy, so nothing shows until it is set back.
    multi->setTextCursor(cursor);
  }
}

int ListAddString(WindowId list, const std::string& text) {
  auto* widget = ControlWidget<QListWidget>(list);
  WindowRecord* record = FindRecord(list);
  if (widget == nullptr) return -1;
  // The entry keeps the bytes it was given (a file name need not be UTF-8) and shows them decoded.
  const QString entry = detail::DecodeText(text.data(), static_cast<int>(text.size()));
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  int row = widget->count();
  // The record exists here, because the widget was found through it.
  if (record->style & kListSort) {
    // Sorted without regard to letter case; equal entries keep their order of arrival.
    row = 0;
    // Compares the shown text, not the bytes, and relies on the rows being sorted already. Adding
    // "Beta" to "alpha", "beta", "gamma" passes the equal entry and gives row 2.
    while (row < widget->count() &&
           QString::compare(widget->item(row)->text(), entry, Qt::CaseInsensitive) <= 0) {
      ++row;
    }
  }
  ProgramWrite(list, [widget, row, &entry, &bytes]() {
    auto* item = new QListWidgetItem(entry);
    // The bytes are attached before the insertion, so the entry is complete once it is in the
    // list. The list then owns the item.
    item->setData(Qt::UserRole, bytes);
    widget->insertItem(row, item);
  });
  return row;
}

int ListGetCount(WindowId list) {
  auto* widget = ControlWidget<QListWidget>(list);
  return widget == nullptr ? 0 : widget->count();
}

// A bad index or another kind of control gives an empty string, which an empty entry gives too.
std::string ListGetText(WindowId list, int index) {
  auto* widget = ControlWidget<QListWidget>(list);
  if (widget == nullptr || index < 0 || index >= widget->count()) return std::string();
  const QVariant bytes = widget->item(index)->data(Qt::UserRole);
  // Returns the original bytes; the shown text serves only for an item that carries none.
  if (bytes.isValid()) return bytes.toByteArray().toStdString();
  return detail::FromQt(widget->item(index)->text());
}

int ListGetSelection(WindowId list) {
  auto* widget = ControlWidget<QListWidget>(list);
  if (widget == nullptr) return -1;
  const QList<QListWidgetItem*> selected = widget->selectedItems();
  // Reads the selection rather than the current row, since a Qt list can have a current row that
  // is not selected.
  return selected.isEmpty() ? -1 : widget->row(selected.first());
}

void ListSetSelection(WindowId list, int index) {
  auto* widget = ControlWidget<QListWidget>(list);
  if (widget == nullptr) return;
  ProgramWrite(list, [widget, index]() {
    // Every index out of range acts like -1. Both the highlight and the current row are cleared,
    // as Qt keeps them apart.
    if (index < 0 || index >= widget->count()) {
      widget->clearSelection();
      widget->setCurrentRow(-1);
    } else {
      widget->setCurrentRow(index);
      widget->scrollToItem(widget->item(index));
    }
  });
}

void TrackbarSetRange(WindowId track, int minimum, int maximum, bool redraw) {
  auto* slider = ControlWidget<QSlider>(track);
  if (slider == nullptr) return;
  // A new range can move the value to fit and so raise a change signal, hence the mark. A maximum
  // below the minimum is lifted to it: 10 and 5 give the range 10 to 10.
  ProgramWrite(track,
               [slider, minimum, maximum]() { slider->setRange(minimum, std::max(minimum, maximum)); });
  if (redraw) slider->update();
}

void TrackbarSetPos(WindowId track, int position, bool redraw) {
  auto* slider = ControlWidget<QSlider>(track);
  if (slider == nullptr) return;
  // Qt clamps the value to the current range, so the range must be set first: 50 in a range of 0
  // to 10 becomes 10.
  ProgramWrite(track, [slider, position]() { slider->setValue(position); });
  if (redraw) slider->update();
}

int TrackbarGetPos(WindowId track) {
  auto* slider = ControlWidget<QSlider>(track);
  // sliderPosition follows the thumb during a drag even when the slider's value is not updated
  // until release.
  return slider == nullptr ? 0 : slider->sliderPosition();
}

int TrackbarGetMin(WindowId track) {
  auto* slider = ControlWidget<QSlider>(track);
  return slider == nullptr ? 0 : slider->minimum();
}

int TrackbarGetMax(WindowId track) {
  auto* slider = ControlWidget<QSlider>(track);
  return slider == nullptr ? 0 : slider->maximum();
}

// Works like TrackbarSetRange, but the type test accepts scroll bars only; a trackbar's id does
// nothing here.
void ScrollBarSetRange(WindowId bar, int minimum, int maximum, bool redraw) {
  auto* widget = ControlWidget<QScrollBar>(bar);
  if (widget == nullptr) return;
  ProgramWrite(bar, [widget, minimum, maximum]() { widget->setRange(minimum, std::max(minimum, maximum)); });
  if (redraw) widget->update();
}

void ScrollBarSetPos(WindowId bar, int position, bool redraw) {
  auto* widget = ControlWidget<QScrollBar>(bar);
  if (widget == nullptr) return;
  // The range must already be in place, since the position is clamped to it.
  ProgramWrite(bar, [widget, position]() { widget->setValue(position); });
  if (redraw) widget->update();
}

// Works on any window with a client widget, not only on text controls.
void SetControlFont(WindowId control, const FontSpec& font, bool redraw) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr || !record->client) return;
  record->client->setFont(detail::ResolveFont(font));
  // Only queues a repaint for the event loop, whereas EditSetFormatRect paints at once.
  if (redraw) record->client->update();
}

}  // namespace plat
