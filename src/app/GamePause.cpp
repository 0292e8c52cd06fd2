#include "app/GamePause.h"

#include "app/AppState.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

namespace {
// The Game the open window paused; cleared when that Game goes first.
Game* pausedGame = nullptr;
}  // namespace

void PauseGameWhileOpen(ChildWin* window) {
  if (window == nullptr || currentGame == nullptr || currentGame->IsFinished() || pausedGame != nullptr)
    return;
  // Only a window that disabled the main window enables it again, which ends the pause.
  if (plat::IsWindowEnabled(mainWindow)) return;
  pausedGame = currentGame;
  pausedGame->BeginPause();
  window->OnOwnerEnabled([] {
    if (pausedGame != nullptr) pausedGame->EndPause();
    pausedGame = nullptr;
  });
}

void ForgetPausedGame() { pausedGame = nullptr; }
