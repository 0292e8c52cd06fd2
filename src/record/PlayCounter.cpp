/*
 * Turns the events of play on a Screen into counts and review grades for pairs. Reset builds the
 * lookup from faces to rows, ScreenShown then notes which faces are live, and matches, mistakes
 * and hints resolve their Tiles to a pair through both. Count applies a change to the player's
 * record and to the run's, and Grade moves the schedule on and logs the review. Mistake saves
 * enough state for MistakeWithdrawn to undo it. Count and Grade use the player without a check, so
 * the event methods return early when there is none.
 */
#include "record/PlayCounter.h"

#include <algorithm>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "platform/System.h"
#include "record/RecordClock.h"
#include "record/RecordStore.h"
#include "record/ReviewDays.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

// Clears what belongs to one Game, but the policy, clock and review log stay as they were set.
// Both records are kept as plain pointers, so they must stay in place until the next Reset.
void PlayCounter::Reset(const TileSet* tileSet, PlayerRecord* player, PlayerRecord* run) {
  lastMistake_ = LastMistake{};
  rows_.clear();
  sameText_.clear();
  live_.clear();
  graded_.clear();
  reviews_.clear();
  liveTiles_ = 0;
  lastPickTick_ = plat::TickCount();
  tileSet_ = tileSet;
  player_ = tileSet != nullptr ? player : nullptr;
  run_ = player_ != nullptr ? run : nullptr;
  if (player_ == nullptr) return;
  for (int32_t g = 0; g < tileSet->GroupCount(); ++g) {
    const MatchGroup* group = tileSet->GroupAt(g);
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row) {
      for (int32_t side = 0; side < group->SideCount(); ++side) {
        const TileTopper* face = group->FaceOfRow(row, side);
        if (face == nullptr) continue;
        rows_.emplace(face, FaceRow{PairKey{g, row}, side});
        // Faces are listed in group, row and side order, which is the order RowsOf offers the
        // alternatives in.
        if (face->ContentClass() != nullptr) sameText_[face->ContentClass()].push_back(face);
      }
    }
  }
}

bool PlayCounter::PairOf(const Tile& tile, PairKey* out) const {
  auto found = rows_.find(tile.Face());
  if (found == rows_.end()) return false;
  *out = found->second.pair;
  return true;
}

std::vector<PairKey> PlayCounter::RowsOf(const TileTopper* face) const {
  std::vector<PairKey> rows;
  auto own = rows_.find(face);
  if (own == rows_.end()) return rows;
  rows.push_back(own->second.pair);
  if (face->ContentClass() == nullptr) return rows;
  auto same = sameText_.find(face->ContentClass());
  if (same == sameText_.end()) return rows;
  for (const TileTopper* other : same->second) {
    // Cannot throw: Reset enters each face in rows_ before listing it in sameText_.
    const PairKey pair = rows_.at(other).pair;
    if (std::find(rows.begin(), rows.end(), pair) == rows.end()) rows.push_back(pair);
  }
  return rows;
}

bool PlayCounter::OtherFaceLive(const PairKey& pair, const TileTopper* face) const {
  const MatchGroup* group = tileSet_->GroupAt(pair.group);
  if (group == nullptr) return false;
  for (int32_t side = 0; side < group->SideCount(); ++side) {
    const TileTopper* other = group->FaceOfRow(pair.row, side);
    if (other == nullptr || other == face) continue;
    // A face with the same text is no partner to match with, so it does not show that the row is
    // in play.
    if (face->ContentClass() != nullptr && other->ContentClass() == face->ContentClass()) continue;
    auto found = live_.find(other);
    if (found != live_.end() && found->second > 0) return true;
  }
  return false;
}

