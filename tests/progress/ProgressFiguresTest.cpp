// The Progress window's figures from the schedule: each pair's standing by its predicted recall, and
// the counts of pairs due today, tomorrow and this week at the edges of the learner's days (from 04:00).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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

// Forgotten at its last review: recall reads high, but the pair is weak.
ReviewState Forgotten(ReviewState s) {
  s.lastForgotten = true;
  return s;
}

TEST(ProgressFigures, StandingsAndDueCountsAtTheDaysEdges) {
  setenv("TZ", "UTC0", 1);
  tzset();
  const int64_t now = At("2026-12-26T15:00:00Z");
  const int64_t dayEnd = At("2026-12-27T04:00:00Z");  // tomorrow's start
  const struct {
    ReviewState state;
    PairStanding standing;
  } cases[] = {
      {ReviewState{}, PairStanding::kNew},
      {Reviewed(1, now - 10 * kDay, now - 9 * kDay), PairStanding::kLearningLow},      // overdue: today
      {Reviewed(10, now - 15 * kDay, now - 5 * kDay), PairStanding::kLearningMiddle},  // today
      {Reviewed(10, now - 2 * kDay, dayEnd - 1), PairStanding::kLearningHigh},    // today, the last second
      {Reviewed(10, now - 2 * kDay, dayEnd), PairStanding::kLearningHigh},        // tomorrow
      {Reviewed(21, now - kDay, dayEnd + kDay - 1), PairStanding::kLearned},      // tomorrow
      {Reviewed(30, now - kDay, dayEnd + 6 * kDay - 1), PairStanding::kLearned},  // this week
      {Reviewed(30, now - kDay, dayEnd + 6 * kDay), PairStanding::kLearned},      // next week
      {Forgotten(Reviewed(2, now - 3600, dayEnd)), PairStanding::kLearningMiddle},  // weak, tomorrow
  };
  std::vector<PairReview> pairs;
  for (const auto& c : cases)
    pairs.push_back(PairReview{PairKey{static_cast<int32_t>(pairs.size()), 0}, c.state});
  const ProgressFigures figures = FiguresOf(pairs, ReviewPolicy(), now);
  unsetenv("TZ");
  tzset();
  ASSERT_EQ(figures.standings.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(figures.standings[i], cases[i].standing) << "case " << i;
    EXPECT_EQ(figures.pairs[i].group, static_cast<int32_t>(i));
  }
  EXPECT_EQ(figures.newPairs, 1);
  EXPECT_EQ(figures.learning, 5);
  EXPECT_EQ(figures.learned, 3);
  EXPECT_EQ(figures.dueToday, 3);
  EXPECT_EQ(figures.dueTomorrow, 3);
  EXPECT_EQ(figures.dueThisWeek, 7);
}

// The bands are the retention's: a pair recalled at 85 % is at the retention of 0.80 and below those
// of 0.90 and 0.95.
TEST(ProgressFigures, TheBandsFollowTheRetentionChosen) {
  const int64_t now = At("2026-12-26T15:00:00Z");
  ReviewState state;
  int64_t daysAgo = 1;
  // The day on which a pair of stability 10 is recalled at between 0.80 and 0.90.
  for (; daysAgo < 60; ++daysAgo) {
    state = Reviewed(10, now - daysAgo * kDay, now + kDay);
    const double recall = Fsrs().Retrievability(state, now);
    if (recall < 0.9 && recall >= 0.8) break;
  }
  ASSERT_LT(daysAgo, 60);
  const struct {
    double retention;
    PairStanding standing;
  } cases[] = {{0.80, PairStanding::kLearningHigh},
               {0.90, PairStanding::kLearningMiddle},
               {0.95, PairStanding::kLearningMiddle}};
  for (const auto& c : cases) {
    ReviewPolicy policy;
    policy.retention = c.retention;
    const ProgressFigures figures = FiguresOf({PairReview{PairKey{0, 0}, state}}, policy, now);
    ASSERT_EQ(figures.standings.size(), 1u);
    EXPECT_EQ(figures.standings[0], c.standing) << c.retention;
  }
}

// Days with reviews give their bars; the learned pairs carry on over days without reviews, and today's
// are the pairs' standing now.
TEST(ProgressFigures, ThePlotsDaysFromTheRecordsDays) {
  const int64_t now = At("2026-12-26T15:00:00Z");
  const int64_t today = now / kDay;
  ProgressFigures figures =
      FiguresOf({PairReview{PairKey{0, 0}, Reviewed(30, now - kDay, now + 9 * kDay)}}, ReviewPolicy(), now);
  const std::vector<ReviewDay> days = {{today - 40, 9, 2},  // before the plot: only its learned pairs count
                                       {today - 29, 5, 3},
                                       {today - 10, 7, 4},
                                       {today - 2, 1, 6}};
  FillDays(&figures, days, now, 0);
  const struct {
    int64_t daysAgo;
    int32_t reviews, learned;
  } expected[] = {{29, 5, 3}, {28, 0, 3}, {11, 0, 3}, {10, 7, 4}, {3, 0, 4}, {2, 1, 6}, {1, 0, 6}, {0, 0, 1}};
  for (const auto& e : expected) {
    const ProgressDay& day = figures.days[static_cast<size_t>(ProgressFigures::kDays - 1 - e.daysAgo)];
    EXPECT_EQ(day.reviews, e.reviews) << e.daysAgo << " days ago";
    EXPECT_EQ(day.learned, e.learned) << e.daysAgo << " days ago";
  }
}

// The plot's today is the learner's: before the day's start hour the last bar is still yesterday's.
TEST(ProgressFigures, ThePlotsTodayStartsAtTheLearnersHour) {
  setenv("TZ", "UTC0", 1);
  tzset();
  const int64_t now = At("2026-12-26T02:00:00Z");
  ProgressFigures figures = FiguresOf({}, ReviewPolicy(), now);
  FillDays(&figures, {{now / kDay - 1, 3, 0}}, now, 4);
  EXPECT_EQ(figures.days.back().reviews, 3) << "the reviews of the evening before count as today";
  FillDays(&figures, {{now / kDay - 1, 3, 0}}, now, 0);
  EXPECT_EQ(figures.days.back().reviews, 0);
  unsetenv("TZ");
  tzset();
}

}  // namespace
