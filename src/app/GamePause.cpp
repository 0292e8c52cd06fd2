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

std::function<void()> HideBoardUntilClosed(plat::WindowId mainWindow, bool AppContext::*boardHidden) {
  Game* paused = App().game != nullptr && !App().game->IsFinished() ? App().game : nullptr;
  App().*boardHidden = true;
  if (paused != nullptr) paused->BeginPause();
  plat::InvalidateRect(mainWindow, nullptr, true);
  return [mainWindow, paused, boardHidden] {
    App().*boardHidden = false;
    // The main window is disabled while the window is open, but both go together when the program
    // closes: only a Game still alive gets its time back.
    bool alive = false;
    for (int32_t i = 0; i < liveGames.Count(); ++i) alive = alive || liveGames.At(i) == paused;
    if (paused != nullptr && alive && paused == App().game) paused->EndPause();
    plat::InvalidateRect(mainWindow, nullptr, true);
  };
}
