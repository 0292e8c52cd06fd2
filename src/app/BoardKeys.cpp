/*
 * Turns key presses into moves of the focus or into mouse messages sent to the same window, so
 * that playing by key runs the same click code as the mouse. HandleBoardKey sorts the keys and
 * ClickAtFocus sends the messages. The focus is shown and made to follow the current Screen before
 * its point is read for a click.
 */
#include "app/BoardKeys.h"

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "board/BoardFocus.h"
#include "game/Game.h"
#include "platform/System.h"

namespace {
constexpr plat::WParam kKeyReturn = 0x0D;
constexpr plat::WParam kKeySpace = 0x20;
constexpr plat::WParam kKeyHome = 0x24;
constexpr plat::WParam kKeyLeft = 0x25;
constexpr plat::WParam kKeyUp = 0x26;
constexpr plat::WParam kKeyRight = 0x27;
constexpr plat::WParam kKeyDown = 0x28;
constexpr plat::WParam kKeyHint = 'H';
constexpr plat::WParam kKeyDrawing = 'D';

// The mouse messages that a person's click at the focused Tile's centre would bring.
void ClickAtFocus(plat::WindowId window, plat::WParam key) {
  int32_t x = 0;
  int32_t y = 0;
  // When FocusPoint gives no point there is nowhere to click, and no message is sent.
  if (!App().game->Focus().FocusPoint(&x, &y)) return;
  const plat::LParam at = MousePosition(x, y);
  if (key == kKeyHint) {
    plat::SendMessage(window, plat::kMsgRButtonDown, 0, at);
    return;
  }
  plat::SendMessage(window, plat::kMsgLButtonDown, 0, at);
  plat::SendMessage(window, plat::kMsgLButtonUp, 0, at);
  // D goes on to the sequence of a real double click: down, up, double click, up. Space and Return
  // stop after the first pair.
  if (key != kKeyDrawing) return;
  plat::SendMessage(window, plat::kMsgLButtonDblClk, 0, at);
  plat::SendMessage(window, plat::kMsgLButtonUp, 0, at);
}
}  // namespace

void HandleBoardKey(plat::WindowId window, plat::WParam key, plat::LParam flags) {
  if (App().game == nullptr || App().game->IsFinished() || plat::IsKeyDown(plat::kKeyControl)) return;
  BoardFocus& focus = App().game->Focus();
  const Screen* screen = App().game->CurrentScreen();
  BoardFocus::Direction direction;
  switch (key) {
    case kKeyHome:
      focus.Show(window);
      focus.MoveHome(screen, window);
      return;
    case kKeyLeft:
      direction = BoardFocus::Direction::kLeft;
      break;
    case kKeyRight:
      direction = BoardFocus::Direction::kRight;
      break;
    case kKeyUp:
      direction = BoardFocus::Direction::kUp;
      break;
    case kKeyDown:
      direction = BoardFocus::Direction::kDown;
      break;
    case kKeySpace:
    case kKeyReturn:
    case kKeyHint:
    case kKeyDrawing:
      // Arrows and Home never reach this test, so holding one of them down keeps moving the focus.
      if (flags & plat::kKeyRepeated) return;
      focus.Show(window);
      focus.Follow(screen, window);
      ClickAtFocus(window, key);
      return;
    default:
      return;
  }
  focus.Show(window);
  focus.Move(screen, direction, window);
}
