// The rules over the review log: one review a learner's day schedules a card, a clock set back loses
// nothing, due by the day, weak in one sense, the day's new cards from the log, what a sitting deals
// and what Keep going offers.

#include "record/ReviewRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/LearnerDay.h"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    unsetenv("TZ");
    tzset();
  }
};

int64_t Utc(int y, int m, int d, int hh = 0, int mm = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  return static_cast<int64_t>(timegm(&t));
}

// Tuesday 2027-01-05, 10:00 UTC.
const int64_t kMorning = Utc(2027, 1, 5, 10);

ReviewEntry Review(int64_t at, Grade grade, ReviewWay way = ReviewWay::TileGame, const char* symbol = "a",
                   Direction direction = Direction::Read) {
  ReviewEntry r;
  r.card = CardKey{"ann", symbol, "A", direction};
  r.timeMs = at * 1000;
  r.grade = static_cast<int32_t>(grade);
  r.way = way;
  return r;
}

ReviewState Replay(const std::vector<ReviewEntry>& log, const ReviewPolicy& policy = ReviewPolicy()) {
  std::vector<const ReviewEntry*> reviews;
  for (const ReviewEntry& r : log) reviews.push_back(&r);
  return ReplayCard(reviews, policy);
}

void ExpectSameSchedule(const ReviewState& a, const ReviewState& b) {
  EXPECT_EQ(a.stability, b.stability);
  EXPECT_EQ(a.difficulty, b.difficulty);
  EXPECT_EQ(a.lastReview, b.lastReview);
  EXPECT_EQ(a.due, b.due);
  EXPECT_EQ(a.reps, b.reps);
  EXPECT_EQ(a.lapses, b.lapses);
  EXPECT_EQ(a.lastForgotten, b.lastForgotten);
}

