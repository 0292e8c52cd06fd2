#pragma once

#include <cstdint>

#include "platform/Window.h"

class TileSet;

// The choices for the next Game. The main window owns the one record; the New Game dialog edits it in place.
struct GameChoices {
  char tileSetFileName[268] = {0};   // the TileSet file's own name, such as "HiraDemo.til"
  TileSet* loadedTileSet = nullptr;  // owned; none at start-up and after Cancel
  int32_t level = 5;
  char playerName[64] = {0};
  plat::WindowId newGameDialog = plat::kNoWindow;  // the open dialog, or none
  // Why the last load of tileSetFileName failed (one of the dialog's error texts), or none when the
  // file was opened and read whole.
  const char* loadError = nullptr;
};
