#pragma once

#include "platform/Dialog.h"

// The resource number of the New Game dialog.
constexpr int kNewGameDialogResource = 108;

// Control numbers of the New Game dialog.
enum NewGameControl : int {
  kNewGameStart = 1,          // default push button "START GAME"
  kNewGameCancel = 2,         // push button "Cancel"
  kNewGameTileSetList = 1003,  // sorted list of the TileSets in the working directory
  kNewGameName = 1004,        // the player's name
  kNewGameSlider = 1005,      // level trackbar
  kNewGameLowest = 1006,      // the lowest level, "1"
  kNewGameHighest = 1007,     // the highest level of the TileSet
  kNewGameSpinner = 1009,     // vertical scroll bar used only for its arrows
  kNewGameLevelBox = 1010,    // the level as a number
  kNewGameSelected = 1013,    // read-only: the selected TileSet's name
  kNewGameAbout = 1016,       // read-only, multi-line: the TileSet's about text
  kNewGameUnusedId = 1420,    // static texts and group boxes, never addressed
};

// Where the sample faces of the chosen level are drawn, in dialog units: the first face in the upper
// half, the second in the lower half.
constexpr int kNewGameSampleLeft = 148;
constexpr int kNewGameSampleTop = 136;
constexpr int kNewGameSampleRight = 270;
constexpr int kNewGameSampleBottom = 200;
constexpr int kNewGameSampleMiddle = 168;

// The dialog "Game Start": 281 x 300 dialog units, its controls in tab order.
const plat::DialogTemplate& NewGameDialogTemplate();
