#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "record/Fsrs.h"
#include "record/LearningRecord.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"

// Where a pair stands in the player's learning, as the Progress window tints it.
enum class PairStanding : uint8_t {
  kNew,             // never reviewed
  kLearningLow,     // predicted recall now below kMiddleRecall
  kLearningMiddle,  // from kMiddleRecall to below the retention, or weak (IsWeakCard) at a higher recall
  kLearningHigh,    // at least the retention
  kLearned,         // stability of at least 21 days
};
constexpr double kMiddleRecall = 0.7;

PairStanding StandingOf(const ReviewState& state, const Fsrs& fsrs, int64_t now);

// One day of the plot: the reviews graded that day and the learned pairs at its end.
struct ProgressDay {
  int32_t reviews = 0;
  int32_t learned = 0;
};

// What the Progress window shows of one player and TileSet.
struct ProgressFigures {
  static constexpr int32_t kDays = 30;

  std::vector<PairKey> pairs;           // every pair of the TileSet, in group order
  std::vector<PairStanding> standings;  // one for each pair
  int32_t newPairs = 0;
  int32_t learning = 0;
  int32_t learned = 0;
  // Due by the end of today (the overdue included), during tomorrow, and by the end of the seventh day
  // from today (today and tomorrow included); the learner's days (CountDue).
  int32_t dueToday = 0;
  int32_t dueTomorrow = 0;
  int32_t dueThisWeek = 0;
  std::array<ProgressDay, kDays> days{};  // oldest first, the last is today
};

// The standings and counts of every pair at `now`; the days are left for FillDays.
ProgressFigures FiguresOf(const std::vector<PairReview>& pairs, const ReviewPolicy& policy, int64_t now);

// The plot's 30 learner's days up to today (LearnerDay) from the record's days: each day's reviews; its learned pairs as
// the last review up to then left them (none before the first), today's as the pairs stand now.
void FillDays(ProgressFigures* figures, const std::vector<ReviewDay>& days, int64_t now, int32_t dayStartsAtHour);
