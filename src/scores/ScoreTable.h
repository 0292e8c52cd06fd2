#pragma once

#include <string>

#include "platform/ByteIO.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreStatus.h"
#include "base/PtrVector.h"

// The best scores of every player of one TileSet, as kept in its score file.
class ScoreTable {
 public:
  ScoreTable() = default;
  ~ScoreTable();
  ScoreTable(const ScoreTable&) = delete;
  ScoreTable& operator=(const ScoreTable&) = delete;

  // The player with this name (A to Z folded), appended with a copy of the name when there is none;
  // null when memory runs out or the list is full.
  PlayerScores* FindOrAddPlayer(const std::string& name);

  int32_t PlayerCount() const { return players.Count(); }

  // Reads a whole score file into this empty table. On a failure (kScoreReadWriteFailure for a short
  // read or a bad name length, kScoreOutOfMemory) the table keeps every player read whole before it.
  int ReadFrom(plat::ByteSource& source);
  // Writes the whole table: kScoreOk, or kScoreReadWriteFailure when a write fails.
  int WriteTo(plat::ByteSink& sink) const;
  void Clear();

  PtrVector<PlayerScores> players;  // owned, in the order the players were first added
  std::string path;                 // the score file the table was loaded for
  bool keepDamagedFile = false;     // the file did not read whole: keep a copy before replacing it
};
