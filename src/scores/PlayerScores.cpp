/*
 * Owns one player's level records and links a level number to its LevelScores. Records are created
 * in order up to the level asked for, so the index stays level minus one without gaps. In the file
 * the level count comes first, then the records, then the name.
 */
#include "scores/PlayerScores.h"

#include <new>

#include "base/BinaryIO.h"

PlayerScores::~PlayerScores() {
  for (int32_t i = levels.Count() - 1; i >= 0; --i) delete levels.At(i);
}

LevelScores* PlayerScores::LevelFor(int32_t level) {
  if (level <= 0 || level > kMaxScoreListCount) return nullptr;
  // Asking for level 3 with one record present appends two and returns index 2.
  while (levels.Count() < level) {
    LevelScores* record = new (std::nothrow) LevelScores();
    if (record == nullptr) return nullptr;
    if (levels.Append(record) != 0) {
      delete record;
      return nullptr;
    }
  }
  return levels.At(level - 1);
}

int PlayerScores::RecordGame(int32_t level, int32_t seconds, int32_t mistakes) {
  LevelScores* record = LevelFor(level);
  if (record == nullptr) return kScoreNoLevelRecord;
  return record->InsertScore(seconds, mistakes);
}

// The 14-byte minimum is two empty list counts (2 + 2), the last Game (4 + 4) and maxEntries (2).
// A negative count reads as no levels.
int PlayerScores::ReadFrom(plat::ByteSource& source) {
  int32_t levelCount = 0;
  if (!bio::ReadI16(source, &levelCount)) return kScoreReadWriteFailure;
  // Every level record takes at least 14 bytes.
  if (levelCount > 0 && bio::CertainlyShorterThan(source, static_cast<uint64_t>(levelCount) * 14))
    return kScoreReadWriteFailure;
  for (int32_t k = 0; k < levelCount; ++k) {
    LevelScores* record = new (std::nothrow) LevelScores();
    if (record == nullptr) return kScoreOutOfMemory;
    int status = record->ReadFrom(source);
    // The list owns the record once Append succeeds; until then a failure must delete it here.
    if (status == kScoreOk && levels.Append(record) != 0) status = kScoreOutOfMemory;
    if (status != kScoreOk) {
      delete record;
      return status;
    }
  }

  if (!bio::ReadLengthPrefixedText(source, &name)) return kScoreReadWriteFailure;
  return kScoreOk;
}

int PlayerScores::WriteTo(plat::ByteSink& sink) const {
  if (!bio::WriteI16(sink, levels.Count())) return kScoreReadWriteFailure;
  for (int32_t k = 0; k < levels.Count(); ++k)
    if (levels.At(k)->WriteTo(sink) != kScoreOk) return kScoreReadWriteFailure;
  if (!bio::WriteLengthPrefixedText(sink, name)) return kScoreReadWriteFailure;
  return kScoreOk;
}

