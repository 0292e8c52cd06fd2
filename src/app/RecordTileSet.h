#pragma once

#include <string>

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
