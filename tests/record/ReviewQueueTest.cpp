// The Review Due Game's deal: due pairs most overdue first, then new pairs within the day's limit and
// a Screen's worth; the count and the next due date; and the weak pairs, lowest recall first.

#include "record/ReviewQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1767605400;  // 2026-01-05 09:30 UTC

ReviewState Reviewed(int64_t due, double stability = 3, bool forgotten = false) {
  ReviewState s;
  s.stability = stability;
  s.difficulty = 5;
  s.lastReview = due - 3 * kDay;
  s.due = due;
  s.reps = 2;
  s.lastForgotten = forgotten;
  return s;
}

// Pairs 0..n-1 of group 1, in group order.
std::vector<PairReview> Pairs(const std::vector<ReviewState>& states) {
  std::vector<PairReview> pairs;
  for (size_t i = 0; i < states.size(); ++i) pairs.push_back({PairKey{1, static_cast<int32_t>(i)}, states[i]});
  return pairs;
}

std::vector<int32_t> Rows(const std::vector<PairKey>& keys) {
  std::vector<int32_t> rows;
  for (const PairKey& k : keys) rows.push_back(k.row);
  return rows;
}

TEST(ReviewQueue, DealsDuePairsMostOverdueFirstThenNewPairsInGroupOrder) {
  const ReviewState fresh;
  const std::vector<PairReview> pairs = Pairs({
      Reviewed(kNow - 1 * kDay),   // 0: due yesterday
      fresh,                       // 1
      Reviewed(kNow + 2 * kDay),   // 2: not yet due
      Reviewed(kNow - 9 * kDay),   // 3: the most overdue
      fresh,                       // 4
      Reviewed(kNow),              // 5: due this very second
      Reviewed(kNow - 1 * kDay),   // 6: as overdue as 0, after it
      fresh,                       // 7
  });
  EXPECT_EQ(Rows(ReviewDuePairs(pairs, kNow)), (std::vector<int32_t>{3, 0, 6, 5, 1, 4, 7}));
  EXPECT_EQ(NewCount(pairs), 3);
  EXPECT_EQ(NextDue(pairs), kNow - 9 * kDay);
}

TEST(ReviewQueue, NewPairsStopAtTheDaysLimitAndAtAFullScreen) {
  std::vector<ReviewState> states(30);  // all new
  states[5] = Reviewed(kNow - kDay);
  states[6] = Reviewed(kNow - 2 * kDay);
  const std::vector<PairReview> pairs = Pairs(states);
  struct Case {
    const char* what;
    ReviewDealLimits limits;
    size_t dealt;
    size_t fresh;
  };
  const Case cases[] = {
      {"the default ten a day", ReviewDealLimits(), 12, 10},
      {"four introduced today already", {10, 4, 15}, 8, 6},
      {"the limit used up", {10, 10, 15}, 2, 0},
      {"more introduced than the limit", {10, 25, 15}, 2, 0},
      {"a limit larger than a Screen", {40, 0, 15}, 15, 13},
      {"no Screen bound", {40, 0, 0}, 30, 28},
      {"a smaller Screen", {10, 0, 5}, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PairKey> deal = ReviewDuePairs(pairs, kNow, c.limits);
    ASSERT_EQ(deal.size(), c.dealt);
    EXPECT_EQ(deal[0].row, 6);
    EXPECT_EQ(deal[1].row, 5);
    // The new ones are the first new pairs in group order.
    std::vector<int32_t> expected;
    for (int32_t row = 0; expected.size() < c.fresh; ++row)
      if (row != 5 && row != 6) expected.push_back(row);
    EXPECT_EQ(Rows(std::vector<PairKey>(deal.begin() + 2, deal.end())), expected);
  }

  // Due pairs that fill a Screen on their own all come, and no new pair with them.
  std::vector<ReviewState> manyDue(20, Reviewed(kNow - kDay));
  manyDue.resize(25);
  EXPECT_EQ(ReviewDuePairs(Pairs(manyDue), kNow).size(), 20u);
}

TEST(ReviewQueue, NothingDueAndNoNewPairLeftGivesTheNextDueDate) {
  std::vector<ReviewState> states = {Reviewed(kNow + 5 * kDay), Reviewed(kNow + 2 * kDay + 60), ReviewState(),
                                     ReviewState()};
  const std::vector<PairReview> pairs = Pairs(states);
  EXPECT_TRUE(ReviewDuePairs(pairs, kNow, {10, 10, 15}).empty());
  EXPECT_EQ(NextDue(pairs), kNow + 2 * kDay + 60);
  // The offer of new pairs beyond the limit.
  EXPECT_EQ(Rows(MoreNewPairs(pairs, 10)), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Rows(MoreNewPairs(pairs, 1)), (std::vector<int32_t>{2}));
  // Nothing reviewed yet: no due date to tell.
  EXPECT_FALSE(NextDue(Pairs({ReviewState(), ReviewState()})).has_value());
  EXPECT_TRUE(ReviewDuePairs({}, kNow).empty());
}

TEST(ReviewQueue, WeakPairsLowestRecallFirst) {
  const Fsrs fsrs;
  const std::vector<PairReview> pairs = Pairs({
      Reviewed(kNow + 20 * kDay, 30),               // 0: strong, reviewed lately: not weak
      Reviewed(kNow - 2 * kDay, 3),                 // 1: 5 days since, stability 3: weak
      ReviewState(),                                // 2: new: never weak
      Reviewed(kNow - 20 * kDay, 3),                // 3: 23 days since: weaker
      Reviewed(kNow + 2 * kDay, 40, true),          // 4: forgotten last time, recall still high
      Reviewed(kNow - 2 * kDay, 3),                 // 5: as weak as 1, after it
  });
  const std::vector<WeakReview> weak = WeakReviews(pairs, fsrs, kNow);
  std::vector<int32_t> rows;
  for (const WeakReview& w : weak) rows.push_back(w.pair.row);
  EXPECT_EQ(rows, (std::vector<int32_t>{3, 1, 5, 4}));
  EXPECT_NEAR(weak[0].recall, fsrs.Retrievability(pairs[3].state, kNow), 1e-12);
  EXPECT_LT(weak[0].recall, weak[1].recall);
  EXPECT_EQ(weak[1].due, kNow - 2 * kDay);
}

}  // namespace
