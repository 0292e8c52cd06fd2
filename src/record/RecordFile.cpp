#include "record/RecordFile.h"

#include <cerrno>
#include <cstdio>

#include "platform/ByteIO.h"
#include "record/RecordJson.h"
#include "base/TilNames.h"

namespace {
// A record file is a few kilobytes per player; what lies beyond this is no record of ours and is not
// read (the part before it still is).
constexpr size_t kMaxRecordBytes = 16u * 1024 * 1024;
}  // namespace

std::string StatsFilePath(const std::string& tileSetFileName) {
  return CutTilEnding(tileSetFileName) + ".stats.json";
}

int LoadRecordFile(const std::string& path, LearningRecord* out, bool* exists) {
  *out = LearningRecord();
  if (exists != nullptr) *exists = false;
  errno = 0;
  std::FILE* file = plat::OpenForReading(path);
  if (file == nullptr) return errno == ENOENT || errno == ENOTDIR ? kRecordOk : kRecordUnreadable;
  if (exists != nullptr) *exists = true;
  std::string text;
  char chunk[8192];
  bool failed = false;
  while (text.size() < kMaxRecordBytes) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, n);
    if (n < sizeof chunk) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (failed) return kRecordUnreadable;
  if (text.size() > kMaxRecordBytes) text.resize(kMaxRecordBytes);
  ReadLearningRecord(text, out);
  return kRecordOk;
}

int SaveRecordFile(const std::string& path, const PlayerRecord& player) {
  LearningRecord record;
  if (LoadRecordFile(path, &record) != kRecordOk) return kRecordWriteFailed;
  record.Replace(player);
  const std::string text = WriteLearningRecord(record);
  plat::AtomicFileWriter writer(path);
  if (!writer.IsOpen()) return kRecordWriteFailed;
  if (writer.Write(text.data(), text.size()) != text.size()) {
    writer.Abort();
    return kRecordWriteFailed;
  }
  return writer.Commit() ? kRecordOk : kRecordWriteFailed;
}
