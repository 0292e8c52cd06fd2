/*
 * Keeps one level's ranked results in two parallel lists, seconds and mistakes, and moves them to
 * and from the score file. InsertScore finds the rank, inserts at the same index in both lists and
 * then cuts them to maxEntries. ReadFrom and WriteTo must keep the same field order: both lists
 * with their counts, the last Game, then maxEntries.
 */
#include "scores/LevelScores.h"

#include "base/BinaryIO.h"

int LevelScores::InsertScore(int32_t seconds, int32_t mistakes) {
  // Set before the early return, so a Game too slow for the list still counts as the last one.
  lastSeconds = seconds;
  lastMistakes = mistakes;

  int32_t n = bestSeconds.Count();
  // With entries 50, 60, 60, mistakes 1, 0, 3 and a new Game of 60 with 3, the first loop stops at
  // index 1 and the second at 2, ahead of the equal entry.
  int32_t i = 0;
  while (i < n && bestSeconds.At(i) < seconds) ++i;
  while (i < n && bestSeconds.At(i) == seconds && bestMistakes.At(i) < mistakes) ++i;
  if (i == n && (n >= maxEntries || n >= kMaxScoreListCount)) return kScoreOk;

  // A file may store fewer mistakes than seconds; the missing ones read as 0, so they are filled in
  // as 0 to keep the new Game's two entries at the same position.
  int32_t mistakesBefore = bestMistakes.Count();
  while (bestMistakes.Count() < i) {
    if (bestMistakes.Append(0) != 0) {
      bestMistakes.Truncate(mistakesBefore);
      return kScoreOutOfMemory;
    }
  }
  if (bestSeconds.Insert(i, seconds) != 0) {
    bestMistakes.Truncate(mistakesBefore);
    return kScoreOutOfMemory;
  }
  // The seconds entry is already in, so a failure here takes it out again; otherwise later entries
  // would pair with the wrong mistakes.
  if (bestMistakes.Insert(i, mistakes) != 0) {
    bestSeconds.RemoveAt(i);
    bestMistakes.Truncate(mistakesBefore);
    return kScoreOutOfMemory;
  }

  TruncateScores(maxEntries);
  // A negative maxEntries makes TruncateScores do nothing, so the list may have reached 32768
  // here, one more than an int16 count can hold.
  if (bestSeconds.Count() > kMaxScoreListCount) {
    bestSeconds.Truncate(kMaxScoreListCount);
    bestMistakes.Truncate(kMaxScoreListCount);
  }
  return kScoreOk;
}

void LevelScores::TruncateScores(int32_t n) {
  if (n < 0) return;
  maxEntries = n;
  bestSeconds.Truncate(n);
  bestMistakes.Truncate(n);
}

namespace {
// Appends to list, so it must start empty; after a failure the values read so far stay in it.
int ReadList(plat::ByteSource& source, Int32List* list) {
  int32_t count = 0;
  if (!bio::ReadI16(source, &count)) return kScoreReadWriteFailure;
  if (count <= 0) return kScoreOk;
  if (bio::CertainlyShorterThan(source, static_cast<uint64_t>(count) * 4))
    return kScoreReadWriteFailure;
  for (int32_t k = 0; k < count; ++k) {
    int32_t value = 0;
    if (!bio::ReadI32(source, &value)) return kScoreReadWriteFailure;
    if (list->Append(value) != 0) return kScoreOutOfMemory;
  }
  return kScoreOk;
}

bool WriteList(plat::ByteSink& sink, const Int32List& list) {
  if (!bio::WriteI16(sink, list.Count())) return false;
  for (int32_t k = 0; k < list.Count(); ++k)
    if (!bio::WriteI32(sink, list.At(k))) return false;
  return true;
}
}  // namespace

int LevelScores::ReadFrom(plat::ByteSource& source) {
  int status = ReadList(source, &bestSeconds);
  if (status != kScoreOk) return status;
  status = ReadList(source, &bestMistakes);
  if (status != kScoreOk) return status;
  if (!bio::ReadI32(source, &lastSeconds) || !bio::ReadI32(source, &lastMistakes) ||
      !bio::ReadI16(source, &maxEntries))
    return kScoreReadWriteFailure;
  return kScoreOk;
}

int LevelScores::WriteTo(plat::ByteSink& sink) const {
  bool ok = WriteList(sink, bestSeconds) && WriteList(sink, bestMistakes) &&
            bio::WriteI32(sink, lastSeconds) && bio::WriteI32(sink, lastMistakes) &&
            bio::WriteI16(sink, maxEntries);
  return ok ? kScoreOk : kScoreReadWriteFailure;
}
