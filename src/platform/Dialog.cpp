// Modal dialogs built from templates in dialog units, run in a nested loop of their own.

#include "platform/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QTimer>
#include <cmath>

#include "platform/Controls.h"
#include "platform/Internal.h"
#include "platform/QtDialogWidgetFilter.h"
#include "platform/QtWidgetRecord.h"

namespace plat {

namespace detail {

struct DialogState {
  DialogProc proc = nullptr;
  bool ended = false;
  intptr_t result = 0;
  QEventLoop* loop = nullptr;
  WindowId disabledOwner = kNoWindow;  // the owner the dialog disabled, until it is enabled again
  int baseX = 7;
  int baseY = 14;
};

}  // namespace detail

namespace {

using detail::DialogState;
using detail::FindRecord;
using detail::WindowRecord;

const char* const kDialogClass = detail::kDialogClassName;

DialogShownHook& ShownHook() {
  static DialogShownHook hook;
  return hook;
}

Result DialogWindowProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  WindowRecord* record = FindRecord(window);
  if (record == nullptr) return 0;
  if (message == kMsgCreate) {
    // A dialog's procedure starts with the init message, not with the create message.
    const auto* info = reinterpret_cast<const CreateInfo*>(lParam);
    record->dialog = static_cast<DialogState*>(info->createParam);
    return 0;
  }
  DialogState* state = record->dialog;
  if (state == nullptr) return DefaultHandler(window, message, wParam, lParam);
  const intptr_t handled = state->proc != nullptr ? state->proc(window, message, wParam, lParam) : 0;
  if (message == kMsgDestroy) {
    // However the dialog goes, its loop ends.
    if (WindowRecord* live = FindRecord(window)) {
      if (live->dialog != nullptr) {
        live->dialog->ended = true;
        if (live->dialog->loop != nullptr) live->dialog->loop->quit();
        live->dialog = nullptr;
      }
    }
    return 0;
  }
  if (handled != 0) return handled;
  switch (message) {
    case kMsgClose:
      SendMessage(window, kMsgCommand, detail::PackWord(2, kButtonClicked),
                  static_cast<LParam>(GetControl(window, 2)));
      return 0;
    case kMsgPaint:
      return DefaultHandler(window, message, wParam, lParam);
    default:
      return 0;
  }
}

void EnableDisabledOwner(DialogState& state) {
  if (state.disabledOwner != kNoWindow && IsWindow(state.disabledOwner))
    EnableWindow(state.disabledOwner, true);
  state.disabledOwner = kNoWindow;
}

bool EnsureDialogClass() {
  if (IsClassRegistered(kDialogClass)) return true;
  WindowClass windowClass;
  windowClass.name = kDialogClass;
  windowClass.style = kClassDoubleClicks;
  windowClass.proc = DialogWindowProc;
  windowClass.background = DialogFaceColor();
  return RegisterWindowClass(windowClass) != 0;
}

// The dialog's font: the system's normal dialog font stands for the classic dialog faces (it is what
// the controls show by default), any other face is resolved like a drawing font.
QFont DialogFont(const DialogTemplate& dialogTemplate) {
  const QString face = detail::ToQt(dialogTemplate.fontName).toLower();
  if (face.isEmpty() || face == QLatin1String("ms sans serif") || face == QLatin1String("ms shell dlg") ||
      face == QLatin1String("ms shell dlg 2") || face == QLatin1String("system")) {
    return QApplication::font();
  }
  FontSpec fontSpec;
  fontSpec.face = dialogTemplate.fontName;
  // Points at the usual 96 pixels per inch; a negative height names the character height.
  fontSpec.height = -((dialogTemplate.fontPoints * 96 + 36) / 72);
  return detail::ResolveFont(fontSpec);
}

void MeasureBaseUnits(const QFont& font, int* baseX, int* baseY) {
  const QFontMetrics metrics(font);
  const int total =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  *baseX = std::max(1, (total + 26) / 52);
  *baseY = std::max(1, metrics.height());
}

// Dialog units to pixels, rounding to the nearest pixel as the window system does.
int Scale(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

Rect ToPixels(const Rect& units, int baseX, int baseY) {
  return Rect{Scale(units.left, baseX, 4), Scale(units.top, baseY, 8), Scale(units.right, baseX, 4),
              Scale(units.bottom, baseY, 8)};
}

}  // namespace

Color DialogFaceColor() {
  if (QApplication::instance() == nullptr) return Rgb(0xEF, 0xEF, 0xEF);
  const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Window);
  return Rgb(face.red(), face.green(), face.blue());
}

