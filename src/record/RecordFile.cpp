#include "record/RecordFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <limits>

#include "base/TilNames.h"
#include "platform/ByteIO.h"
#include "platform/System.h"
#include "record/Fsrs.h"
#include "record/RecordClock.h"
#include "record/RecordJson.h"

namespace {
}  // namespace

std::string StatsFilePath(const std::string& tileSetFileName) {
  static const std::string kEnding = ".stats.json";
  std::string base = CutTilEnding(tileSetFileName);
  const size_t slash = base.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (base.size() - nameStart + kEnding.size() > NAME_MAX) {
    size_t end = nameStart + NAME_MAX - kEnding.size();
    while (end > nameStart && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) --end;
    base.resize(end);
  }
  return base + kEnding;
}

int LoadRecordFile(const std::string& path, LearningRecord* out, bool* exists, bool* whole) {
  *out = LearningRecord();
  if (exists != nullptr) *exists = false;
  if (whole != nullptr) *whole = true;
  errno = 0;
  plat::OpenResult found = plat::OpenResult::kMissing;
  std::FILE* file = plat::OpenForReading(path, plat::kAnySize, &found);
  if (file == nullptr)
    return errno == ENOENT || errno == ENOTDIR ? kRecordOk : kRecordUnreadable;
  if (exists != nullptr) *exists = true;
  std::string text;
  char chunk[65536];
  bool failed = false;
  while (text.size() <= kMaxRecordBytes) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, n);
    if (n < sizeof chunk) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (failed) return kRecordUnreadable;
  bool readWhole = text.size() <= kMaxRecordBytes;
  if (!readWhole) text.resize(kMaxRecordBytes);
  // An empty file is what a lock leaves for a first save that failed: an empty record, nothing lost.
  if (!text.empty() && !ReadLearningRecord(text, out)) readWhole = false;
  // A review dated later than now is kept: it is the clock that is wrong (set back since, or another
  // computer's ahead), and the schedule waits until it catches up.
  for (PlayerRecord& player : out->players) {
    for (PairCounts& counts : player.pairs) {
      if (Fsrs::IsPlausible(counts.schedule, std::numeric_limits<int64_t>::max())) continue;
      counts.schedule = ReviewState();
      readWhole = false;
    }
  }
  if (whole != nullptr) *whole = readWhole;
  return kRecordOk;
}

int UpdateRecordFile(const std::string& path, const std::function<void(LearningRecord*)>& change, int* error) {
  int ignored = 0;
  if (error == nullptr) error = &ignored;
  *error = 0;
  plat::FileLock lock(path);
  if (!lock.Held()) {
    *error = lock.Error();
    return kRecordWriteFailed;
  }
  LearningRecord record;
  bool whole = true;
  errno = 0;
  if (LoadRecordFile(path, &record, nullptr, &whole) != kRecordOk) {
    *error = errno != 0 ? errno : EIO;
    return kRecordWriteFailed;
  }
  change(&record);
  const std::string text = WriteLearningRecord(record);
  plat::AtomicFileWriter writer(path);
  int status = kRecordOk;
  if (!writer.IsOpen()) {
    *error = writer.Error();
    status = kRecordWriteFailed;
  } else if (!whole && (errno = 0, !plat::KeepDamagedCopy(path))) {
    // What the damaged file holds beyond what was read stays in it until it can be kept beside.
    *error = errno != 0 ? errno : EIO;
    writer.Abort();
    status = kRecordWriteFailed;
  } else if (writer.Write(text.data(), text.size()) != text.size() || !writer.Commit()) {
    *error = writer.Error() != 0 ? writer.Error() : EIO;
    writer.Abort();
    status = kRecordWriteFailed;
  }
  if (status != kRecordOk) lock.RemoveIfMadeAndEmpty();
  return status;
}

int SaveRecordFile(const std::string& path, const PlayerRecord& player, int* error) {
  return UpdateRecordFile(path, [&player](LearningRecord* record) { record->Replace(player); }, error);
}

int SaveRun(const std::string& path, const PlayerRecord& run, PlayerRecord* saved, int* error) {
  return UpdateRecordFile(
      path,
      [&run, saved](LearningRecord* record) {
        PlayerRecord& stored = record->FindOrAdd(run.name);
        stored.Add(run);
        if (saved != nullptr) *saved = stored;
      },
      error);
}
