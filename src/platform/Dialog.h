#pragma once

// Modal dialogs built from a template in dialog units, and message boxes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace plat {

struct DialogControl {
  std::string className;  // one of the control classes of Controls.h
  std::string text;
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t style = 0;  // control style bits and window style bits (kStyleVScroll, kStyleBorder ...)
  uint32_t exStyle = 0;
};

struct DialogTemplate {
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; the dialog's position is relative to the screen
  uint32_t style = 0;                // kStyleCaption, kStyleSysMenu, kStylePopup, kStyleDlgFrame ...
  std::string fontName;              // empty: the system's normal dialog font
  int fontPoints = 8;
  std::vector<DialogControl> controls;  // in tab order
};

// The dialog procedure returns nonzero when it handled the message. Unhandled messages get the
// dialog's default handling: Enter presses the default button (command 1), Escape and the close box
// send command 2, paint erases to the dialog face colour.
using DialogProc = intptr_t (*)(WindowId dialog, uint32_t message, WParam wParam, LParam lParam);

// Runs the dialog in a nested message loop until EndDialog; returns its result, or -1 when it could not
// be made. A dialog without owner disables no window; one with an owner disables the owner meanwhile.
// The dialog window gets kMsgInitDialog (lParam = initParam) before it is shown; a nonzero answer puts
// the focus on the first control that takes it. The controls are visible children in template order,
// which is the tab order. The dialog's window class reports double clicks.
intptr_t RunModalDialog(const DialogTemplate& dialogTemplate, WindowId owner, DialogProc proc,
                        LParam initParam);
void EndDialog(WindowId dialog, intptr_t result);

// Dialog units to pixels with the dialog's own conversion (its font's base units).
Rect MapDialogRect(WindowId dialog, const Rect& dialogUnits);

// The system colour of dialog and button faces.
Color DialogFaceColor();

// Message boxes.
enum : uint32_t {
  kBoxOk = 0x0000,
  kBoxOkCancel = 0x0001,
  kBoxYesNo = 0x0004,
  kBoxIconError = 0x0010,
  kBoxIconQuestion = 0x0020,
  kBoxIconWarning = 0x0030,
  kBoxIconInformation = 0x0040,
  kBoxSystemModal = 0x1000,
  kBoxTaskModal = 0x2000,
};
enum : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdYes = 6,
  kIdNo = 7,
};

// Shows a box and waits for the answer (a nested loop: timers and posted messages go on). A null
// caption gives the system's default caption "Error". Task-modal and system-modal boxes block every
// window of the program; a box with an owner blocks its owner. Returns the button pressed, 0 on failure.
int ShowMessageBox(WindowId owner, const char* text, const char* caption, uint32_t flags);

struct MessageBoxInfo {
  WindowId owner = kNoWindow;
  std::string text;
  std::string caption;  // as shown ("Error" for a null caption)
  bool defaultCaption = false;
  uint32_t flags = 0;
};
// Tests: every box goes to the responder instead of the screen; it returns the button to press.
using MessageBoxResponder = std::function<int(const MessageBoxInfo&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

// Tests: called (from inside the dialog's loop) once the dialog is initialised and shown.
using DialogShownHook = std::function<void(WindowId dialog)>;
void SetDialogShownHook(DialogShownHook hook);

}  // namespace plat
