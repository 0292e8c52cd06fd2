#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "record/Card.h"
#include "record/Replay.h"

struct sqlite3;

// The counts of one card from one Game (or from the older record): what the Game showed, matched,
// missed and hinted, or, when `confusedSymbol` is set, the wrong picks that paired it with that card.
// Kept by a unique id as reviews are, so that merging records adds each once.
struct TallyEntry {
  std::string id;
  CardKey card;
  int64_t timeMs = 0;
  int32_t shown = 0, matched = 0, missed = 0, hinted = 0;
  std::string confusedSymbol, confusedAnswer;
  int32_t confused = 0;
};

// One day of the older record's plot, carried over as it stood (the reviews' own days are counted from
// the reviews).
struct ImportedDay {
  std::string id;
  std::string player;   // folded
  std::string tileSet;  // the TileSet's name
  int64_t day = 0;      // UTC days since 1970
  int32_t reviews = 0;
  int32_t learned = 0;
};

// Status values of the record's database.
enum class StoreStatus {
  Ok = 0,
  Locked,       // another program holds the record longer than the wait allows
  ReadOnly,     // the file or its folder cannot be written
  Full,         // the disk is full
  NotAFile,     // a folder, FIFO or device stands in the record's place
  Dangling,     // the record's place is a symlink to nothing
  CannotOpen,   // any other failure to open or write
};

// The player's own memory-model weights for one direction (kept by "Fit the Schedule to Me"), as a
// row of the record: the latest for a player and direction holds. Empty weights: back to the defaults.
struct WeightsEntry {
  std::string id;
  std::string player;  // folded
  Direction direction = Direction::Read;
  int64_t timeMs = 0;
  std::string weights;  // 21 numbers separated by spaces, or "" for the defaults
};

// What the record knows of one card: its reviews (oldest first) and schedule, and its counts.
struct CardRecord {
  std::vector<size_t> reviews;  // indexes into RecordStore::Reviews(), by time then id
  ReviewState state;
  int32_t shown = 0, matched = 0, missed = 0, hinted = 0;
  std::vector<std::pair<std::pair<std::string, std::string>, int32_t>> confusions;  // (symbol, answer), count
};

// The learning record: every review and count of every player, in a SQLite database. The database is
// read whole when opened; from then on the record in memory is kept current by this program's own
// writes, which go to the database at once, each batch in one transaction. A batch that cannot be
// written (the record locked by another program past the wait, a read-only folder, a full disk, no
// file in the record's place) stays in memory and goes with the next write that succeeds.
class RecordStore {
 public:
  RecordStore() = default;
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  // Opens (creating it and its folder when missing) the database at `path` and reads it. A file that
  // fails the database's own check is copied aside to PATH.damaged-YYYYMMDD-HHMMSS (never over an
  // earlier copy) and every row that can still be read is carried into a fresh record; *notice (when
  // given) then gets the text to tell the player. The status tells why the record cannot be written;
  // it is still usable in memory.
  StoreStatus Open(const std::string& path, const ReviewPolicy& policy = ReviewPolicy(), std::string* notice = nullptr);
  const std::string& Path() const { return path_; }
  // The policy the schedules are replayed under; a change replays every card.
  void SetPolicy(const ReviewPolicy& policy);
  const ReviewPolicy& Policy() const { return policy_; }
  // Waits at most this long for another program's write (2 s, the user-interface thread's limit).
  void SetBusyTimeoutMs(int ms);

  // Adds the reviews (their `after` computed here), tallies and days to the record (those whose id it
  // holds already are left out), then writes what is pending. Ids left empty are made.
  StoreStatus Append(std::vector<ReviewEntry> reviews, std::vector<TallyEntry> tallies = {},
                     std::vector<ImportedDay> days = {});
  // Writes what is pending in one transaction.
  StoreStatus Flush();
  bool HasPending() const {
    return !pendingReviews_.empty() || !pendingTallies_.empty() || !pendingDays_.empty() || !pendingMarks_.empty() ||
           !pendingWeights_.empty();
  }
  // The system's error number of the last failure (0 when none is known).
  int LastError() const { return lastError_; }

  // Takes every review, tally and day of the database at `otherPath` that this record lacks (by id),
  // replays the cards and writes the result. The other file is only read. *added gets the rows taken.
  StoreStatus Merge(const std::string& otherPath, size_t* added = nullptr, std::string* failure = nullptr);

  // The player's fitted weights for a direction, or null for the defaults; every schedule of the player's
  // cards of that direction uses them.
  const FsrsWeights* Weights(const std::string& player, Direction direction) const;
  // Keeps the player's weights for a direction (null: back to the defaults), reschedules the player's
  // cards of that direction and writes it.
  StoreStatus SetWeights(const std::string& player, Direction direction, const FsrsWeights* weights, int64_t timeMs);
  // The policy with the player's own weights in place of the defaults.
  ReviewPolicy PolicyFor(const std::string& player) const;

  // Marks that something was done once for this record (an import), kept in the database.
  bool Marked(const std::string& key) const { return marks_.count(key) != 0; }
  StoreStatus Mark(const std::string& key);

  const CardRecord* Card(const CardKey& card) const;
  const std::map<CardKey, CardRecord>& Cards() const { return cards_; }
  const std::vector<ReviewEntry>& Reviews() const { return reviews_; }
  const std::vector<ImportedDay>& Days() const { return days_; }
  // The schedule replayed from the card's reviews (for checking the cached states).
  ReviewState Replayed(const CardKey& card) const;

  // A new id, unique across machines.
  static std::string NewId();

 private:
  StoreStatus Connect();
  StoreStatus Recover();
  void Disconnect();
  StoreStatus WritePending();
  // Reads every row of the open database into memory (rows already held are skipped); false when a
  // row cannot be read. Also used to salvage a damaged file.
  bool ReadAll(sqlite3* db, bool pending, size_t* added = nullptr);
  // The card the review was added to; null when the record holds its id already.
  CardRecord* AddReview(ReviewEntry review, bool pending);
  bool AddTally(const TallyEntry& tally, bool pending);
  bool AddDay(const ImportedDay& day, bool pending);
  void Reschedule(CardRecord& card);
  bool AddWeights(const WeightsEntry& entry, bool pending);
  StoreStatus Failed(int sqliteCode);

  std::string path_;
  sqlite3* db_ = nullptr;
  ReviewPolicy policy_;
  int busyMs_ = 2000;
  int lastError_ = 0;
  std::string* notice_ = nullptr;
  std::vector<ReviewEntry> reviews_;
  std::vector<TallyEntry> tallies_;
  std::unordered_set<size_t> stale_;  // reviews whose cached state in the file differs from the replay
  std::vector<ImportedDay> days_;
  std::unordered_set<std::string> ids_;
  std::map<CardKey, CardRecord> cards_;
  std::unordered_set<std::string> marks_;
  std::map<std::pair<std::string, Direction>, FsrsWeights> weights_;
  std::map<std::pair<std::string, Direction>, std::pair<int64_t, std::string>> weightsAt_;  // time, id
  std::vector<WeightsEntry> pendingWeights_;
  std::vector<size_t> pendingReviews_;
  std::vector<TallyEntry> pendingTallies_;
  std::vector<size_t> pendingDays_;
  std::vector<std::string> pendingMarks_;
};

// Where the record lies: $TESSORA_RECORD, else $XDG_DATA_HOME/tessora/record.sqlite3, else
// ~/.local/share/tessora/record.sqlite3.
std::string DefaultRecordPath();
