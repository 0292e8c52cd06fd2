/*
 * Shows a text in a resizable window with a read-only box and a Close button. The constructor
 * creates the window, then its controls, and LayOut places them there and again on each size
 * message. Escape and the button both post a close request, and the object is deleted when its
 * window is destroyed.
 */
#include "windows/InstructionsWin.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/Controls.h"
#include "platform/DrawContext.h"
#include "platform/System.h"

namespace {
constexpr plat::WParam kKeyEscape = 0x1B;
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 520;
constexpr int32_t kMargin = 6;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 22;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;
}  // namespace

InstructionsWin::InstructionsWin(plat::WindowId owner, const std::string& text) {
  const plat::Size full = plat::FullScreenClientSize();
  // The preferred size is cut to the screen: with 600 by 480 available, the window is 600 by 480
  // instead of 640 by 520.
  const plat::Rect rect{40, 40, 40 + std::min(kWidth, full.width), 40 + std::min(kHeight, full.height)};
  if (Create(owner, rect) != 0 || !plat::IsWindow(Window())) return;
  const plat::WindowId window = Window();
  plat::CentreOnOwner(window);
  plat::SetWindowText(window, "Tessora Instructions");
  textBox_ = plat::CreateWindow(plat::kExStyleClientEdge, plat::kEditClass, text,
                                kVisibleChild | plat::kStyleVScroll | plat::kEditMultiLine |
                                    plat::kEditAutoVScroll | plat::kEditReadOnly,
                                0, 0, 1, 1, window, kInstructionsText, nullptr);
  closeButton_ = plat::CreateWindow(0, plat::kButtonClass, "Close", kVisibleChild | plat::kButtonPush, 0, 0,
                                    kButtonWidth, kButtonHeight, window, kInstructionsClose, nullptr);
  if (textBox_ == plat::kNoWindow || closeButton_ == plat::kNoWindow) {
    // Posted because the constructor is still running and the window owns the object: the close,
    // and the deletion it leads to, must wait until the message is handled.
    plat::PostMessage(window, plat::kMsgClose, 0, 0);
    return;
  }
  LayOut();
  plat::SetFocus(textBox_);
}

// Size messages that arrive before the text box exists are ignored. A client area of 640 by 520
// puts the button at (280, 492) and makes the box 628 by 480; the lower limits keep sizes positive
// in a tiny window.
void InstructionsWin::LayOut() {
  if (textBox_ == plat::kNoWindow) return;
  const plat::Rect client = plat::GetClientRect(Window());
  const int32_t buttonTop = std::max(client.bottom - kMargin - kButtonHeight, kMargin);
  plat::MoveWindow(textBox_, kMargin, kMargin, std::max(client.Width() - 2 * kMargin, 1),
                   std::max(buttonTop - 2 * kMargin, 1), true);
  plat::MoveWindow(closeButton_, (client.Width() - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight,
                   true);
}

uint32_t InstructionsWin::WindowStyle() const {
  return plat::kStyleOverlappedWindow | plat::kStyleVisible;
}

plat::Result InstructionsWin::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                            plat::LParam lParam) {
  switch (message) {
    case plat::kMsgSize:
      LayOut();
      return 0;
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
    case plat::kMsgKeyDown:
      // Escape closes, as it closes our other windows; the text box passes on what it does not use.
      if (wParam == kKeyEscape) {
        plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
        return 0;
      }
      break;
    case plat::kMsgCommand:
      // The control number is in the low 16 bits of wParam, so the rest is masked off.
      if (static_cast<int>(wParam & 0xFFFF) == kInstructionsClose) {
        plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}

plat::WindowId ShowInstructionsWindow(plat::WindowId owner, const std::string& text) {
  auto* window = new (std::nothrow) InstructionsWin(owner, text);
  if (window == nullptr) return plat::kNoWindow;
  const plat::WindowId id = window->Window();
  // Only an object without a window is deleted here; otherwise the window deletes it, and a delete
  // here would be a second one.
  if (id == plat::kNoWindow || !plat::IsWindow(id)) {
    delete window;
    return plat::kNoWindow;
  }
  return id;
}
