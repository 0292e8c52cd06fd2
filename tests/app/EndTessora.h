#pragma once

// Ends a run of the program inside a test: closes the main window, ends the Game and puts the
// application state and the test hooks back as a fresh start finds them.

#include "app/AppState.h"
#include "app/GameFlow.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scores/ScoreFile.h"
#include "tileset/TileSet.h"
#include "windows/Utilities.h"

inline void EndTessoraInTest() {
  plat::SetDialogShownHook(nullptr);
  if (plat::IsWindow(mainWindow)) plat::DestroyWindow(mainWindow);
  plat::ProcessPendingMessages();
  EndCurrentGame();
  delete gameChoices.loadedTileSet;
  gameChoices = GameChoices();
  currentTileSet = nullptr;
  startButton = plat::kNoWindow;
  mainWindow = plat::kNoWindow;
  DiscardScoreTable();
  plat::SetMessageBoxResponder(nullptr);
  SetDelayHook(nullptr);
  plat::SetTickSource(nullptr);
}
