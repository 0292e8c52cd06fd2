#pragma once

#include <string>
#include <vector>

#include "record/Card.h"
#include "record/RecordClock.h"
#include "record/LearningRecord.h"
#include "record/PlayCounter.h"
#include "record/RecordFile.h"
#include "record/RecordStore.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"

class Game;
class TileSet;

// The review schedule's retention from the setting's text ("[Defaults] Retention" of the settings
// file, in percent): 70 to 97 give 0.70 to 0.97, anything else kDefaultReviewRetention (0.85).
double RetentionFromSetting(const std::string& percent);

// Status of GradeOutsideGame for a pair that the TileSet does not have.
constexpr int kRecordNoSuchPair = 6;

// Keeps the learning record (one database for every player and TileSet) for the program: opens it
// once, lets each Game count and grade into it, and writes each Game's reviews when it ends or is
// left, in one transaction. A write that fails keeps its reviews in memory for the next one and is told
// to the player once (a box), until a write succeeds again.
class RecordKeeper {
 public:
  // Opens the record at `path`, imports the older record files (NAME.stats.json) of `playFolder` that
  // were never imported, and merges the conflict copies that a file-sync tool left beside the record
  // (moving each to NAME.merged). What there is to tell (damage, merged copies) is told once. The
  // first Begin or grade opens DefaultRecordPath() when nothing was opened.
  void Open(const std::string& path = DefaultRecordPath(), const std::string& playFolder = ".");
  // Starts counting the Game's play for the player on the TileSet (file name as the player chose it);
  // its grades are reviews of the read cards, of the kind `way` says.
  void Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName, const std::string& playerName,
             ReviewWay way = ReviewWay::TileGame);
  // Writes the Game's counts and reviews so far; kRecordOk, or kRecordWriteFailed (they stay in memory
  // and go with the next write).
  int Save();
  // Stops counting (the Game goes).
  void Stop();
  // The retention the next Games and grades schedule for (RetentionFromSetting).
  void SetRetention(double retention);
  // The policy the next Games and grades schedule under (its retention as SetRetention takes it).
  void SetPolicy(const ReviewPolicy& policy);

  // Grades one pair's card in `direction` outside a Game (the writing trainer, typed answers), dated by
  // the record clock, and writes it at once. kRecordOk, kRecordWriteFailed (kept for the next write) or
  // kRecordNoSuchPair (nothing changes).
  int GradeOutsideGame(const TileSet* tileSet, const std::string& tileSetFileName, const std::string& playerName,
                       const PairKey& pair, Direction direction, ReviewWay way, int32_t grade,
                       int64_t responseMs = 0);

  // The player's record of the TileSet's pairs in one direction: each pair's counts, confusions and
  // schedule from its card, and the days with reviews. The Game in progress is in it.
  PlayerRecord RecordOf(const TileSet& tileSet, const std::string& tileSetFileName, const std::string& playerName,
                        Direction direction = Direction::Read) const;

  // The player's cards of `direction` first reviewed on the learner's day of `now`, from the log (the
  // Game in play included), so that replaying new pairs cannot free the day's quota again.
  int32_t NewCardsToday(const std::string& playerName, Direction direction, int64_t now) const;

  // The clock that dates the reviews and tells the learner's day (empty: the system's), for the Game's
  // counting too.
  void SetClock(RecordClock clock);
  int64_t Now() const { return ReadClock(clock_); }

  RecordStore& Store() { return store_; }
  const RecordStore& Store() const { return store_; }
  const std::string& Path() const { return store_.Path(); }

 private:
  void EnsureOpen();
  bool Holds(const std::string& tileSetFileName, const std::string& playerName) const;
  int Told(StoreStatus status);

  bool opened_ = false;
  RecordStore store_;
  ReviewPolicy policy_;
  RecordClock clock_;
  // The Game in play: its TileSet and names, the view it counts into, and what it counted and graded
  // that no write has taken yet.
  const TileSet* tileSet_ = nullptr;
  std::string tileSetFileName_;
  std::string playerName_;
  PlayerRecord player_;
  PlayerRecord run_;
  std::vector<ReviewEntry> log_;
  bool told_ = false;  // a failed write was told, until one succeeds
  // One counter for the keeper's life, so that a Game that still points at it never dangles.
  PlayCounter counter_;
};

// The player's record of the TileSet's pairs in one direction as the store holds it (RecordOf). Without
// the TileSet (null), the pairs of the cards named by position ("TILESET:group:row").
PlayerRecord PlayerRecordOf(const RecordStore& store, const TileSet* tileSet, const std::string& tileSetFileName,
                            const std::string& playerName, Direction direction);

// Every pair of the TileSet with the player's schedule of its card in `direction`.
std::vector<PairReview> TileSetReviews(const RecordKeeper& keeper, const TileSet& tileSet,
                                       const std::string& tileSetFileName, const std::string& playerName,
                                       Direction direction);
