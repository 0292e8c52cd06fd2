#include "record/RecordFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <limits>

#include "platform/ByteIO.h"
#include "platform/System.h"
#include "record/Fsrs.h"
#include "record/RecordJson.h"

namespace {
}  // namespace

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
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, n);
    if (n < sizeof chunk) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  if (failed) return kRecordUnreadable;
  bool readWhole = true;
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

