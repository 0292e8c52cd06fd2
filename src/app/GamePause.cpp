#include "app/GamePause.h"

#include "app/AppContext.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

void PauseGameWhileOpen(ChildWin* window) {
  if (window == nullptr || App().game == nullptr || App().game->IsFinished() || App().paused != nullptr)
    return;
  // Only a window that disabled the main window enables it again, which ends the pause.
  if (plat::IsWindowEnabled(App().mainWindow)) return;
  App().paused = App().game;
  App().paused->BeginPause();
  window->OnOwnerEnabled([] {
    if (App().paused != nullptr) App().paused->EndPause();
    App().paused = nullptr;
  });
}

void ForgetPausedGame() { App().paused = nullptr; }
