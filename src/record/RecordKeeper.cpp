/*
 * Keeps the player's learning record between the running Game and the record store. Begin builds
 * the player's view from the store and makes counter_ the Game's observer, giving it player_, run_
 * and log_ to work on; Save turns run_ and log_ into store entries and empties them. Save needs
 * the TileSet given to Begin, so it has to come before Stop and while that TileSet is alive.
 * PlayerRecordOf goes the other way and rebuilds a player's pairs and days from the store's cards
 * and reviews. Failed writes come back through Told, which decides whether the player hears of
 * them.
 */
#include "record/RecordKeeper.h"

#include "base/AppTitle.h"
#include "base/SaveFailure.h"
#include "record/ReviewRules.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "base/LearnerDay.h"
#include "base/PlayerNames.h"
#include "game/Game.h"
#include "platform/Dialog.h"
#include "record/CardOf.h"
#include "record/RecordImport.h"
#include "record/TileSetReviews.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;

void Tell(const std::string& text) {
  plat::ShowMessageBox(plat::kNoWindow, text.c_str(), kAppTitle, plat::kBoxOk | plat::kBoxTaskModal);
}

// Chooses the message by status; `error` is an errno value, which tells a folder from other
// non-files and gives the reason in the default case. A very long path is cut to fit the buffer,
// as snprintf stops at its size and still ends the text.
std::string FailedWriteText(StoreStatus status, const std::string& path, int error) {
  char text[1024];
  switch (status) {
    case StoreStatus::Locked:
      std::snprintf(text, sizeof text,
                    "Your learning record \"%s\" is in use by another program.  Your reviews are kept and will be "
                    "saved as soon as it is free.",
                    path.c_str());
      break;
    case StoreStatus::Dangling:
      std::snprintf(text, sizeof text,
                    "Your learning record cannot be saved, because \"%s\" is a symbolic link to a file that does "
                    "not exist.  Your reviews are kept and will be saved once the link leads to a file.",
                    path.c_str());
      break;
    case StoreStatus::NotAFile:
      if (error == EISDIR) {
        std::snprintf(text, sizeof text,
                      "Your learning record cannot be saved, because \"%s\" is a folder.  Move or rename that "
                      "folder to keep what you learned in %s.",
                      path.c_str(), kAppTitle);
      } else {
        std::snprintf(text, sizeof text,
                      "Your learning record cannot be saved, because \"%s\" is not a regular file.  Move or "
                      "rename it to keep what you learned in %s.",
                      path.c_str(), kAppTitle);
      }
      break;
    case StoreStatus::Full:
      std::snprintf(text, sizeof text,
                    "Your hard drive is full.  Your learning record in %s may be lost.  If you have some old "
                    "files that you don't want, you might consider deleting them.",
                    kAppTitle);
      break;
    default:
      // An error of 0 is replaced by EIO, since strerror(0) would describe a success inside a
      // failure message.
      std::snprintf(text, sizeof text, "Your learning record in %s may be lost: \"%s\" cannot be written (%s).",
                    kAppTitle, path.c_str(), std::strerror(error != 0 ? error : EIO));
      break;
  }
  return text;
}

// The pair a card named by position names ("TILESET:group:row", the prefix given).
bool PositionOf(const std::string& symbol, const std::string& prefix, PairKey* out) {
  if (symbol.compare(0, prefix.size(), prefix) != 0) return false;
  int group = -1, row = -1;
  char end = 0;
  // The extra %c catches text after the row: "0:2" converts two items and is taken, "0:2x"
  // converts three and "0" only one, so both are refused.
  if (std::sscanf(symbol.c_str() + prefix.size(), "%d:%d%c", &group, &row, &end) != 2 || group < 0 || row < 0)
    return false;
  *out = PairKey{group, row};
  return true;
}

// The file-sync tool's conflict copies beside the record: names that hold "conflict", not yet merged.
std::vector<std::string> ConflictCopies(const std::string& recordPath) {
  const size_t slash = recordPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : recordPath.substr(0, slash);
  std::vector<std::string> copies;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return copies;
  const auto endsWith = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Copies already merged carry ".merged" and are passed over, so they are not merged again.
    // Names ending in -wal, -shm and -journal are SQLite's side files, which belong to a database
    // and are no record by themselves.
    if (name.find("conflict") == std::string::npos || endsWith(name, ".merged") || endsWith(name, "-wal") ||
        endsWith(name, "-shm") || endsWith(name, "-journal") || name.find(".damaged-") != std::string::npos)
      continue;
    copies.push_back(folder + "/" + name);
  }
  closedir(dir);
  // Sorted, so that copies are merged and listed in the same order whatever readdir gives.
  std::sort(copies.begin(), copies.end());
  return copies;
}
}  // namespace

