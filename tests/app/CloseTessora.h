#pragma once

// The tests' own program: StartTessora() starts it on a context of the tests, CloseTessora() ends what
// it began (the main window, the Game, the loaded TileSet and the score table go) and puts a fresh
// context in its place, so that the state is as a new process finds it.

#include <memory>

#include "app/AppContext.h"
#include "app/GameFlow.h"
#include "app/Startup.h"
#include "platform/Window.h"
#include "scores/ScoreFile.h"
#include "tileset/TileSet.h"

inline std::unique_ptr<AppContext>& TestContextSlot() {
  static std::unique_ptr<AppContext> context;
  return context;
}

// The context the tests' program runs on; one is made (and made the running one) when there is none.
inline AppContext& TestContext() {
  std::unique_ptr<AppContext>& slot = TestContextSlot();
  if (!slot) {
    slot = std::make_unique<AppContext>();
    UseAppContext(slot.get());
  }
  return *slot;
}
// Every test that includes this header finds a context before its first line runs.
inline const bool kTestContextReady = (TestContext(), true);

inline plat::WindowId StartTessora() { return StartTessora(TestContext()); }

inline void CloseTessora() {
  if (plat::IsWindow(App().mainWindow)) plat::DestroyWindow(App().mainWindow);
  plat::ProcessPendingMessages();
  EndCurrentGame();
  delete App().choices.loadedTileSet;
  App().choices = GameChoices();
  App().tileSet = nullptr;
  DiscardScoreTable();
  TestContextSlot().reset();
  TestContext();
}
