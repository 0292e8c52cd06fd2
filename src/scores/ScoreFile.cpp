#include "scores/ScoreFile.h"

#include <cstdio>
#include <new>

#include "platform/ByteIO.h"
#include "platform/System.h"
#include "base/TilNames.h"

namespace {
ScoreTable* currentTable = nullptr;
}  // namespace

ScoreTable* CurrentScoreTable() { return currentTable; }

std::string ScoreFilePath(const std::string& tileSetFileName) {
  return CutTilEnding(tileSetFileName) + ".SC";
}

void DiscardScoreTable() {
  delete currentTable;
  currentTable = nullptr;
}

void LoadScoreFile(const std::string& tileSetFileName) {
  DiscardScoreTable();
  currentTable = new (std::nothrow) ScoreTable();
  if (currentTable == nullptr) return;
  currentTable->path = ScoreFilePath(tileSetFileName);

  plat::OpenResult found;
  std::FILE* file = plat::OpenForReading(currentTable->path, kMaxScoreFileBytes, &found);
  // A file too large to be read is kept whole beside the first save, like a damaged one.
  currentTable->keepDamagedFile = found == plat::OpenResult::kTooLarge;
  if (file == nullptr) return;
  plat::FileSource source(file);
  // A damaged file gives the players read whole before the damage; the file stays until the next save,
  // which keeps a copy of it first.
  const bool whole = currentTable->ReadFrom(source) == kScoreOk && plat::NothingLeft(source);
  currentTable->keepDamagedFile = !whole;
  std::fclose(file);
}

int SaveScoreFile() {
  if (currentTable == nullptr) return kScoreOk;
  // What a damaged file held beyond what was read is not lost: it stays beside the new file. Without
  // that copy the file is not replaced.
  if (currentTable->keepDamagedFile && !plat::KeepDamagedCopy(currentTable->path))
    return kScoreReadWriteFailure;
  // The old file is replaced only once the whole table is written, so a full disk never costs the
  // scores already stored.
  plat::AtomicFileWriter writer(currentTable->path);
  if (!writer.IsOpen()) return kScoreReadWriteFailure;
  if (currentTable->WriteTo(writer) != kScoreOk) {
    writer.Abort();
    return kScoreReadWriteFailure;
  }
  if (!writer.Commit()) return kScoreReadWriteFailure;
  currentTable->keepDamagedFile = false;
  return kScoreOk;
}

PlayerScores* FindOrAddPlayer(const std::string& name) {
  return currentTable == nullptr ? nullptr : currentTable->FindOrAddPlayer(name);
}

int RecordGame(PlayerScores* player, int32_t level, int32_t seconds, int32_t mistakes) {
  if (player == nullptr) return kScoreNoLevelRecord;
  return player->RecordGame(level, seconds, mistakes);
}