// Takes one or two digits as a percentage: "85" gives 0.85. An empty text, "100" or "8x" gives the
// default at once; the length limit also keeps `value` at 99 or below. RetentionOrDefault has the
// last word on numbers such as "5".
double RetentionFromSetting(const std::string& percent) {
  if (percent.empty() || percent.size() > 2) return kDefaultReviewRetention;
  int value = 0;
  for (char c : percent) {
    if (c < '0' || c > '9') return kDefaultReviewRetention;
    value = value * 10 + (c - '0');
  }
  return RetentionOrDefault(value / 100.0);
}

// Opens the store, then imports the older files, then merges conflict copies, all into the same
// store. A failure to open is reported through Told and does not end the method. Clearing told_
// first lets a newly opened record report its own failure even if an earlier one was already
// reported.
void RecordKeeper::Open(const std::string& path, const std::string& playFolder) {
  opened_ = true;
  told_ = false;
  std::string notice;
  const StoreStatus status = store_.Open(path, policy_, &notice);
  if (!notice.empty()) Tell(notice);
  Told(status);
  ImportStatsFiles(playFolder, &store_);
  std::vector<std::string> merged;
  for (const std::string& copy : ConflictCopies(path)) {
    size_t added = 0;
    // A copy that cannot be merged keeps its name, so the next Open finds it again. The rename
    // follows the merge for the same reason: done first, it would hide a copy whose merge then
    // failed.
    if (store_.Merge(copy, &added) != StoreStatus::Ok) continue;
    if (std::rename(copy.c_str(), (copy + ".merged").c_str()) == 0) merged.push_back(copy);
  }
  if (!merged.empty()) {
    std::string text = "Your learning record was merged with " + std::to_string(merged.size()) +
                       (merged.size() == 1 ? " copy" : " copies") +
                       " that a file-sync tool left beside it.  Each copy was renamed to end in \".merged\":";
    for (const std::string& copy : merged) text += "\n" + copy + ".merged";
    Tell(text);
  }
}

// Begin and GradeOutsideGame come through here, so a caller that wants its own path or folder must
// call Open before either of them; otherwise Open runs with no arguments given.
void RecordKeeper::EnsureOpen() {
  if (!opened_) Open();
}

// The policy goes to both counter_ and store_, so that grading in the Game and the store's own
// scheduling follow the same settings.
void RecordKeeper::SetRetention(double retention) {
  policy_.retention = RetentionOrDefault(retention);
  counter_.SetPolicy(policy_);
  store_.SetPolicy(policy_);
}

// Stores the whole policy, then lets SetRetention check its retention and pass the result on to
// counter_ and store_.
void RecordKeeper::SetPolicy(const ReviewPolicy& policy) {
  const double retention = policy.retention;
  policy_ = policy;
  SetRetention(retention);
}

void RecordKeeper::Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
                         const std::string& playerName, ReviewWay way) {
  EnsureOpen();
  // Writes what the previous Game counted while tileSet_ and playerName_ still name its cards.
  // Later, run_ and log_ are emptied, and anything not saved by then would be lost.
  Save();
  tileSet_ = nullptr;  // the view is read afresh from the record
  PlayerRecord view =
      tileSet != nullptr ? RecordOf(*tileSet, tileSetFileName, playerName, Direction::Read) : PlayerRecord{playerName, {}};
  player_ = std::move(view);
  tileSet_ = tileSet;
  tileSetFileName_ = tileSetFileName;
  playerName_ = playerName;
  run_ = PlayerRecord{playerName, {}};
  log_.clear();
  // counter_ receives the addresses of this object's members: player_ is the view of the whole
  // record, run_ holds just the counts since the last save.
  counter_.Reset(tileSet, &player_, &run_);
  // The Game grades under the player's own weights when the player kept fitted ones.
  counter_.SetPolicy(store_.PolicyFor(FoldedPlayerName(playerName)));
  const std::string name = TileSetNameOf(tileSetFileName);
  counter_.SetReviewLog(
      &log_,
      [tileSet, name, playerName](const PairKey& pair, CardKey* card) {
        // The lambda keeps the bare TileSet pointer but copies the names, so the TileSet must
        // outlive its use by counter_.
        return CardOf(*tileSet, name, playerName, pair, Direction::Read, card);
      },
      way, name);
  if (game != nullptr) game->SetObserver(&counter_);
}

