#pragma once

#include <string>

#include "platform/Window.h"

class TileSet;

// The TileSet and player whose record the record's windows and Review Due work on.
struct RecordView {
  TileSet* tileSet = nullptr;  // borrowed; null when there is none to show
  std::string tileSetFileName;
  std::string playerName;
};

// The current TileSet with the chosen player, else (after start-up or a cancelled New Game dialog) the
// TileSet and player the settings name, the TileSet loaded now, so that no Game need be started to see
// the record. No TileSet while the New Game dialog is open (it may replace the TileSet at any moment)
// or when the named file cannot be opened. A loaded TileSet stays until a call for another name, or
// until AdoptRecordTileSet.
RecordView ViewOfRecord();

// Makes the TileSet the last ViewOfRecord loaded the current one, under its names, for a Game started
// from a record window; does nothing when a TileSet is current already.
void AdoptRecordTileSet();

// Brings forward what keeps a record window from opening now: the New Game dialog, which may replace
// the TileSet the window would show at any moment, else `open`, the command's own window still up.
// True when it brought one forward (the command then opens nothing).
bool BringForwardInstead(plat::WindowId open);

// The box "The TileSet "NAME" cannot be read.", owned by `owner`.
void TellTileSetUnreadable(plat::WindowId owner, const std::string& tileSetFileName);
