#pragma once

#include <functional>
#include <utility>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/PlayObserver.h"
#include "record/Fsrs.h"
#include "record/RecordClock.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"

class TileSet;
class TileTopper;

// Counts a Game's play into a player's record and grades its pairs for the review schedule. Every
// Tile's face is looked up as the pair (group and row) of the TileSet it comes from; Tiles whose face
// belongs to no row are not counted.
//
// A wrong pick counts a miss for the pairs of both Tiles, each recording the other as confused with
// it. A face whose text several rows share (a romanization of two kana) stands for the row whose other
// face it can still be matched with on the Screen: for a match the row that holds both faces, for a wrong
// pick or a hint the row whose other face is still in play (the row it was dealt from when that is,
// or when none is).
//
// Each pair is graded once per Game (once per Reset), at its first outcome: recalled (Good) when it is
// matched before any wrong pick involving one of its Tiles and any hint on one; forgotten (Again)
// at such a wrong pick or hint. A match of the last two tiles left on a Screen was forced and is not
// graded. Decoys (answers whose symbol is not on the Screen) are counted for no pair: picking one
// with a symbol is a wrong pick of the symbol's pair alone. Each grade carries its response time, from
// the pick before (or the Screen's coming into play) to the pick or hint that gave it.
class PlayCounter final : public PlayObserver {
 public:
  // One grading of this Game, as the schedule took it.
  struct GradedReview {
    PairKey pair;
    ::Grade grade = ::Grade::Good;
    int64_t time = 0;        // the record clock's seconds
    int64_t responseMs = 0;  // from the pick before to this one
  };

  PlayCounter() = default;
  // Counts from now on into `player` (not owned) for Tiles of `tileSet`, and the same changes into
  // `run` (not owned, may be null): the counts of this run, which a save adds to the file. Null for
  // the TileSet or the player stops counting. Reviews are dated by the record clock.
  void Reset(const TileSet* tileSet, PlayerRecord* player, PlayerRecord* run = nullptr);
  // The retention the grading schedules for, 0.70 to 0.97 (default 0.90).
  void SetRetention(double retention) { policy_.retention = retention; }
  // The policy the grading schedules under (its retention, weights and the hour a day starts at): one
  // review a day schedules a pair (see ApplyReview).
  void SetPolicy(const ReviewPolicy& policy) { policy_ = policy; }
  // The clock that dates the grades.
  void SetClock(RecordClock clock) { clock_ = std::move(clock); }
  // Each grade from now on is also kept in `log` (not owned; null: none) as a review of the card that
  // `cardOf` gives for the pair, reviewed the way `way` says, in the TileSet named `tileSetName`.
  void SetReviewLog(std::vector<ReviewEntry>* log, std::function<bool(const PairKey&, CardKey*)> cardOf, ReviewWay way,
                    std::string tileSetName);
  // The row the Tile's face was dealt from.
  bool PairOf(const Tile& tile, PairKey* out) const;

  void ScreenShown(const Screen& screen) override;
  void PairMatched(const Tile& selected, const Tile& clicked) override;
  void Mistake(const Tile& selected, const Tile& clicked) override;
  // Takes back what Mistake counted for the same two Tiles.
  void MistakeWithdrawn(const Tile& selected, const Tile& clicked) override;
  void HintAsked(const Tile& tile) override;

  // The grades given since the last Reset, in order; a withdrawn mistake takes its own back.
  const std::vector<GradedReview>& Reviews() const { return reviews_; }

 private:
  struct FaceRow {
    PairKey pair;
    int32_t side = 0;
  };
  // The rows a Tile's face can stand for: its own, then those of the faces with the same text.
  std::vector<PairKey> RowsOf(const TileTopper* face) const;
  // The pair a Tile of a wrong pick or a hint stands for.
  bool PairInPlay(const Tile& tile, PairKey* out) const;
  // Whether a face of the row other than on `side` is on a live Tile of the Screen.
  bool OtherFaceLive(const PairKey& pair, const TileTopper* face) const;
  // Both records' counts of a pair.
  template <typename Change>
  void Count(const PairKey& pair, Change change);
  // Grades the pair once per Game; the id of the review it logged, else empty.
  std::string Grade(const PairKey& pair, ::Grade grade, int64_t responseMs);
  // The milliseconds since the pick before.
  int64_t SinceLastPick() const;

  std::unordered_map<const TileTopper*, FaceRow> rows_;
  std::unordered_map<const TileTopper*, std::vector<const TileTopper*>> sameText_;
  std::unordered_map<const TileTopper*, int32_t> live_;  // faces on live Tiles of the Screen in play
  std::set<PairKey> graded_;
  std::vector<GradedReview> reviews_;
  int32_t liveTiles_ = 0;       // tiles still in play on the Screen, decoys included
  uint32_t lastPickTick_ = 0;   // the tick count of the pick before (or of the Screen's showing)
  // The last mistake, while a withdrawal may still take it back: its pairs, and the schedules it
  // replaced by grading a pair for the first time.
  struct Ungraded {
    bool graded = false;
    PairKey pair;
    std::string reviewId;  // the review it added to the log
    ReviewState before;
    ReviewState runBefore;
  };
  struct LastMistake {
    const Tile* selected = nullptr;
    const Tile* clicked = nullptr;
    PairKey first, second;
    bool hasFirst = false, hasSecond = false;
    Ungraded gradedFirst, gradedSecond;
    uint32_t pickTickBefore = 0;
  };
  LastMistake lastMistake_;
  const TileSet* tileSet_ = nullptr;
  PlayerRecord* player_ = nullptr;
  PlayerRecord* run_ = nullptr;
  ReviewPolicy policy_;
  RecordClock clock_;
  std::vector<ReviewEntry>* log_ = nullptr;
  std::function<bool(const PairKey&, CardKey*)> cardOf_;
  ReviewWay way_ = ReviewWay::TileGame;
  std::string tileSetName_;
};
