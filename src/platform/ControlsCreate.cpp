// Making the Qt widgets behind the built-in control classes and wiring their notifications.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/QtControlWidgetFilter.h"
#include "platform/QtWidgetFitValidator.h"
#include "platform/QtWidgetRecord.h"
#include "platform/QtWidgetTextEdit.h"
#include "platform/System.h"

namespace plat::detail {

namespace {

// Sends a control's notification to its parent as kMsgCommand, with the control number low and the
// code high: number 5 with kEditChange gives 0x03000005. The Make functions below build one Qt
// widget per control and connect its signals to this function or to Scroll, and
// CreateControlWidget picks among them by class name. The handlers keep the window id instead of
// the record, and it is looked up for each message, so a control that is gone or being destroyed
// stays silent.
void Notify(WindowId control, uint16_t code) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr || record->destroying) return;
  SendMessage(record->parent, kMsgCommand, PackWord(static_cast<uint32_t>(record->controlId), code),
              static_cast<LParam>(control));
}

// Packs the other way round from Notify, with the code low and the position high: thumb track (5)
// at position 20 gives 0x00140005.
void Scroll(WindowId control, uint32_t message, uint16_t code, int position) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr || record->destroying) return;
  SendMessage(record->parent, message, PackWord(code, static_cast<uint32_t>(position)),
              static_cast<LParam>(control));
}

// Called for every text change of an edit: the program's own writes count as changes, and only the
// user's edits are announced as updates first.
void EditTextChanged(WindowId control) {
  WindowRecord* record = FindRecord(control);
  if (record == nullptr) return;
  // The parent may destroy the control while it handles the update. The second Notify looks the id
  // up again and then sends nothing, so `record` must not be used after this line.
  if (!record->programWrite) Notify(control, kEditUpdate);
  Notify(control, kEditChange);
}

QWidget* MakeButton(WindowRecord& record, const QString& text, QWidget* parent) {
  const WindowId id = record.id;
  // The button kind is a number in the low four bits, so it is compared as a whole and not tested
  // bit by bit.
  if ((record.style & 0x0F) == kButtonGroupBox) {
    auto* box = new QGroupBox(text, parent);
    // A frame around other controls: it must never take their clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The frame takes no focus either, so a dialog leaves it out of the tab order.
    box->setFocusPolicy(Qt::NoFocus);
    // Puts the frame beneath the siblings that exist already; those made later are stacked above
    // it anyway.
    box->lower();
    return box;
  }
  auto* button = new QPushButton(text, parent);
  // Qt makes push buttons inside a QDialog auto-default, and those become the default when
  // focused. With this off, the style alone decides which button is the default.
  button->setAutoDefault(false);
  button->setDefault((record.style & 0x0F) == kButtonDefPush);
  button->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(button, &QPushButton::clicked, [id]() { Notify(id, kButtonClicked); });
  return button;
}

