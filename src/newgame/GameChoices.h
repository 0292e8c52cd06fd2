#pragma once

#include <cstdint>

#include "platform/Window.h"

class TileSet;

// The choices for the next Game. The main window owns the one record; the New Game dialog edits it in place.
struct GameChoices {
  char tileSetFileName[268] = {0};  // "HiraDemo.til" or an error text after a failed load
  TileSet* loadedTileSet = nullptr;  // owned; none at start-up and after Cancel
  int32_t level = 5;
  char playerName[64] = {0};
  plat::WindowId newGameDialog = plat::kNoWindow;  // the open dialog, or none
};
