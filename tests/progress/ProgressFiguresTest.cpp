// The Progress window's figures from the schedule: each pair's standing by its predicted recall, and
// the counts of pairs due today, tomorrow and this week at the UTC day's edges.

#include <gtest/gtest.h>

#include <vector>

#include "progress/ProgressFigures.h"
#include "record/RecordJson.h"

namespace {

constexpr int64_t kDay = 86400;

int64_t At(const char* iso) {
  int64_t t = 0;
  EXPECT_TRUE(ParseIsoUtc(iso, &t)) << iso;
  return t;
}

ReviewState Reviewed(double stability, int64_t lastReview, int64_t due) {
  ReviewState s;
  s.stability = stability;
  s.difficulty = 5;
  s.lastReview = lastReview;
  s.due = due;
  s.reps = 2;
  return s;
}

TEST(ProgressFigures, StandingsAndDueCountsAtTheDaysEdges) {
  const Fsrs fsrs;
  const int64_t now = At("2026-12-26T15:00:00Z");
  const int64_t midnight = At("2026-12-27T00:00:00Z");
  const struct {
    ReviewState state;
    PairStanding standing;
  } cases[] = {
      {ReviewState{}, PairStanding::kNew},
      {Reviewed(1, now - 10 * kDay, now - 9 * kDay), PairStanding::kLearningLow},      // overdue: today
      {Reviewed(10, now - 15 * kDay, now - 5 * kDay), PairStanding::kLearningMiddle},  // today
      {Reviewed(10, now - 2 * kDay, midnight - 1), PairStanding::kLearningHigh},       // today, the last second
      {Reviewed(10, now - 2 * kDay, midnight), PairStanding::kLearningHigh},           // tomorrow
      {Reviewed(21, now - kDay, midnight + kDay - 1), PairStanding::kLearned},         // tomorrow
      {Reviewed(30, now - kDay, midnight + 6 * kDay - 1), PairStanding::kLearned},     // this week
      {Reviewed(30, now - kDay, midnight + 6 * kDay), PairStanding::kLearned},         // next week
  };
  std::vector<PairReview> pairs;
  for (const auto& c : cases) pairs.push_back(PairReview{PairKey{static_cast<int32_t>(pairs.size()), 0}, c.state});
  const ProgressFigures figures = FiguresOf(pairs, fsrs, now);
  ASSERT_EQ(figures.standings.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(figures.standings[i], cases[i].standing) << "case " << i;
    EXPECT_EQ(figures.pairs[i].group, static_cast<int32_t>(i));
  }
  EXPECT_EQ(figures.newPairs, 1);
  EXPECT_EQ(figures.learning, 4);
  EXPECT_EQ(figures.learned, 3);
  EXPECT_EQ(figures.dueToday, 3);
  EXPECT_EQ(figures.dueTomorrow, 2);
  EXPECT_EQ(figures.dueThisWeek, 6);
}

}  // namespace