// Detaches counter_ from the records and forgets the TileSet. Nothing is saved here: afterwards
// Holds is false and Save only flushes the store, so counts still in run_ no longer reach it.
void RecordKeeper::Stop() {
  counter_.Reset(nullptr, nullptr);
  tileSet_ = nullptr;
  tileSetFileName_.clear();
}

// Turns run_ into tallies, one for a pair's counts and one for each confusion, and appends them
// together with the reviews in log_. Returns kRecordOk or kRecordWriteFailed, as Told gives it.
int RecordKeeper::Save() {
  // With no TileSet in play there is no way to name cards, so this only retries what the store
  // still has to write.
  if (tileSet_ == nullptr) return Told(store_.Flush());
  std::vector<TallyEntry> tallies;
  const std::string name = TileSetNameOf(tileSetFileName_);
  const int64_t nowMs = Now() * 1000;
  for (const PairCounts& counts : run_.pairs) {
    TallyEntry tally;
    if (!CardOf(*tileSet_, name, playerName_, counts.pair, Direction::Read, &tally.card)) continue;
    tally.timeMs = nowMs;
    tally.shown = counts.shown;
    tally.matched = counts.matched;
    tally.missed = counts.missed;
    tally.hinted = counts.hinted;
    // A tally of zeros alone is left out, but the pair's confusions are still gone through below.
    if (tally.shown != 0 || tally.matched != 0 || tally.missed != 0 || tally.hinted != 0) tallies.push_back(tally);
    for (const Confusion& confusion : counts.confusedWith) {
      CardKey other;
      if (confusion.count <= 0 || !CardOf(*tileSet_, name, playerName_, confusion.pair, Direction::Read, &other))
        continue;
      TallyEntry confused;
      confused.card = tally.card;
      confused.timeMs = nowMs;
      confused.confusedSymbol = other.symbol;
      confused.confusedAnswer = other.answer;
      confused.confused = confusion.count;
      tallies.push_back(confused);
    }
  }
  // Emptied so that the next Save adds just what was counted since; otherwise the same counts
  // would be added twice. player_ keeps its totals, as it is the view and not the difference.
  run_.pairs.clear();
  run_.days.clear();
  std::vector<ReviewEntry> reviews;
  // The swap empties log_ in place, so the address counter_ was given stays good.
  reviews.swap(log_);
  // In the record now, written or kept for the next write.
  return Told(store_.Append(std::move(reviews), std::move(tallies)));
}

// Shows one message for a run of failures: after three failed saves in a row the player has seen
// one box, and the next success clears told_ so that a later failure is told again.
int RecordKeeper::Told(StoreStatus status) {
  if (status == StoreStatus::Ok) {
    told_ = false;
    return kRecordOk;
  }
  if (!told_) {
    told_ = true;
    ShowSaveFailure(FailedWriteText(status, store_.Path(), store_.LastError()));
  }
  return kRecordWriteFailed;
}

// Records one review made apart from the Game, dated now, and returns kRecordNoSuchPair when the
// grade is not 1 to 4 or the pair has no card. It reaches the store at once, not through log_.
int RecordKeeper::GradeOutsideGame(const TileSet* tileSet, const std::string& tileSetFileName,
                                   const std::string& playerName, const PairKey& pair, Direction direction,
                                   ReviewWay way, int32_t grade, int64_t responseMs) {
  EnsureOpen();
  ReviewEntry review;
  const std::string name = TileSetNameOf(tileSetFileName);
  // The null test must stay ahead of CardOf, which is given the TileSet by reference.
  if (tileSet == nullptr || grade < 1 || grade > 4 || !CardOf(*tileSet, name, playerName, pair, direction, &review.card))
    return kRecordNoSuchPair;
  review.timeMs = Now() * 1000;
  review.grade = grade;
  review.way = way;
  review.responseMs = responseMs;
  review.tileSet = name;
  const int status = Told(store_.Append({review}));
  // The Game in play shows the new schedule at once.
  if (direction == Direction::Read && Holds(tileSetFileName, playerName)) {
    // player_ is a view of read cards, so only a read review of the same player and TileSet file
    // may change it. Only the schedule is copied; the view's counts stay.
    if (const CardRecord* card = store_.Card(review.card)) player_.For(pair).schedule = card->state;
  }
  return status;
}

