#pragma once

#include "newgame/GameChoices.h"
#include "platform/Window.h"

class TileSet;
class Game;
class RecordKeeper;

// The settings file, in the working directory.
inline constexpr char kSettingsFile[] = "TESSORA.INI";

// Application-wide state, touched only by the user-interface thread.
extern GameChoices gameChoices;
extern TileSet* currentTileSet;  // borrowed from gameChoices.loadedTileSet
extern Game* currentGame;        // owned
extern plat::WindowId startButton;
extern plat::WindowId mainWindow;
extern bool showDiagnostics;  // switched in the About box; makes the instructions launcher talk

// The learning record of the current player and TileSet, kept for the whole run.
RecordKeeper& AppRecordKeeper();
