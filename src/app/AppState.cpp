/*
 * Defines the application-wide variables with their empty starting values, and builds the one
 * record keeper on its first use.
 */
#include "app/AppState.h"

#include "record/RecordKeeper.h"

GameChoices gameChoices;
TileSet* currentTileSet = nullptr;
Game* currentGame = nullptr;
plat::WindowId startButton = plat::kNoWindow;
plat::WindowId mainWindow = plat::kNoWindow;
bool showDiagnostics = false;

RecordKeeper& AppRecordKeeper() {
  static RecordKeeper keeper;
  return keeper;
}
