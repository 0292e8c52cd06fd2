#include "scores/PlayerScores.h"

#include <new>

#include "scores/ScoreFields.h"

PlayerScores::~PlayerScores() {
  for (int32_t i = levels.Count() - 1; i >= 0; --i) delete levels.At(i);
}

LevelScores* PlayerScores::LevelFor(int32_t level) {
  if (level <= 0 || level > kMaxScoreListCount) return nullptr;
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

int PlayerScores::ReadFrom(plat::ByteSource& source) {
  int32_t levelCount = 0;
  if (!scorefile::ReadInt16(source, &levelCount)) return kScoreReadWriteFailure;
  // Every level record takes at least 14 bytes.
  if (levelCount > 0 && scorefile::CertainlyShorterThan(source, static_cast<uint64_t>(levelCount) * 14))
    return kScoreReadWriteFailure;
  for (int32_t k = 0; k < levelCount; ++k) {
    LevelScores* record = new (std::nothrow) LevelScores();
    if (record == nullptr) return kScoreOutOfMemory;
    int status = record->ReadFrom(source);
    if (status == kScoreOk && levels.Append(record) != 0) status = kScoreOutOfMemory;
    if (status != kScoreOk) {
      delete record;
      return status;
    }
  }

  int32_t nameLength = 0;
  if (!scorefile::ReadInt32(source, &nameLength) || nameLength < 0) return kScoreReadWriteFailure;
  if (scorefile::CertainlyShorterThan(source, static_cast<uint64_t>(nameLength)))
    return kScoreReadWriteFailure;
  // Read in pieces, so that a length the data does not hold never allocates more than was read.
  std::string bytes;
  char piece[4096];
  size_t left = static_cast<size_t>(nameLength);
  while (left > 0) {
    size_t want = left < sizeof piece ? left : sizeof piece;
    if (source.Read(piece, want) != want) return kScoreReadWriteFailure;
    bytes.append(piece, want);
    left -= want;
  }
  // The name is a text: it ends at its first zero byte.
  name.assign(bytes.c_str());
  return kScoreOk;
}

int PlayerScores::WriteTo(plat::ByteSink& sink) const {
  if (!scorefile::WriteInt16(sink, levels.Count())) return kScoreReadWriteFailure;
  for (int32_t k = 0; k < levels.Count(); ++k)
    if (levels.At(k)->WriteTo(sink) != kScoreOk) return kScoreReadWriteFailure;
  if (!scorefile::WriteInt32(sink, static_cast<int32_t>(name.size()))) return kScoreReadWriteFailure;
  if (!name.empty() && sink.Write(name.data(), name.size()) != name.size()) return kScoreReadWriteFailure;
  return kScoreOk;
}

