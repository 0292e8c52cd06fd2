#include "app/GamePause.h"

#include "app/AppContext.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

namespace {
// The Game the open window paused; cleared when that Game goes first.
Game* pausedGame = nullptr;
}  // namespace

void PauseGameWhileOpen(ChildWin* window) {
  if (window == nullptr || App().game == nullptr || App().game->IsFinished() || pausedGame != nullptr)
    return;
  // Only a window that disabled the main window enables it again, which ends the pause.
  if (plat::IsWindowEnabled(App().mainWindow)) return;
  pausedGame = App().game;
  pausedGame->BeginPause();
  window->OnOwnerEnabled([] {
    if (pausedGame != nullptr) pausedGame->EndPause();
    pausedGame = nullptr;
  });
}

void ForgetPausedGame() { pausedGame = nullptr; }