// The file name must match exactly, while the player's name is compared by SamePlayerName.
bool RecordKeeper::Holds(const std::string& tileSetFileName, const std::string& playerName) const {
  return tileSet_ != nullptr && tileSetFileName == tileSetFileName_ && SamePlayerName(playerName, playerName_);
}

// Gives a copy of the view in play when it covers this very TileSet object, player and the read
// direction, and otherwise builds the record from the store. Begin sets tileSet_ to null first to
// force the second way.
PlayerRecord RecordKeeper::RecordOf(const TileSet& tileSet, const std::string& tileSetFileName,
                                    const std::string& playerName, Direction direction) const {
  if (direction == Direction::Read && &tileSet == tileSet_ && Holds(tileSetFileName, playerName)) return player_;
  return PlayerRecordOf(store_, &tileSet, tileSetFileName, playerName, direction);
}

// Works in three steps: finds the player's cards, by walking the TileSet or by their position
// names; copies each card's counts, schedule and confusions into a pair; then replays the graded
// reviews in time order to get the reviews and learned pairs of each day. Imported days are added
// last.
PlayerRecord PlayerRecordOf(const RecordStore& store, const TileSet* tileSet, const std::string& tileSetFileName,
                            const std::string& playerName, Direction direction) {
  PlayerRecord record{playerName, {}};
  const std::string name = TileSetNameOf(tileSetFileName);
  std::map<std::pair<std::string, std::string>, PairKey> pairOf;
  std::vector<std::pair<PairKey, const CardRecord*>> cards;
  const auto add = [&](const PairKey& pair, const CardKey& key) {
    // Pairs are noted here even when the store has no card for them, so that a confusion with a
    // pair never reviewed can still be traced to its group and row. Where two pairs share symbol
    // and answer, the first stays.
    pairOf.emplace(std::make_pair(key.symbol, key.answer), pair);
    if (const CardRecord* card = store.Card(key)) cards.emplace_back(pair, card);
  };
  if (tileSet != nullptr) {
    for (int32_t g = 0; g < tileSet->GroupCount(); ++g) {
      const MatchGroup* group = tileSet->GroupAt(g);
      if (group == nullptr) continue;
      for (int32_t row = 0; row < group->RowCount(); ++row) {
        CardKey key;
        if (CardOf(*tileSet, name, playerName, PairKey{g, row}, direction, &key)) add(PairKey{g, row}, key);
      }
    }
  } else {
    // Without the TileSet only the cards named by position can be told apart: "TILESET:group:row".
    const std::string player = FoldedPlayerName(playerName);
    // The colon is part of the prefix, so that "Bird" does not take the cards of "Birds:0:1".
    const std::string prefix = name + ":";
    for (const auto& card : store.Cards()) {
      const CardKey& key = card.first;
      if (key.player != player || key.direction != direction || key.symbol.compare(0, prefix.size(), prefix) != 0)
        continue;
      PairKey pair;
      if (PositionOf(key.symbol, prefix, &pair)) add(pair, key);
    }
    // Sorted by number, because the symbols are text, where "10" comes before "2".
    std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // Each reviewed day: its reviews, and the pairs learned after its last one.
  std::map<int64_t, std::pair<int32_t, int32_t>> days;       // day: reviews, learned
  // One graded review for the replay: `card` is an index into `cards`, and `learned` tells whether
  // the pair counted as learned after it.
  struct Event {
    int64_t timeMs;
    size_t card;
    bool learned;
  };
  std::vector<Event> events;
  for (size_t c = 0; c < cards.size(); ++c) {
    const CardRecord* card = cards[c].second;
    PairCounts counts;
    counts.pair = cards[c].first;
    counts.shown = card->shown;
    counts.matched = card->matched;
    counts.missed = card->missed;
    counts.hinted = card->hinted;
    counts.schedule = card->state;
    for (const auto& confusion : card->confusions) {
      // A confusion is stored by symbol and answer and turned back into a pair here. One that
      // matches no pair of the given TileSet is left out of the result.
      auto other = pairOf.find(confusion.first);
      PairKey named;
      if (other != pairOf.end())
        counts.confusedWith.push_back(Confusion{other->second, confusion.second});
      else if (tileSet == nullptr && PositionOf(confusion.first.first, name + ":", &named))
        counts.confusedWith.push_back(Confusion{named, confusion.second});
    }
    record.pairs.push_back(counts);
    for (size_t at : card->reviews) {
      const ReviewEntry& review = store.Reviews()[at];
      // An imported review stands for a whole older history, not for one graded answer; the
      // reviews of those days come from store.Days() below.
      if (review.way == ReviewWay::Imported) continue;
      events.push_back(Event{review.timeMs, c, Fsrs::IsLearned(review.after)});
    }
  }
  // The stable sort keeps reviews with equal times in the order they were gathered, so the last
  // one of a card still decides its state.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.timeMs < b.timeMs; });
  std::vector<char> learned(cards.size(), 0);
  for (size_t c = 0; c < cards.size(); ++c) {
    // Imported schedules count as learned from the start.
    for (size_t at : cards[c].second->reviews) {
      const ReviewEntry& review = store.Reviews()[at];
      if (review.way == ReviewWay::Imported) learned[c] = Fsrs::IsLearned(review.after);
    }
  }
  int32_t learnedCount = static_cast<int32_t>(std::count(learned.begin(), learned.end(), 1));
  for (const Event& event : events) {
    // Adds only the change: a pair going from not learned to learned turns 5 into 6, one that
    // falls back turns 6 into 5, and an unchanged one adds 0.
    learnedCount += (event.learned ? 1 : 0) - learned[event.card];
    learned[event.card] = event.learned ? 1 : 0;
    // Rounds down to whole seconds before 1970 too, where plain division would round towards zero:
    // -1 ms gives -1 and -1001 ms gives -2.
    const int64_t seconds = event.timeMs >= 0 ? event.timeMs / 1000 : -((-event.timeMs + 999) / 1000);
    auto& day = days[LearnerDay(seconds, store.Policy().dayStartsAtHour)];
    CountOne(&day.first);
    // Overwritten by each event of the day, so the value after the day's last review remains.
    day.second = learnedCount;
  }
  // The import makes read cards only, so its days belong to no other direction.
  if (direction == Direction::Read) {
    const std::string player = FoldedPlayerName(playerName);
    for (const ImportedDay& imported : store.Days()) {
      if (imported.player != player || imported.tileSet != name) continue;
      auto found = days.find(imported.day);
      if (found == days.end()) {
        days[imported.day] = {imported.reviews, imported.learned};
      } else {
        // A day with both kinds adds up the reviews but keeps the learned count of the replay,
        // which already starts from the imported schedules.
        CountMore(&found->second.first, imported.reviews);
      }
    }
  }
  for (const auto& day : days) record.days.push_back(ReviewDay{day.first, day.second.first, day.second.second});
  KeepRecentDays(&record.days);
  return record;
}

// Goes through RecordOf, so for the Game in play the reviews come from its current view.
std::vector<PairReview> TileSetReviews(const RecordKeeper& keeper, const TileSet& tileSet,
                                       const std::string& tileSetFileName, const std::string& playerName,
                                       Direction direction) {
  return TileSetReviews(keeper.RecordOf(tileSet, tileSetFileName, playerName, direction), tileSet);
}

// Looks through the saved reviews and those still in log_, so new cards met in the current Game
// count before they are saved. No review is counted twice, as Save empties log_ when it hands the
// reviews over.
int32_t RecordKeeper::NewCardsToday(const std::string& playerName, Direction direction, int64_t now) const {
  const std::string player = FoldedPlayerName(playerName);
  std::vector<ReviewEntry> mine;
  for (const std::vector<ReviewEntry>* log : {&store_.Reviews(), &log_})
    for (const ReviewEntry& review : *log)
      if (review.card.direction == direction && review.card.player == player) mine.push_back(review);
  // The leading :: is needed: without it the name would find this method instead of the free
  // function.
  return ::NewCardsToday(mine, now, policy_);
}

void RecordKeeper::SetClock(RecordClock clock) {
  // Copied before the move below, which may leave `clock` empty; the keeper and counter_ then date
  // by the same clock.
  clock_ = clock;
  counter_.SetClock(std::move(clock));
}
