#pragma once

#include <functional>
#include <string>

#include "platform/Window.h"

class ChildWin;
struct AppContext;

// The Game's time does not count while a window of ours keeps the player from the board.

// Pauses the Game in play (if any, and unfinished) until `window` enables the main window again.
void PauseGameWhileOpen(ChildWin* window);
// The Game goes: a pause still open for it has nothing to end.
void ForgetPausedGame();

// For a window that keeps the answers from sight (writing, typing): hides the board and stops the Game
// in play (if any, and unfinished) now, and gives the handler to call when the window goes, which
// shows the board again and gives the Game, if it is still the one in play, its time back.
// `boardHidden` names the context's flag for that window.
std::function<void()> HideBoardUntilClosed(plat::WindowId mainWindow, bool AppContext::*boardHidden);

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
