#include "record/RecordKeeper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/Game.h"
#include "platform/Dialog.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "record/ReviewDays.h"
#include "base/PlayerNames.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
const char kAppTitle[] = "Tessora";

bool IsFullDisk(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO; }

void ShowFailedSave(const std::string& path, int error) {
  char text[1024];
  if (error == EISDIR) {
    std::snprintf(text, sizeof text,
                  "Your learning record cannot be saved, because \"%s\" is a folder.  Move or rename that "
                  "folder to keep what you learned in %s.",
                  path.c_str(), kAppTitle);
  } else if (error == ENODEV) {
    std::snprintf(text, sizeof text,
                  "Your learning record cannot be saved, because \"%s\" is not a regular file.  Move or "
                  "rename it to keep what you learned in %s.",
                  path.c_str(), kAppTitle);
  } else if (error != 0 && !IsFullDisk(error)) {
    std::snprintf(text, sizeof text, "Your learning record in %s may be lost: \"%s\" cannot be written (%s).",
                  kAppTitle, path.c_str(), std::strerror(error));
  } else {
    std::snprintf(text, sizeof text,
                  "Your hard drive is full.  Your learning record in %s may be lost.  If you have some old "
                  "files that you don't want, you might consider deleting them.",
                  kAppTitle);
  }
  plat::ShowMessageBox(plat::kNoWindow, text, kAppTitle, plat::kBoxOk | plat::kBoxTaskModal);
}
}  // namespace

double RetentionFromSetting(const std::string& percent) {
  if (percent.empty() || percent.size() > 2) return Fsrs::kDefaultRetention;
  int value = 0;
  for (char c : percent) {
    if (c < '0' || c > '9') return Fsrs::kDefaultRetention;
    value = value * 10 + (c - '0');
  }
  return value >= 70 && value <= 97 ? value / 100.0 : Fsrs::kDefaultRetention;
}

void RecordKeeper::SetRetention(double retention) {
  policy_.retention = retention >= 0.70 && retention <= 0.97 ? retention : Fsrs::kDefaultRetention;
  counter_.SetPolicy(policy_);
}

void RecordKeeper::SetPolicy(const ReviewPolicy& policy) {
  const double retention = policy.retention;
  policy_ = policy;
  SetRetention(retention);
}

void RecordKeeper::Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
                         const std::string& playerName) {
  const std::string path = StatsFilePath(tileSetFileName);
  const bool sameRecord = Holds(path, playerName);
  // Counts another record could not write yet get one more try before they are let go.
  if (!sameRecord) {
    if (!run_.pairs.empty()) Save();
    run_ = PlayerRecord{playerName, {}};
  }
  player_ = StoredRecord(path, playerName);
  player_.Add(run_);
  path_ = path;
  counter_.Reset(tileSet, &player_, &run_);
  counter_.SetPolicy(policy_);
  if (game != nullptr) game->SetObserver(&counter_);
}

int RecordKeeper::Save() {
  if (path_.empty() || run_.pairs.empty()) return kRecordOk;
  PlayerRecord saved;
  int error = 0;
  const int status = SaveRun(path_, run_, &saved, &error);
  if (status == kRecordOk) {
    // The file's record now, with what other copies of the program saved meanwhile.
    player_ = saved;
    run_.pairs.clear();
    run_.days.clear();
  }
  Told(path_, status, error);
  return status;
}

void RecordKeeper::Told(const std::string& path, int status, int error) {
  if (status == kRecordOk) {
    if (path == toldPath_) toldPath_.clear();
    return;
  }
  if (path == toldPath_) return;
  toldPath_ = path;
  ShowFailedSave(path, error);
}

int RecordKeeper::GradeOutsideGame(const TileSet* tileSet, const std::string& tileSetFileName,
                                   const std::string& playerName, const PairKey& pair, bool recalled) {
  const MatchGroup* group = tileSet != nullptr ? tileSet->GroupAt(pair.group) : nullptr;
  if (group == nullptr || pair.row < 0 || pair.row >= group->RowCount()) return kRecordNoSuchPair;
  const std::string path = StatsFilePath(tileSetFileName);
  const int64_t now = RecordNow();
  ReviewEntry review;
  review.timeMs = now * 1000;
  review.grade = static_cast<int32_t>(recalled ? Grade::Good : Grade::Again);
  review.way = ReviewWay::Writing;
  review.card.direction = Direction::Write;
  if (Holds(path, playerName)) {
    PairCounts& counts = player_.For(pair);
    counts.schedule = ApplyReview(counts.schedule, review, policy_);
    run_.For(pair).schedule = counts.schedule;
    NoteReview(&player_, &run_, now);
    return Save();
  }
  // Another record than the one in play: graded as the file holds it, under its lock.
  int error = 0;
  const int status = UpdateRecordFile(
      path,
      [&](LearningRecord* record) {
        PlayerRecord& player = record->FindOrAdd(playerName);
        PairCounts& counts = player.For(pair);
        counts.schedule = ApplyReview(counts.schedule, review, policy_);
        NoteReview(&player, nullptr, now);
      },
      &error);
  Told(path, status, error);
  return status;
}

PlayerRecord RecordKeeper::RecordOf(const std::string& tileSetFileName, const std::string& playerName) const {
  const std::string path = StatsFilePath(tileSetFileName);
  return Holds(path, playerName) ? player_ : StoredRecord(path, playerName);
}

bool RecordKeeper::Holds(const std::string& path, const std::string& playerName) const {
  return path == path_ && SamePlayerName(run_.name, playerName);
}

PlayerRecord RecordKeeper::StoredRecord(const std::string& path, const std::string& playerName) {
  LearningRecord record;
  LoadRecordFile(path, &record);
  const PlayerRecord* stored = record.Find(playerName);
  return stored != nullptr ? *stored : PlayerRecord{playerName, {}};
}
