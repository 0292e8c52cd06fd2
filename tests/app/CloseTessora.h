#pragma once

// Ends what StartTessora began in a test: the main window, the Game, the loaded TileSet and the score
// table go, and the application state is as a new process finds it.

#include "app/AppState.h"
#include "app/GameFlow.h"
#include "platform/Window.h"
#include "scores/ScoreFile.h"
#include "tileset/TileSet.h"

inline void CloseTessora() {
  if (plat::IsWindow(mainWindow)) plat::DestroyWindow(mainWindow);
  plat::ProcessPendingMessages();
  EndCurrentGame();
  delete gameChoices.loadedTileSet;
  gameChoices = GameChoices();
  currentTileSet = nullptr;
  startButton = plat::kNoWindow;
  mainWindow = plat::kNoWindow;
  DiscardScoreTable();
}
