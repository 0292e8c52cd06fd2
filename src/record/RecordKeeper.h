#pragma once

#include <string>

#include "record/LearningRecord.h"
#include "record/PlayCounter.h"

class Game;
class TileSet;

// Keeps the learning record of the player and TileSet in play: loads it when a Game begins, lets the
// Game count into it, and writes it when the Game ends or is left.
class RecordKeeper {
 public:
  // Starts counting the Game's play for the player on the TileSet (file name as the player chose it).
  // The player's record is read from the file, unless the last write of this same record failed: then
  // the counts in memory, which the file lacks, go on (another record's unwritten counts are tried
  // once more first).
  void Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
             const std::string& playerName);
  // Writes the player's record into the file; kRecordOk, or the file's failure status (nothing to write
  // before the first Begin is kRecordOk). A failed write is tried again by the next one.
  int Save();
  // Stops counting (the Game goes); the record stays for the window and the next Save.
  void Stop() { counter_.Reset(nullptr, nullptr); }

  const std::string& Path() const { return path_; }
  const PlayerRecord& Player() const { return player_; }
  // The player's record of the TileSet: the one in memory when it is that record (with the counts of
  // the Game in progress), else the one in the file (empty when the file has none).
  PlayerRecord RecordOf(const std::string& tileSetFileName, const std::string& playerName) const;

 private:
  // Whether the record in memory is the player's in the record file at `path`.
  bool Holds(const std::string& path, const std::string& playerName) const;
  // The player's record as the file at `path` holds it, or an empty one.
  static PlayerRecord StoredRecord(const std::string& path, const std::string& playerName);

  std::string path_;
  PlayerRecord player_;
  bool unsaved_ = false;
  // One counter for the keeper's life, so that a Game that still points at it never dangles.
  PlayCounter counter_;
};