bool PlayCounter::PairInPlay(const Tile& tile, PairKey* out) const {
  const std::vector<PairKey> rows = RowsOf(tile.Face());
  if (rows.empty()) return false;
  *out = rows.front();
  // The own row wins when it is the sole candidate or still has a live partner. Otherwise the
  // first row with one is taken: if the own row's partner is gone but a second row's is live, the
  // second is given. With none live, the own row stands.
  if (rows.size() == 1 || OtherFaceLive(rows.front(), tile.Face())) return true;
  for (const PairKey& pair : rows) {
    if (OtherFaceLive(pair, tile.Face())) {
      *out = pair;
      return true;
    }
  }
  return true;
}

// The change runs once per record, so twice when there is a run. It must work only on the counts
// it is handed and keep no tally of its own.
template <typename Change>
void PlayCounter::Count(const PairKey& pair, Change change) {
  change(player_->For(pair));
  if (run_ != nullptr) change(run_->For(pair));
}

int64_t PlayCounter::SinceLastPick() const {
  // The tick counter wraps; the difference modulo 2^32 is the time elapsed.
  return static_cast<int64_t>(static_cast<uint32_t>(plat::TickCount() - lastPickTick_));
}

void PlayCounter::SetReviewLog(std::vector<ReviewEntry>* log, std::function<bool(const PairKey&, CardKey*)> cardOf,
                               ReviewWay way, std::string tileSetName) {
  log_ = log;
  cardOf_ = std::move(cardOf);
  way_ = way;
  tileSetName_ = std::move(tileSetName);
}

std::string PlayCounter::Grade(const PairKey& pair, ::Grade grade, int64_t responseMs) {
  // The insertion is also the test: a pair already in the set keeps its first grade, and the empty
  // id tells the caller that nothing was logged.
  if (!graded_.insert(pair).second) return std::string();
  PairCounts& counts = player_->For(pair);
  const int64_t now = ReadClock(clock_);
  ReviewEntry review;
  review.timeMs = now * 1000;
  review.grade = static_cast<int32_t>(grade);
  review.way = way_;
  review.tileSet = tileSetName_;
  review.responseMs = responseMs;
  review.card.direction = Direction::Read;
  review.after = ApplyReview(counts.schedule, review, policy_);
  counts.schedule = review.after;
  // The run takes over the resulting schedule instead of working out its own, so both records
  // agree after a grade.
  if (run_ != nullptr) run_->For(pair).schedule = counts.schedule;
  reviews_.push_back(GradedReview{pair, grade, now, responseMs});
  NoteReview(player_, run_, now, policy_.dayStartsAtHour);
  // The schedule and reviews_ are already updated here, so a pair without a card is still graded
  // but leaves no log entry.
  if (log_ == nullptr || !cardOf_ || !cardOf_(pair, &review.card)) return std::string();
  review.id = RecordStore::NewId();
  log_->push_back(review);
  return review.id;
}

void PlayCounter::ScreenShown(const Screen& screen) {
  if (player_ == nullptr) return;
  live_.clear();
  liveTiles_ = 0;
  lastPickTick_ = plat::TickCount();
  // Both Tiles of a pair stand on the same Screen, and a pair dealt twice on it still counts once.
  std::vector<PairKey> seen;
  const PtrVector<Tile>& tiles = screen.Tiles();
  for (int32_t i = 0; i < tiles.Count(); ++i) {
    const Tile* tile = tiles.At(i);
    if (tile != nullptr && !tile->IsRemoved()) ++liveTiles_;
    PairKey key;
    if (tile == nullptr || tile->IsDecoy() || !PairOf(*tile, &key)) continue;
    // Must come before the check for pairs already seen, or the second Tile of a pair would never
    // be noted as live.
    if (!tile->IsRemoved()) ++live_[tile->Face()];
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    Count(key, [](PairCounts& counts) { CountOne(&counts.shown); });
  }
}

