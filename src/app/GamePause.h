#pragma once

#include <string>

#include "platform/Window.h"

class ChildWin;

// The Game's time does not count while a window of ours keeps the player from the board.

// Pauses the Game in play (if any, and unfinished) until `window` enables the main window again.
void PauseGameWhileOpen(ChildWin* window);
// The Game goes: a pause still open for it has nothing to end.
void ForgetPausedGame();

// Builds a record window (Weak Symbols, Progress) for the player and TileSet and pauses the Game
// while it is open. Once its window exists the window owns the object; one that never got a window
// is deleted here. The window, or none.
template <typename RecordWindow>
plat::WindowId OpenRecordWindow(RecordWindow* window, const std::string& playerName,
                                const std::string& tileSetFileName) {
  if (window == nullptr) return plat::kNoWindow;
  if (!window->Build(playerName, tileSetFileName)) {
    delete window;
    return plat::kNoWindow;
  }
  PauseGameWhileOpen(window);
  return window->Window();
}
