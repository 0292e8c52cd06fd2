#pragma once

#include <cstdint>
#include <string>

#include "platform/ByteIO.h"
#include "scores/LevelScores.h"
#include "scores/ScoreStatus.h"
#include "base/PtrVector.h"

// One player's results on one TileSet, level by level: entry i of levels belongs to level i + 1.
class PlayerScores {
 public:
  PlayerScores() = default;
  ~PlayerScores();
  PlayerScores(const PlayerScores&) = delete;
  PlayerScores& operator=(const PlayerScores&) = delete;

  // The record of the 1-based level, creating empty records up to it; null for a level of 0 or less,
  // one the file could not store, or when memory runs out (the records appended so far stay).
  LevelScores* LevelFor(int32_t level);

  // LevelFor(level), then InsertScore: kScoreNoLevelRecord when there is no record, else InsertScore's.
  int RecordGame(int32_t level, int32_t seconds, int32_t mistakes);

  int32_t LevelCount() const { return levels.Count(); }

  // Reads one player record: kScoreOk, kScoreReadWriteFailure on a short read or a bad name length,
  // kScoreOutOfMemory.
  int ReadFrom(plat::ByteSource& source);
  // Writes one player record: kScoreOk, or kScoreReadWriteFailure when a write fails.
  int WriteTo(plat::ByteSink& sink) const;

  std::string name;               // in the letter case of the first Game; may be empty
  PtrVector<LevelScores> levels;  // owned
};