void PlayCounter::PairMatched(const Tile& selected, const Tile& clicked) {
  if (player_ == nullptr) return;
  // The row that holds both faces: the selected Tile's own when it does, else the clicked one's, else
  // any that does (the selected one's own when none does).
  // Only its two tiles were left: the match was forced, and says nothing of recall.
  const bool forced = liveTiles_ == 2;
  // Decoys are in this total too, so it is lowered before the decoy check below. The forced test
  // above has to read it first: a last match sees 2, then leaves 0.
  liveTiles_ = liveTiles_ >= 2 ? liveTiles_ - 2 : 0;
  const int64_t responseMs = SinceLastPick();
  lastPickTick_ = plat::TickCount();
  if (selected.IsDecoy() || clicked.IsDecoy()) return;
  const std::vector<PairKey> selectedRows = RowsOf(selected.Face());
  const std::vector<PairKey> clickedRows = RowsOf(clicked.Face());
  if (selectedRows.empty()) return;
  PairKey key = selectedRows.front();
  auto both = [&clickedRows](const PairKey& pair) {
    return std::find(clickedRows.begin(), clickedRows.end(), pair) != clickedRows.end();
  };
  // With selected rows A, B and clicked row B, A does not hold both faces, so the clicked Tile's
  // own row B is taken. With A, B against C, B neither own row is shared, and the search finds B.
  if (!both(key)) {
    if (!clickedRows.empty() && std::find(selectedRows.begin(), selectedRows.end(), clickedRows.front()) !=
                                    selectedRows.end()) {
      key = clickedRows.front();
    } else {
      auto shared = std::find_if(selectedRows.begin(), selectedRows.end(), both);
      if (shared != selectedRows.end()) key = *shared;
    }
  }
  // Faces taken off stop counting as live partners, which steers later calls of PairInPlay to
  // other rows.
  for (const Tile* tile : {&selected, &clicked}) {
    auto found = live_.find(tile->Face());
    if (found != live_.end() && found->second > 0) --found->second;
  }
  Count(key, [](PairCounts& counts) { CountOne(&counts.matched); });
  if (!forced) Grade(key, ::Grade::Good, responseMs);
}

void PlayCounter::Mistake(const Tile& selected, const Tile& clicked) {
  // Cleared even when nothing is being counted, so that a withdrawal can never reach back to an
  // older mistake.
  lastMistake_ = LastMistake{};
  if (player_ == nullptr) return;
  const int64_t responseMs = SinceLastPick();
  lastMistake_.pickTickBefore = lastPickTick_;
  lastPickTick_ = plat::TickCount();
  // A decoy stands for no pair of the Screen: the wrong pick is the other tile's alone.
  PairKey first, second;
  const bool hasFirst = !selected.IsDecoy() && PairInPlay(selected, &first);
  const bool hasSecond = !clicked.IsDecoy() && PairInPlay(clicked, &second);
  // Two Tiles standing for the same pair give one miss and no confusion, since a pair is not
  // confused with itself.
  const bool distinct = hasFirst && hasSecond && !(first == second);
  // What a withdrawal of this mistake takes back.
  lastMistake_.selected = &selected;
  lastMistake_.clicked = &clicked;
  lastMistake_.first = first;
  lastMistake_.second = second;
  lastMistake_.hasFirst = hasFirst;
  lastMistake_.hasSecond = hasSecond;
  const auto noteGrade = [&](const PairKey& pair, Ungraded* out) {
    // A pair graded earlier stays unmarked, so a withdrawal leaves that earlier grade alone.
    if (graded_.count(pair) != 0) return;
    out->graded = true;
    out->pair = pair;
    out->before = player_->For(pair).schedule;
    if (run_ != nullptr) out->runBefore = run_->For(pair).schedule;
  };
  if (hasFirst) {
    Count(first, [&](PairCounts& counts) {
      CountOne(&counts.missed);
      if (distinct) counts.AddConfusion(second);
    });
    // Has to run before Grade, which puts the pair into graded_ and replaces the schedule saved
    // here.
    noteGrade(first, &lastMistake_.gradedFirst);
    const std::string id = Grade(first, ::Grade::Again, responseMs);
    if (lastMistake_.gradedFirst.graded) lastMistake_.gradedFirst.reviewId = id;
  }
  // Skipped when both Tiles stand for one pair, which the block above has already counted.
  if (hasSecond && (distinct || !hasFirst)) {
    Count(second, [&](PairCounts& counts) {
      CountOne(&counts.missed);
      if (distinct) counts.AddConfusion(first);
    });
    noteGrade(second, &lastMistake_.gradedSecond);
    const std::string id = Grade(second, ::Grade::Again, responseMs);
    if (lastMistake_.gradedSecond.graded) lastMistake_.gradedSecond.reviewId = id;
  }
}

