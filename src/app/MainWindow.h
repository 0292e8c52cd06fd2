#pragma once

#include <cstdint>
#include <string>

#include "platform/Window.h"

// The main window's class name and procedure.
extern const char* const kMainWindowClass;  // "TessoraWndClass"
constexpr plat::Color kBoardGreen = 0x008000;

plat::Result MainWindowProc(plat::WindowId window, uint32_t message, plat::WParam wParam,
                            plat::LParam lParam);

// Registers the class (with the icon and the menu); its atom, or 0.
uint16_t RegisterMainWindowClass();

// Removes the start button, then puts it back centred unless a Game is in play or the client area
// is smaller than the button.
// Under the start button the empty board tells a returning learner of the pairs due
// ("12 reviews due: Game › Review Due", in white), counted when the button is put back.
void ShowStartButton(plat::WindowId window);
void RemoveStartButton();
// The due line the empty board shows now; empty when none is shown.
const std::string& BoardDueLine();
// Its text for `due` pairs due; empty for none.
std::string DueLineText(int32_t due);

// Mouse positions in the second message parameter: unsigned 16-bit halves.
inline int32_t MouseX(plat::LParam lParam) { return static_cast<int32_t>(lParam & 0xFFFF); }
inline int32_t MouseY(plat::LParam lParam) { return static_cast<int32_t>((lParam >> 16) & 0xFFFF); }
// The second message parameter of a mouse message at (x, y).
inline plat::LParam MousePosition(int32_t x, int32_t y) {
  return static_cast<plat::LParam>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                                   (static_cast<uint32_t>(x) & 0xFFFF));
}
