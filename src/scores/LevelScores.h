#pragma once

#include <cstdint>

#include "platform/ByteIO.h"
#include "scores/Int32List.h"
#include "scores/ScoreStatus.h"

// One player's results on one level: the best Games, fastest first, and the most recent Game.
class LevelScores {
 public:
  LevelScores() = default;
  LevelScores(const LevelScores&) = delete;
  LevelScores& operator=(const LevelScores&) = delete;

  // Records a Game: it becomes the last Game and enters the best list in rank order (by seconds, then
  // mistakes; the newest first among equals) unless it is worse than every entry of a full list.
  // kScoreOk, or kScoreOutOfMemory with the best lists unchanged (the last Game is still set).
  int InsertScore(int32_t seconds, int32_t mistakes);

  // Sets maxEntries to n and keeps the first n entries; a negative n does nothing.
  void TruncateScores(int32_t n);

  // The number of best entries and entry i; a missing mistakes entry reads as 0.
  int32_t EntryCount() const { return bestSeconds.Count(); }
  int32_t SecondsAt(int32_t i) const { return bestSeconds.At(i); }
  int32_t MistakesAt(int32_t i) const { return bestMistakes.At(i); }

  // Reads one level record: kScoreOk, kScoreReadWriteFailure on a short read, kScoreOutOfMemory.
  int ReadFrom(plat::ByteSource& source);
  // Writes one level record: kScoreOk, or kScoreReadWriteFailure when a write fails.
  int WriteTo(plat::ByteSink& sink) const;

  Int32List bestSeconds;
  Int32List bestMistakes;  // parallel to bestSeconds
  int32_t lastSeconds = -1;
  int32_t lastMistakes = -1;
  int32_t maxEntries = 10;
};