Rect MapDialogRect(WindowId dialog, const Rect& dialogUnits) {
  WindowRecord* record = FindRecord(dialog);
  int baseX = 7, baseY = 14;
  if (record != nullptr && record->dialog != nullptr) {
    baseX = record->dialog->baseX;
    baseY = record->dialog->baseY;
  } else if (QApplication::instance() != nullptr) {
    MeasureBaseUnits(QApplication::font(), &baseX, &baseY);
  }
  return ToPixels(dialogUnits, baseX, baseY);
}

intptr_t RunModalDialog(const DialogTemplate& dialogTemplate, WindowId owner, DialogProc proc,
                        LParam initParam) {
  if (QApplication::instance() == nullptr || proc == nullptr || !EnsureDialogClass()) return -1;
  if (owner != kNoWindow && !IsWindow(owner)) owner = kNoWindow;

  DialogState state;
  state.proc = proc;
  const QFont font = DialogFont(dialogTemplate);
  MeasureBaseUnits(font, &state.baseX, &state.baseY);
  const Rect outer = ToPixels(Rect{dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
                                   dialogTemplate.y + dialogTemplate.cy},
                              state.baseX, state.baseY);
  const uint32_t style = (dialogTemplate.style | kStylePopup) & ~(kStyleVisible | kStyleChild);
  const WindowId dialog = CreateWindow(0, kDialogClass, dialogTemplate.caption, style, outer.left, outer.top,
                                       outer.Width(), outer.Height(), owner, 0, &state);
  if (dialog == kNoWindow) return -1;
  WindowRecord* record = FindRecord(dialog);
  // The template gives the size of the client area; the frame's decorations come on top.
  detail::SetFrameGeometry(*record,
                           QRect(record->frame->geometry().topLeft(), QSize(outer.Width(), outer.Height())));
  detail::SyncClientSize(*record);
  record = FindRecord(dialog);
  if (record == nullptr) return -1;
  record->frame->setFont(font);
  auto* filter = new detail::QtDialogWidgetFilter(dialog, record->frame.data());
  record->frame->installEventFilter(filter);
  record->client->installEventFilter(filter);

  QWidget* previous = nullptr;
  QWidget* firstFocus = nullptr;
  for (const DialogControl& control : dialogTemplate.controls) {
    const Rect area = ToPixels(Rect{control.x, control.y, control.x + control.cx, control.y + control.cy},
                               state.baseX, state.baseY);
    // Controls of a dialog are children, and they are shown with it.
    const uint32_t controlStyle = control.style | kStyleChild | kStyleVisible;
    const WindowId child =
        CreateWindow(control.exStyle, control.className, control.text, controlStyle, area.left, area.top,
                     area.Width(), area.Height(), dialog, control.id, nullptr);
    QWidget* widget = detail::WidgetFor(child);
    if (widget == nullptr) continue;
    widget->installEventFilter(filter);
    if (widget->focusPolicy() & Qt::TabFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      if (firstFocus == nullptr) firstFocus = widget;
      previous = widget;
    }
  }

  const Result focusDefault = SendMessage(dialog, kMsgInitDialog, 0, initParam);
  record = FindRecord(dialog);
  if (record != nullptr && !state.ended) {
    if (focusDefault != 0 && firstFocus != nullptr) firstFocus->setFocus(Qt::TabFocusReason);
    if (owner != kNoWindow && IsWindowEnabled(owner)) {
      EnableWindow(owner, false);
      state.disabledOwner = owner;
    }
    ShowWindow(dialog, true);
    SetActiveWindow(dialog);
    if (ShownHook()) {
      const DialogShownHook hook = ShownHook();
      QTimer::singleShot(0, [hook, dialog]() {
        if (IsWindow(dialog)) hook(dialog);
      });
    }
    if (!state.ended) {
      QEventLoop loop;
      state.loop = &loop;
      loop.exec();
      state.loop = nullptr;
    }
    // The owner comes back before the dialog goes, so that it gets the activation.
    EnableDisabledOwner(state);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner != kNoWindow && IsWindow(owner)) SetActiveWindow(owner);
  return state.result;
}

void EndDialog(WindowId dialog, intptr_t result) {
  WindowRecord* record = FindRecord(dialog);
  if (record == nullptr || record->dialog == nullptr) return;
  DialogState* state = record->dialog;
  state->ended = true;
  state->result = result;
  if (state->loop != nullptr) state->loop->quit();
  // The dialog goes from the screen at once, also while a later dialog's loop runs inside its own;
  // its loop returns when that one has ended.
  EnableDisabledOwner(*state);
  ShowWindow(dialog, false);
}

void SetDialogShownHook(DialogShownHook hook) { ShownHook() = std::move(hook); }

}  // namespace plat
