#pragma once

#include <cstdint>
#include <string>

#include "platform/Window.h"
#include "windows/ChildWin.h"

// Control numbers of the instructions window.
constexpr int kInstructionsText = 150;
constexpr int kInstructionsClose = 151;

// The program's own window for its instructions, for a desktop that has no viewer for the document:
// the document's text in a read-only, scrolling box, with a Close button. The window can be resized
// and maximized, and it does not block its owner. The object belongs to its window once that exists.
class InstructionsWin : public ChildWin {
 public:
  // Builds the window showing `text` (UTF-8, "\r\n" between lines); Window() stays none when the window
  // could not be made.
  InstructionsWin(plat::WindowId owner, const std::string& text);

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;

  plat::WindowId TextBox() const { return textBox_; }

 private:
  void LayOut();

  plat::WindowId textBox_ = plat::kNoWindow;
  plat::WindowId closeButton_ = plat::kNoWindow;
};

// Opens an instructions window owned by `owner` on `text`; the window that came up, or none.
plat::WindowId ShowInstructionsWindow(plat::WindowId owner, const std::string& text);
