#pragma once

#include "platform/Window.h"

// Play by keyboard while a Game is in play: Home and the arrow keys move the focus over the Tiles of
// the current Screen; Space or Return, H and D at the focused Tile do what a left click, a right click
// and a double click at its centre do, by sending the main window those very mouse messages. Keys
// held with Control do nothing here; repeats of a held Space, Return, H or D are ignored.
void HandleBoardKey(plat::WindowId window, plat::WParam key, plat::LParam flags);
