#pragma once

#include <memory>
#include <set>
#include <string>

#include "record/RecordStore.h"
#include "tileset/TileSet.h"

// Opens the learning record for a command (DefaultRecordPath) and imports the older record files of the
// working folder that it has not imported yet, as the game does at start. False (with a message on
// stderr) when the record cannot be read.
bool OpenRecordForTool(RecordStore* store);

// The TileSet of that file, or null when it cannot be read (the record then shows the pairs it names
// by position).
std::unique_ptr<TileSet> TileSetForTool(const std::string& fileName);

// The players the record knows, as it keeps their names (folded), in order.
std::set<std::string> RecordPlayers(const RecordStore& store);