void PlayCounter::MistakeWithdrawn(const Tile& selected, const Tile& clicked) {
  // Working from a copy and clearing the original makes a second withdrawal of the same mistake do
  // nothing.
  const LastMistake last = lastMistake_;
  lastMistake_ = LastMistake{};
  // Tiles are compared by address and by role: the same two in swapped order do not match.
  if (player_ == nullptr || last.selected != &selected || last.clicked != &clicked) return;
  // A request to see the strokes was no pick: the time runs on from the pick before.
  lastPickTick_ = last.pickTickBefore;
  const auto takeBack = [&](const PairKey& pair, const PairKey* confusedWith) {
    Count(pair, [&](PairCounts& counts) {
      if (counts.missed > 0) --counts.missed;
      if (confusedWith == nullptr) return;
      for (auto it = counts.confusedWith.begin(); it != counts.confusedWith.end(); ++it) {
        if (!(it->pair == *confusedWith)) continue;
        // An entry that drops to 0 is removed, as if the confusion had not been seen. The erase
        // invalidates the iterator, so the loop must end here.
        if (--it->count <= 0) counts.confusedWith.erase(it);
        return;
      }
    });
  };
  const bool distinct = last.hasFirst && last.hasSecond && !(last.first == last.second);
  if (last.hasFirst) takeBack(last.first, distinct ? &last.second : nullptr);
  // The same condition as in Mistake, so that a pair counted once is taken back once.
  if (last.hasSecond && (distinct || !last.hasFirst)) takeBack(last.second, distinct ? &last.first : nullptr);
  // A grade this mistake gave is undone: the pair is graded again at its next outcome.
  for (const Ungraded& ungraded : {last.gradedFirst, last.gradedSecond}) {
    if (!ungraded.graded) continue;
    graded_.erase(ungraded.pair);
    const auto given = std::find_if(reviews_.rbegin(), reviews_.rend(),
                                    [&](const GradedReview& review) { return review.pair == ungraded.pair; });
    // Converts the reverse iterator to a forward one at the same element, as erase needs; base()
    // alone would point one past it.
    if (given != reviews_.rend()) reviews_.erase(std::next(given).base());
    if (log_ != nullptr) {
      auto review = std::find_if(log_->begin(), log_->end(),
                                 [&ungraded](const ReviewEntry& r) { return r.id == ungraded.reviewId; });
      // An empty id means the grade was never logged, so no entry may be removed for it.
      if (!ungraded.reviewId.empty() && review != log_->end()) log_->erase(review);
    }
    player_->For(ungraded.pair).schedule = ungraded.before;
    // The run's earlier schedule is restored from its own copy, because it may have differed from
    // the player's before the grade.
    if (run_ != nullptr) run_->For(ungraded.pair).schedule = ungraded.runBefore;
  }
}

void PlayCounter::HintAsked(const Tile& tile) {
  PairKey key;
  if (player_ == nullptr || tile.IsDecoy() || !PairInPlay(tile, &key)) return;
  Count(key, [](PairCounts& counts) { CountOne(&counts.hinted); });
  // Each hint is counted, but only a pair not yet graded is marked forgotten. The pick time is
  // left alone, so the next pick is still timed from the pick before the hint.
  Grade(key, ::Grade::Again, SinceLastPick());
}