// Builds a multi-line or single-line edit. In both branches the starting text goes in before
// textChanged is connected, so creating a box with text sends the parent no change notification.
QWidget* MakeEdit(WindowRecord& record, const QString& text, QWidget* parent) {
  const WindowId id = record.id;
  const uint32_t style = record.style;
  QWidget* widget = nullptr;
  if (style & kEditMultiLine) {
    auto* edit = new QtWidgetTextEdit(parent);
    // The whole box shows the text background, also where a moved format rectangle leaves no text.
    edit->setBackgroundRole(QPalette::Base);
    edit->setAutoFillBackground(true);
    edit->setReadOnly(style & kEditReadOnly);
    // Lines wrap at the box's width unless the style asks for some form of horizontal scrolling.
    edit->setLineWrapMode((style & kEditAutoHScroll) || (style & kStyleHScroll)
                              ? QPlainTextEdit::NoWrap
                              : QPlainTextEdit::WidgetWidth);
    // Bars are always on or always off, never as needed, so the width left for the text does not
    // change as the text grows.
    edit->setVerticalScrollBarPolicy((style & kStyleVScroll) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((style & kStyleHScroll) ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
    // Either style bit is enough to keep the frame; it goes only when both are missing.
    if (!(style & kStyleBorder) && !(record.exStyle & kExStyleClientEdge))
      edit->setFrameShape(QFrame::NoFrame);
    // replace() changes the string in place, so it works on a copy of the constant text.
    // SetControlText makes the same conversion for later texts.
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QObject::connect(edit, &QPlainTextEdit::textChanged, [id]() { EditTextChanged(id); });
    widget = edit;
  } else {
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(style & kEditReadOnly);
    if (!(style & kStyleBorder) && !(record.exStyle & kExStyleClientEdge)) edit->setFrame(false);
    // A box without horizontal scrolling takes only as much text as it can show.
    if (!(style & kEditAutoHScroll)) edit->setValidator(new QtWidgetFitValidator(edit));
    QObject::connect(edit, &QLineEdit::textChanged, [id]() { EditTextChanged(id); });
    widget = edit;
  }
  // Strong focus accepts both Tab and clicks. RunModalDialog reads this policy when it builds the
  // tab order.
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->installEventFilter(new QtControlWidgetFilter(id, widget));
  return widget;
}

QWidget* MakeList(WindowRecord& record, QWidget* parent) {
  const WindowId id = record.id;
  auto* list = new QListWidget(parent);
  // ListGetSelection relies on there being at most one selected entry.
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy((record.style & kStyleVScroll) ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (!(record.style & kStyleBorder)) list->setFrameShape(QFrame::NoFrame);
  list->setFocusPolicy(Qt::StrongFocus);
  // Read once and copied into the handlers, so a later change of the style bit does not switch
  // notifications on or off.
  const bool notify = (record.style & kListNotify) != 0;
  QObject::connect(list, &QListWidget::itemSelectionChanged, [id, notify]() {
    WindowRecord* live = FindRecord(id);
    // ListAddString and ListSetSelection set programWrite while they work, which keeps the
    // selection changes they cause from the parent.
    if (live == nullptr || live->programWrite || !notify) return;
    Notify(id, kListSelChange);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, [id, notify](QListWidgetItem*) {
    if (notify) Notify(id, kListDblClk);
  });
  // A click on the entry that is selected already changes no selection; the filter notifies it.
  if (notify) list->viewport()->installEventFilter(new QtControlWidgetFilter(id, list));
  return list;
}

// Makes an icon or a text label. The icon branch takes `text` as the name of an icon, and an
// unknown name leaves the label empty.
QWidget* MakeStatic(WindowRecord& record, const std::string& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  const uint32_t kind = record.style & 0x0F;
  if (kind == kStaticIcon) {
    // Icons show at the standard icon size in the control's top-left corner.
    const QIcon icon = IconFor(FindIcon(text));
    if (!icon.isNull()) {
      QPixmap picture = icon.pixmap(QSize(32, 32));
      // A QIcon does not enlarge its pictures, so a smaller one comes back at its own size and is
      // scaled up here. The proportions are kept: 24 by 12 becomes 32 by 16.
      if (picture.size() != QSize(32, 32))
        picture = picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::FastTransformation);
      label->setPixmap(picture);
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A picture label has no text in Qt, so the name is kept in the record, where GetControlText
    // reads it.
    record.text = text;
    return label;
  }
  label->setText(ToQt(text));
  // Without this Qt would guess the format and could render a text that looks like markup instead
  // of showing it as typed.
  label->setTextFormat(Qt::PlainText);
  // Wrapping is the starting state; FitStaticText turns it off for a label with room for only one
  // line.
  label->setWordWrap(true);
  Qt::Alignment alignment = Qt::AlignTop;
  alignment |= kind == kStaticCenter  ? Qt::AlignHCenter
               : kind == kStaticRight ? Qt::AlignRight
                                      : Qt::AlignLeft;
  label->setAlignment(alignment);
  return label;
}

// The scroll code of a step that the user asked for (arrows, page clicks, keys); false for others.
bool StepCodeFor(int action, uint16_t* code) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      *code = kScrollLineUp;
      return true;
    case QAbstractSlider::SliderSingleStepAdd:
      *code = kScrollLineDown;
      return true;
    case QAbstractSlider::SliderPageStepSub:
      *code = kScrollPageUp;
      return true;
    case QAbstractSlider::SliderPageStepAdd:
      *code = kScrollPageDown;
      return true;
    case QAbstractSlider::SliderToMinimum:
      *code = kScrollTop;
      return true;
    case QAbstractSlider::SliderToMaximum:
      *code = kScrollBottom;
      return true;
    // Thumb drags (SliderMove) end up here. `code` is left untouched, and each caller handles
    // drags in its own way.
    default:
      return false;
  }
}

QWidget* MakeScrollBar(WindowRecord& record, QWidget* parent) {
  const WindowId id = record.id;
  const bool vertical = (record.style & kScrollVert) != 0;
  auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  // This range holds until ScrollBarSetRange replaces it.
  bar->setRange(0, 100);
  // Using the bar leaves the keyboard focus where it was, for instance in the edit next to it.
  bar->setFocusPolicy(Qt::NoFocus);
  const uint32_t message = vertical ? kMsgVScroll : kMsgHScroll;
  QObject::connect(bar, &QScrollBar::actionTriggered, [id, bar, message](int action) {
    uint16_t code = kScrollThumbTrack;
    // For a drag the first test fails, StepCodeFor is not called and `code` stays
    // kScrollThumbTrack. Steps get their own code, and any other action is dropped.
    if (action != QAbstractSlider::SliderMove && !StepCodeFor(action, &code)) return;
    // Qt emits actionTriggered after moving sliderPosition() but before updating value(), so
    // value() would still give the old position.
    Scroll(id, message, code, bar->sliderPosition());
  });
  // Ends a drag: after the track messages the parent gets one thumb position message with the
  // final place.
  QObject::connect(bar, &QScrollBar::sliderReleased, [id, bar, message]() {
    Scroll(id, message, kScrollThumbPosition, bar->sliderPosition());
  });
  return bar;
}

QWidget* MakeTrackbar(WindowRecord& record, QWidget* parent) {
  const WindowId id = record.id;
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, 100);
  // A click beside the thumb moves it by one unit, the same as an arrow key.
  slider->setPageStep(1);
  slider->setFocusPolicy(Qt::StrongFocus);
  if (record.style & kTrackAutoTicks) {
    slider->setTickPosition(QSlider::TicksBelow);
    // One tick for each position.
    slider->setTickInterval(1);
  }
  // Reports each move of a drag. The same drag also raises actionTriggered, but StepCodeFor
  // refuses SliderMove there, so the move is not announced twice.
  QObject::connect(slider, &QSlider::sliderMoved,
                   [id](int position) { Scroll(id, kMsgHScroll, kTrackThumbTrack, position); });
  // Dragging to 7 thus ends with code 4 and then code 8, both at position 7. The end code comes
  // last, so a parent can wait for it before it acts on the result.
  QObject::connect(slider, &QSlider::sliderReleased, [id, slider]() {
    Scroll(id, kMsgHScroll, kScrollThumbPosition, slider->sliderPosition());
    Scroll(id, kMsgHScroll, kTrackEndTrack, slider->sliderPosition());
  });
  // Keys and clicks beside the thumb move it by a step; the move is announced, then its end.
  QObject::connect(slider, &QSlider::actionTriggered, [id, slider](int action) {
    uint16_t code = 0;
    if (!StepCodeFor(action, &code)) return;
    // Read once, so that the step and its end carry the same position even if the parent moves the
    // slider while handling the first message.
    const int position = slider->sliderPosition();
    Scroll(id, kMsgHScroll, code, position);
    Scroll(id, kMsgHScroll, kTrackEndTrack, position);
  });
  return slider;
}

}  // namespace