TEST(ReviewRules, PracticeLaterTheSameDayKeepsTheScheduleAndMarksAMissedCard) {
  ZoneScope zone("UTC0");
  const ReviewPolicy policy;
  // Forgotten in the morning, then practised clean the same day: it stays due as the miss left it.
  const std::vector<ReviewEntry> missed = {Review(kMorning - 2 * kDay, Grade::Good),
                                           Review(kMorning, Grade::Again, ReviewWay::ReviewDue)};
  const ReviewState afterMiss = Replay(missed);
  struct Case {
    const char* what;
    ReviewEntry later;
    bool missedToday;
  };
  const Case cases[] = {
      {"Practise These, recalled", Review(kMorning + 5 * 60, Grade::Good, ReviewWay::Practice), true},
      {"a Game played again, recalled", Review(kMorning + kHour, Grade::Good), true},
      {"Write These, forgotten", Review(kMorning + 2 * kHour, Grade::Again, ReviewWay::Writing), true},
      {"after midnight, before the day's 04:00", Review(Utc(2027, 1, 6, 3, 59), Grade::Good), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ReviewEntry> log = missed;
    log.push_back(c.later);
    const ReviewState state = Replay(log);
    ExpectSameSchedule(state, afterMiss);
    EXPECT_EQ(MissedToday(state, c.later.timeMs / 1000, policy), c.missedToday);
    EXPECT_TRUE(IsWeakCard(state, Direction::Read, c.later.timeMs / 1000, policy));
  }

  // Recalled in the morning, missed in practice at noon: the schedule stays, the card is weak for the
  // rest of the day and not the next.
  std::vector<ReviewEntry> log = {Review(kMorning - 3 * kDay, Grade::Good), Review(kMorning, Grade::Good)};
  const ReviewState recalled = Replay(log);
  log.push_back(Review(kMorning + 2 * kHour, Grade::Again, ReviewWay::Practice));
  const ReviewState practised = Replay(log);
  ExpectSameSchedule(practised, recalled);
  EXPECT_FALSE(practised.lastForgotten);
  const int64_t evening = Utc(2027, 1, 5, 23);
  EXPECT_FALSE(IsWeakCard(recalled, Direction::Read, evening, policy));
  EXPECT_TRUE(IsWeakCard(practised, Direction::Read, evening, policy));
  EXPECT_TRUE(IsWeakCard(practised, Direction::Write, evening, policy));
  EXPECT_FALSE(IsWeakCard(practised, Direction::Read, Utc(2027, 1, 6, 4), policy));

  // The next day's first review schedules again, from the day's start.
  log.push_back(Review(Utc(2027, 1, 6, 4), Grade::Good));
  const ReviewState nextDay = Replay(log);
  EXPECT_EQ(nextDay.reps, recalled.reps + 1);
  EXPECT_EQ(nextDay.lastReview, Utc(2027, 1, 6, 4));
  EXPECT_GT(nextDay.stability, recalled.stability);
}

TEST(ReviewRules, AClockBehindTheRecordLosesNothingAndTheScheduleWaits) {
  const int64_t last = kMorning;
  const std::vector<ReviewEntry> record = {Review(last - 10 * kDay, Grade::Good), Review(last, Grade::Good)};
  struct Case {
    const char* what;
    const char* zone;
    int64_t now;
    int64_t daysBehind;
  };
  const Case cases[] = {
      {"a clock years behind", "UTC0", last - 3 * 365 * kDay, 1095},
      {"eight days behind", "UTC0", last - 8 * kDay - kHour, 8},
      {"a day and a half behind", "UTC0", last - 36 * kHour, 1},
      {"hours behind, not told", "UTC0", last - 20 * kHour, 0},
      {"the record from a computer in Tokyo", "JST-9", last - 3 * kDay, 3},
      {"flown west to New York", "EST5EDT,M3.2.0,M11.1.0", last - 2 * kHour, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoneScope zone(c.zone);
    const ReviewPolicy policy;
    const ReviewState before = Replay(record, policy);
    EXPECT_EQ(ClockDaysBehind(LatestReview({{PairKey{0, 0}, before}}), c.now), c.daysBehind);
    // The record's future dates stand: not due, recall as at its last review.
    EXPECT_FALSE(IsDueOn(before, c.now, policy));
    EXPECT_FALSE(IsWeakCard(before, Direction::Read, c.now, policy));
    EXPECT_EQ(Fsrs().Retrievability(before, c.now), 1.0);
    // Reviews dated by the wrong clock are kept and schedule nothing until the clock passes the record.
    std::vector<ReviewEntry> log = record;
    log.push_back(Review(c.now, Grade::Good));
    log.push_back(Review(c.now + kHour, Grade::Again, ReviewWay::Practice));
    const ReviewState played = Replay(log, policy);
    ExpectSameSchedule(played, before);
    EXPECT_TRUE(MissedToday(played, c.now + kHour, policy));
    // Once the clock has caught up, the next day's review schedules again.
    log.push_back(Review(last + kDay, Grade::Good));
    EXPECT_EQ(Replay(log, policy).reps, before.reps + 1);
  }
  EXPECT_EQ(ClockBehindText(8),
            "The clock of this computer is 8 days behind your last review. The schedule waits until it catches up.");
  EXPECT_EQ(ClockBehindText(1),
            "The clock of this computer is 1 day behind your last review. The schedule waits until it catches up.");
  EXPECT_EQ(ClockDaysBehind(0, kMorning), 0);
}

ReviewState DueAt(int64_t due, int64_t lastReview) {
  ReviewState s;
  s.stability = 3;
  s.difficulty = 5;
  s.lastReview = lastReview;
  s.due = due;
  s.reps = 2;
  return s;
}

std::vector<PairReview> Pairs(const std::vector<ReviewState>& states) {
  std::vector<PairReview> pairs;
  for (size_t i = 0; i < states.size(); ++i) pairs.push_back({PairKey{0, static_cast<int32_t>(i)}, states[i]});
  return pairs;
}

std::vector<int32_t> Rows(const std::vector<PairKey>& keys) {
  std::vector<int32_t> rows;
  for (const PairKey& k : keys) rows.push_back(k.row);
  return rows;
}

TEST(ReviewRules, DueFromTheStartOfTheDayItFallsDueOn) {
  struct Case {
    const char* what;
    const char* zone;
    int64_t now;
    int64_t due;
    bool dueNow;
    int32_t tomorrow;
  };
  const int64_t at8 = Utc(2027, 1, 5, 8);
  const Case cases[] = {
      {"due at 17:00, at 08:00 the same day", "UTC0", at8, Utc(2027, 1, 5, 17), true, 0},
      {"due at 03:00 tomorrow, before tomorrow's start", "UTC0", at8, Utc(2027, 1, 6, 3), true, 0},
      {"due at 04:00 tomorrow", "UTC0", at8, Utc(2027, 1, 6, 4), false, 1},
      {"due tomorrow, at 08:00 the next day", "UTC0", Utc(2027, 1, 6, 8), Utc(2027, 1, 6, 23), true, 0},
      {"due long ago", "UTC0", at8, Utc(2026, 6, 1), true, 0},
      {"due in two days", "UTC0", at8, Utc(2027, 1, 7, 9), false, 0},
      {"Tokyo: 01:00 UTC tomorrow is 10:00 there", "JST-9", at8, Utc(2027, 1, 6, 1), false, 1},
      {"New York: 08:00 UTC tomorrow is 03:00 there, tonight", "EST5EDT,M3.2.0,M11.1.0", Utc(2027, 1, 5, 15),
       Utc(2027, 1, 6, 8), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoneScope zone(c.zone);
    const ReviewPolicy policy;
    const ReviewState s = DueAt(c.due, c.due - 3 * kDay);
    EXPECT_EQ(IsDueOn(s, c.now, policy), c.dueNow);
    const std::vector<PairReview> pairs = Pairs({s, ReviewState()});
    const DueCounts counts = CountDue(pairs, c.now, policy);
    EXPECT_EQ(counts.today, c.dueNow ? 1 : 0);
    EXPECT_EQ(DueCount(pairs, c.now, policy), counts.today);
    EXPECT_EQ(counts.tomorrow, c.tomorrow);
    EXPECT_EQ(DealReviewSitting(pairs, c.now, policy, 10).deal.size(), c.dueNow ? 1u : 0u)
        << "the deal and the count agree";
  }
  // The week: today and the six days after it.
  ZoneScope zone("UTC0");
  const std::vector<PairReview> week = Pairs({DueAt(Utc(2027, 1, 11, 3, 59), 1), DueAt(Utc(2027, 1, 12, 4), 1)});
  EXPECT_EQ(CountDue(week, Utc(2027, 1, 5, 4), ReviewPolicy()).thisWeek, 1);
}

TEST(ReviewRules, TheDaysNewCardsAreTheCardsFirstReviewedThatDay) {
  ZoneScope zone("UTC0");
  const ReviewPolicy policy;
  const int64_t now = Utc(2027, 1, 5, 21);
  const std::vector<ReviewEntry> log = {
      Review(kMorning + 3 * kHour, Grade::Good, ReviewWay::Practice, "a"),  // a: replayed today
      Review(kMorning, Grade::Good, ReviewWay::ReviewDue, "a"),             // a: first today, listed after
      Review(kMorning + kHour, Grade::Again, ReviewWay::TileGame, "a"),
      Review(kMorning - kDay, Grade::Good, ReviewWay::TileGame, "b"),  // b: yesterday, again today
      Review(kMorning, Grade::Good, ReviewWay::ReviewDue, "b"),
      Review(kMorning, Grade::Good, ReviewWay::Imported, "c"),  // c: carried over from the old record
      Review(kMorning, Grade::Good, ReviewWay::TileGame, "c"),
      Review(kMorning, Grade::Good, ReviewWay::Listening, "d"),  // d: heard first, then played
      Review(kMorning + kHour, Grade::Good, ReviewWay::TileGame, "d"),
      Review(Utc(2027, 1, 5, 3), Grade::Good, ReviewWay::TileGame, "e"),  // e: the night before
      Review(kMorning, Grade::Good, ReviewWay::Writing, "f", Direction::Write),  // f: both directions
      Review(kMorning, Grade::Good, ReviewWay::ReviewDue, "f", Direction::Read),
      Review(kMorning, Grade::Good, ReviewWay::Listening, "g"),  // g: only heard
  };
  EXPECT_EQ(NewCardsToday(log, now, policy), 4);  // a, d, f twice
  EXPECT_EQ(NewCardsToday(log, Utc(2027, 1, 5, 3, 30), policy), 2) << "b and e, on the day before";
  EXPECT_EQ(NewCardsToday({}, now, policy), 0);

  // From schedules alone: replaying a new card the same day leaves it one scheduling review.
  std::vector<PairReview> pairs(3);
  pairs[0].state = Replay({Review(kMorning, Grade::Good), Review(kMorning + kHour, Grade::Good),
                           Review(kMorning + 2 * kHour, Grade::Again)});
  pairs[1].state = Replay({Review(kMorning - kDay, Grade::Good)});
  EXPECT_EQ(NewPairsToday(pairs, now, policy), 1);
  ReviewPolicy three = policy;
  three.newPerDay = 3;
  EXPECT_EQ(NewLeftToday(pairs, three, 1), 1) << "two left today, one new card there";
  EXPECT_EQ(NewLeftToday(pairs, three, 5), 0);
}

TEST(ReviewRules, ASittingDealsAtMostItsLimitAndKeepGoingTheLeastRemembered) {
  ZoneScope zone("UTC0");
  const int64_t now = Utc(2027, 1, 5, 12);
  struct Case {
    const char* what;
    int32_t due, fresh, newPerDay, newToday, sitting;
    size_t dealt;
    int32_t dueLeft;
  };
  const Case cases[] = {
      {"2,136 due, a sitting of 100", 2136, 5, 10, 0, 100, 100, 2036},
      {"exactly a sitting", 100, 5, 10, 0, 100, 100, 0},
      {"few due, new up to a Screen", 3, 30, 40, 0, 100, 15, 0},
      {"the day's new pairs partly played", 3, 30, 10, 8, 100, 5, 0},
      {"a small sitting holds no new pair", 20, 30, 10, 0, 12, 12, 8},
      {"no bound", 300, 0, 10, 0, 0, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ReviewState> states;
    for (int32_t i = 0; i < c.due; ++i) states.push_back(DueAt(now - (i % 7) * kDay, now - 9 * kDay));
    for (int32_t i = 0; i < c.fresh; ++i) states.push_back(ReviewState());
    ReviewPolicy policy;
    policy.newPerDay = c.newPerDay;
    policy.reviewsPerSitting = c.sitting;
    const ReviewSitting sitting = DealReviewSitting(Pairs(states), now, policy, c.newToday);
    EXPECT_EQ(sitting.deal.size(), c.dealt);
    EXPECT_EQ(sitting.dueLeft, c.dueLeft);
    if (c.due >= 7 && !sitting.deal.empty()) {
      EXPECT_EQ(sitting.deal.front().row % 7, 6) << "the most overdue first";
    }
  }

  // Keep going: missed today first, then lowest recall now; others reviewed today left out; then new.
  const ReviewPolicy policy;
  ReviewState missed = DueAt(now + 2 * kDay, now - kHour);
  missed.lastForgotten = true;
  missed.lastMissed = now - kHour;
  const std::vector<PairReview> pairs = Pairs({
      DueAt(now + 5 * kDay, now - 2 * kDay),   // 0: recall lower
      ReviewState(),                           // 1: new
      DueAt(now + 2 * kDay, now - kHour),      // 2: recalled an hour ago
      DueAt(now + 5 * kDay, now - 1 * kDay),   // 3: recall higher
      missed,                                  // 4: missed an hour ago
      DueAt(now - kDay, now - 4 * kDay),       // 5: due: the sitting's, not Keep going's
      DueAt(now + 5 * kDay, now - 5 * kDay),   // 6: the lowest recall
      ReviewState(),                           // 7: new
  });
  EXPECT_EQ(Rows(KeepGoingPairs(pairs, now, policy, 15)), (std::vector<int32_t>{4, 6, 0, 3, 1, 7}));
  EXPECT_EQ(Rows(KeepGoingPairs(pairs, now, policy, 2)), (std::vector<int32_t>{4, 6}));
  EXPECT_TRUE(KeepGoingPairs(pairs, now, policy, 0).empty());
  // Weak Symbols' order: missed today first, then lowest recall.
  std::vector<int32_t> weak;
  for (const WeakReview& w : WeakCards(pairs, now, policy)) weak.push_back(w.pair.row);
  EXPECT_EQ(weak.front(), 4);
}

}  // namespace
