#pragma once

#include <string>

#include "record/RecordKeeper.h"
#include "tileset/TileSet.h"

// The player's record of the TileSet as the record on disk (DefaultRecordPath) holds it now, read by a
// keeper of its own, as the next start of the program would read it.
inline PlayerRecord RecordOnDisk(const TileSet& tileSet, const std::string& tileSetFileName, const std::string& player,
                                 Direction direction = Direction::Read) {
  RecordKeeper reader;
  reader.Open(DefaultRecordPath(), "/nonexistent");
  return reader.RecordOf(tileSet, tileSetFileName, player, direction);
}

// One pair of it; an empty one when the record has none.
inline PairCounts PairOnDisk(const TileSet& tileSet, const std::string& tileSetFileName, const std::string& player,
                             const PairKey& pair, Direction direction = Direction::Read) {
  const PlayerRecord record = RecordOnDisk(tileSet, tileSetFileName, player, direction);
  const PairCounts* counts = record.Find(pair);
  if (counts != nullptr) return *counts;
  PairCounts none;
  none.pair = pair;
  return none;
}
