/*
 * Shows the about text in a pop-up and hands it back through a callback when OK is pressed. A null
 * argument gives a message box; otherwise a heap object builds its window and controls in its
 * constructor, disabling the owner last. Once the window exists, its destruction deletes the
 * object. OK stores the text first and closes only if that worked, while Cancel skips the storing;
 * both enable the owner before they post the close message.
 */
#include "windows/AboutTileSetWin.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TextCodec.h"

namespace {

constexpr int32_t kMaxWidth = 640;
constexpr int32_t kMaxHeight = 480;
constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;

plat::WindowId CreateControl(uint32_t exStyle, const char* className, const std::string& text, uint32_t style,
                             const plat::Rect& rect, plat::WindowId parent, int id) {
  return plat::CreateWindow(exStyle, className, text, kVisibleChild | style, rect.left, rect.top,
                            rect.Width(), rect.Height(), parent, id, nullptr);
}

}  // namespace

// Works from the client size, so 640 by 480 puts OK at 209 to 289 and Cancel at 351 to 431, each
// 31 pixels from the middle at 320. The text box ends at 446, 6 pixels above the buttons at 452.
AboutTileSetLayout LayOutAboutTileSet(int32_t width, int32_t height) {
  const int32_t buttonTop = height - 28;
  const int32_t okLeft = (width - 50) / 2 - 86;
  const int32_t cancelLeft = (width - 50) / 2 + 56;
  AboutTileSetLayout layout;
  layout.ok = {okLeft, buttonTop, okLeft + 80, buttonTop + 22};
  layout.cancel = {cancelLeft, buttonTop, cancelLeft + 80, buttonTop + 22};
  layout.text = {6, 6, width - 6, height - 34};
  return layout;
}

int ShowAboutTileSet(plat::WindowId parent, const AboutTileSetText* about) {
  if (about == nullptr) {
    plat::ShowMessageBox(parent, "There's no current TileSet for which to show ``About Text.''", "Sorry",
                         plat::kBoxTaskModal);
    return kAboutTileSetShown;
  }
  // The pointer is not kept: ChildWinProc deletes the object when the window is destroyed, so a
  // caller must not delete it as well.
  auto* window = new (std::nothrow) AboutTileSetWin(parent, *about);
  if (window == nullptr) return kAboutTileSetNoMemory;
  // Nothing else holds an object whose window could not be made.
  if (window->Window() == plat::kNoWindow || !plat::IsWindow(window->Window())) delete window;
  return kAboutTileSetShown;
}

AboutTileSetWin::AboutTileSetWin(plat::WindowId parent, AboutTileSetText about) : about_(std::move(about)) {
  const plat::Size full = plat::FullScreenClientSize();
  // The smaller size wins on each axis: a 600 by 400 screen area gives a 600 by 400 window.
  const plat::Rect rect{0, 0, std::min(kMaxWidth, full.width), std::min(kMaxHeight, full.height)};
  // Create calls the virtual style methods; from this constructor's body they already resolve to
  // the overrides below. Returning here leaves the owner enabled.
  if (Create(parent, rect) != 0 || !plat::IsWindow(Window())) return;
  const plat::WindowId window = Window();
  plat::SetWindowText(window, "About the TileSet");

  // The caption takes part of the window's height, so the controls are placed by the measured
  // client area, not by rect.
  const plat::Rect client = plat::GetClientRect(window);
  const AboutTileSetLayout layout = LayOutAboutTileSet(client.Width(), client.Height());
  plat::WindowId ok =
      CreateControl(0, plat::kButtonClass, "OK", plat::kButtonPush, layout.ok, window, kAboutTileSetOk);
  plat::WindowId cancel = CreateControl(0, plat::kButtonClass, "Cancel", plat::kButtonPush, layout.cancel,
                                        window, kAboutTileSetCancel);
  // Posted, not sent: a close handled at once would destroy the window and delete this object
  // while its constructor is still running.
  if (ok == plat::kNoWindow || cancel == plat::kNoWindow) plat::PostMessage(window, plat::kMsgClose, 0, 0);

  shownBytes_ = !about_.bytes.empty() ? about_.bytes : "(No information specified.)";
  textBox_ =
      CreateControl(plat::kExStyleClientEdge, plat::kEditClass, plat::DisplayText(shownBytes_.c_str(), -1),
                    plat::kStyleVScroll | plat::kEditMultiLine | plat::kEditAutoVScroll |
                        plat::kEditWantReturn | plat::kEditReadOnly,
                    layout.text, window, kAboutTileSetText);
  if (textBox_ == plat::kNoWindow) {
    plat::PostMessage(window, plat::kMsgClose, 0, 0);
  } else {
    shownText_ = plat::GetWindowText(textBox_);
  }

  DisableOwner(parent, window);
}

AboutTileSetWin::~AboutTileSetWin() {
  // However the window goes, the owner must not stay disabled.
  EnableOwner();
}

// As a pop-up the window has an owner, not a containing parent, and DisableOwner needs GetParent
// to return that owner.
uint32_t AboutTileSetWin::WindowStyle() const {
  return plat::kStylePopup | plat::kStyleVisible | plat::kStyleCaption;
}

uint32_t AboutTileSetWin::ExtendedWindowStyle() const { return plat::kExStyleWindowEdge; }

// The box shows the about text decoded for display and with its own line ends, so its text read back
// is not the TileSet's bytes. While the box still shows what it was given, those bytes are kept as they
// are, so that OK never changes an about text it only displayed.
bool AboutTileSetWin::KeepText() {
  // The length tells a box that is really empty from one whose text could not be read.
  const int length = plat::GetWindowTextLength(textBox_);
  const std::string text = plat::GetWindowText(textBox_);
  if (text.empty() && length != 0) return true;  // could not be read back: the about text stays as it was
  const std::string& keep = text == shownText_ ? shownBytes_ : text;
  // Without a callback nothing is stored and OK simply closes the window.
  if (about_.keep && about_.keep(keep.c_str()) != 0) {
    plat::ShowMessageBox(Window(), "Warning! Low memory! Save and exit program!", nullptr,
                         plat::kBoxSystemModal);
    return false;
  }
  return true;
}

plat::Result AboutTileSetWin::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                            plat::LParam lParam) {
  switch (message) {
    case plat::kMsgPaint:
      return PaintGrey(hwnd);
    case plat::kMsgCommand: {
      // Create sets the window number only after CreateWindow returns, so a command arriving
      // during creation is dropped here.
      if (Window() == plat::kNoWindow) return 0;
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (id == kAboutTileSetOk) {
        if (!KeepText()) return 0;  // the window stays open; Cancel still works
      } else if (id != kAboutTileSetCancel) {
        break;
      }
      // The owner is enabled while this window still exists, so that activation can return to it
      // on closing. The destructor's later call then finds no disabled owner and does nothing.
      EnableOwner();
      plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
      return 0;
    }
    default:
      break;
  }
  // Goes past ChildWin::HandleMessage, so its beep on a left click and its closing on a right
  // click do not apply here.
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}
