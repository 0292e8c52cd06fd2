#include "app/AppState.h"

GameChoices gameChoices;
TileSet* currentTileSet = nullptr;
Game* currentGame = nullptr;
plat::WindowId startButton = plat::kNoWindow;
plat::WindowId mainWindow = plat::kNoWindow;
bool showDiagnostics = false;