// Makes the Qt widget for a built-in class and returns null if the class is unknown, is no control
// class or matches none of the names below. It sends nothing to the parent itself.
QWidget* CreateControlWidget(WindowRecord& record, const std::string& className, const std::string& text,
                             QWidget* parentWidget) {
  const ClassRecord* windowClass = FindClass(className);
  if (windowClass == nullptr || !windowClass->control) return nullptr;
  const std::string& name = windowClass->info.name;
  const QString qtext = ToQt(text);
  QWidget* widget = nullptr;
  if (name == kButtonClass) {
    widget = MakeButton(record, qtext, parentWidget);
  } else if (name == kEditClass) {
    // Any text change raised while the box is being built counts as the program's own and not as
    // the user's.
    record.programWrite = true;
    widget = MakeEdit(record, qtext, parentWidget);
    record.programWrite = false;
  } else if (name == kListBoxClass) {
    widget = MakeList(record, parentWidget);
  } else if (name == kStaticClass) {
    // Gets the original string and not the converted one, because an icon name is looked up and
    // stored as it was given.
    widget = MakeStatic(record, text, parentWidget);
  } else if (name == kScrollBarClass) {
    widget = MakeScrollBar(record, parentWidget);
  } else if (name == kTrackbarClass) {
    widget = MakeTrackbar(record, parentWidget);
  }
  // Qt shows child widgets together with their parent unless they were hidden explicitly, so a
  // control without the visible style has to be hidden here.
  if (widget != nullptr && (record.style & kStyleVisible) == 0) widget->hide();
  return widget;
}

}  // namespace plat::detail
