// The review schedule's arithmetic against the reference scheduler's figures for fixed review logs
// (tests/record/data/fsrs-reference.json, written by tools/fsrs-reference), and the judgements built
// on it: weak, learned, and whether a stored state can be believed.

#include "record/Fsrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestPaths.h"

namespace {

// Times are Unix seconds, so whole days are added to a time as multiples of this.
constexpr int64_t kDay = 86400;
constexpr int64_t kNow = 1767605400;  // 2026-01-05 09:30 UTC
// The reference rounds to 8 decimals; the same steps in the same order leave nothing but the last bit.
constexpr double kTolerance = 1e-9;

// Returns a value, so it cannot use ASSERT, which returns void. After a failed open the parse
// still runs on the unreadable stream and throws, which ends the calling test.
nlohmann::json Reference() {
  std::ifstream in(SourceDir() + "/tests/record/data/fsrs-reference.json");
  EXPECT_TRUE(in.good());
  return nlohmann::json::parse(in);
}

// Replays each log through one scheduler, feeding every state into the next review, so a wrong
// step also shows in the later reviews of that log.
TEST(Fsrs, MatchesTheReferenceScheduleAfterEveryReview) {
  const nlohmann::json reference = Reference();
  const std::vector<double> defaults = reference.at("defaultWeights");
  // Compared bit for bit, since the cases without weights of their own run on these defaults.
  EXPECT_EQ(defaults, std::vector<double>(Fsrs::DefaultWeights().begin(), Fsrs::DefaultWeights().end()));
  EXPECT_EQ(reference.at("maximumInterval").get<int32_t>(), Fsrs::kMaximumInterval);

  for (const nlohmann::json& entry : reference.at("cases")) {
    const double retention = entry.at("retention");
    // A fresh copy for each entry, so one case's given weights do not leak into the next.
    FsrsWeights weights = Fsrs::DefaultWeights();
    if (entry.contains("givenWeights"))
      for (size_t i = 0; i < weights.size(); ++i) weights[i] = entry.at("givenWeights").at(i);
    const Fsrs fsrs(weights, retention);
    // The scheduler is built from the unclipped weights, so this checks the limits its constructor
    // applies.
    if (entry.contains("weights")) {  // as the reference clipped them
      const std::vector<double> clipped = entry.at("weights");
      EXPECT_EQ(std::vector<double>(fsrs.Weights().begin(), fsrs.Weights().end()), clipped)
          << entry.at("name").get<std::string>();
    }
    ReviewState state;
    int step = 0;
    for (const nlohmann::json& review : entry.at("reviews")) {
      SCOPED_TRACE(entry.at("name").get<std::string>() + " at retention " + std::to_string(retention) +
                   ", review " + std::to_string(++step));
      const int64_t at = review.at("at");
      // Asked before Review replaces the state, because the reference figure is the recall just
      // before this answer.
      EXPECT_NEAR(fsrs.Retrievability(state, at), review.at("recallBefore").get<double>(), kTolerance);
      state = fsrs.Review(state, static_cast<Grade>(review.at("grade").get<int>()), at);
      // Exact, unlike the recall above: the stored stability and difficulty must be the very
      // doubles the reference file holds.
      EXPECT_EQ(state.stability, review.at("stability").get<double>());
      EXPECT_EQ(state.difficulty, review.at("difficulty").get<double>());
      EXPECT_EQ(state.due, review.at("due").get<int64_t>());
      EXPECT_EQ((state.due - at) / kDay, review.at("scheduledDays").get<int64_t>());
      EXPECT_EQ(state.reps, review.at("reps").get<int32_t>());
      EXPECT_EQ(state.lapses, review.at("lapses").get<int32_t>());
      EXPECT_EQ(state.lastReview, at);
      // Grade 1 is the only one that marks the card as forgotten.
      EXPECT_EQ(state.lastForgotten, review.at("grade").get<int>() == 1);
    }
  }
}

// A review dated five days before the last one must give the same stability and difficulty as one
// an hour after it, so negative elapsed time counts as zero days and recall stays at exactly 1.
TEST(Fsrs, AClockThatWentBackCountsAsTheSameDay) {
  const Fsrs fsrs;
  const ReviewState first = fsrs.Review(ReviewState(), Grade::Good, kNow);
  const ReviewState sameDay = fsrs.Review(first, Grade::Good, kNow + 3600);
  const ReviewState earlier = fsrs.Review(first, Grade::Good, kNow - 5 * kDay);
  EXPECT_DOUBLE_EQ(earlier.stability, sameDay.stability);
  EXPECT_DOUBLE_EQ(earlier.difficulty, sameDay.difficulty);
  EXPECT_EQ(fsrs.Retrievability(first, kNow - 5 * kDay), 1.0);
}

TEST(Fsrs, WeakAndLearned) {
  const Fsrs fsrs;
  const ReviewState recalled = fsrs.Review(ReviewState(), Grade::Good, kNow);  // stability 2.3, due in 3 days
  const ReviewState forgotten = fsrs.Review(recalled, Grade::Again, kNow + kDay);
  ReviewState strong = recalled;
  // Each review falls exactly on the due date the previous one set, so the stability grows step by
  // step.
  for (int i = 0; i < 3; ++i) strong = fsrs.Review(strong, Grade::Good, strong.due);
  // The two strong rows below expect a learned card, so the test stops here if the stability falls
  // short.
  ASSERT_GE(strong.stability, 21.0);

  struct Case {
    const char* what;
    ReviewState state;
    int64_t now;
    bool weak;
    bool learned;
  };
  // A forgotten card is weak at the very moment of its review, before any time has lowered its
  // recall. Weak and learned are independent: the strong card 400 days overdue is both, as learned
  // looks at the state alone and takes no time.
  const Case cases[] = {
      {"new", ReviewState(), kNow, false, false},
      {"recalled, the same day", recalled, kNow + 3600, false, false},
      {"recalled, two days on", recalled, kNow + 2 * kDay, false, false},
      {"recalled, on its due date", recalled, recalled.due, true, false},  // 3 days: 0.88 < 0.90
      {"forgotten, at once", forgotten, forgotten.lastReview, true, false},
      {"strong, long before due", strong, strong.lastReview + 10 * kDay, false, true},
      {"strong, long overdue", strong, strong.due + 400 * kDay, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fsrs.IsWeak(c.state, c.now), c.weak);
    EXPECT_EQ(Fsrs::IsLearned(c.state), c.learned);
  }
  // Learned from a stability of 21 days on, exactly.
  for (const auto& [stability, learned] : {std::pair{20.99999999, false}, {21.0, true}, {21.00000001, true}}) {
    // Only the stability differs from a real reviewed state, so the limit alone decides the
    // result.
    ReviewState s = recalled;
    s.stability = stability;
    EXPECT_EQ(Fsrs::IsLearned(s), learned) << stability;
  }
  // The highest retention the settings offer is the model's to use, not replaced by the default.
  EXPECT_EQ(Fsrs(0.97).RequestRetention(), 0.97);
  EXPECT_GT(Fsrs(0.97).IntervalDays(100), 0);
  // Asking for a higher recall must bring the next review sooner.
  EXPECT_LT(Fsrs(0.97).IntervalDays(100), Fsrs(0.9).IntervalDays(100));
  // A lower retention asks less of the same recall.
  EXPECT_FALSE(Fsrs(0.8).IsWeak(recalled, recalled.due));
  // A new card has a recall of 0, below any requested retention, yet the table above expects it
  // not to be weak, so IsWeak must treat new cards apart.
  EXPECT_EQ(Fsrs().Retrievability(ReviewState(), kNow), 0.0);
}

TEST(Fsrs, IsPlausibleRejectsDamagedStates) {
  const Fsrs fsrs;
  // Two reviews a day apart, the second forgotten, give a state with reps 2 for the rows to
  // damage.
  const ReviewState good = fsrs.Review(fsrs.Review(ReviewState(), Grade::Good, kNow), Grade::Again, kNow + kDay);
  const int64_t now = kNow + 2 * kDay;
  // Without these two checks a rule that rejected everything would pass all the rows below.
  ASSERT_TRUE(Fsrs::IsPlausible(good, now));
  ASSERT_TRUE(Fsrs::IsPlausible(ReviewState(), now));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so the local NaN and
    // infinity are handed in as arguments.
    void (*damage)(ReviewState*, double nan, double inf);
  };
  // NaN compares false with every number, so a range check has to be written to fail on it. The
  // future review moves its due date along, leaving only the review date at fault. Lapses equal to
  // reps are already too many, since a first review is never a lapse: with 2 reviews at most 1 can
  // be.
  const Case cases[] = {
      {"NaN stability", [](ReviewState* s, double n, double) { s->stability = n; }},
      {"infinite stability", [](ReviewState* s, double, double i) { s->stability = i; }},
      {"negative stability", [](ReviewState* s, double, double) { s->stability = -1; }},
      {"zero stability", [](ReviewState* s, double, double) { s->stability = 0; }},
      {"huge stability", [](ReviewState* s, double, double) { s->stability = 1e9; }},
      {"NaN difficulty", [](ReviewState* s, double n, double) { s->difficulty = n; }},
      {"negative difficulty", [](ReviewState* s, double, double) { s->difficulty = -3; }},
      {"difficulty above 10", [](ReviewState* s, double, double) { s->difficulty = 10.5; }},
      {"reviewed in the future", [](ReviewState* s, double, double) { s->lastReview = kNow + 3 * kDay; s->due = s->lastReview + kDay; }},
      {"due before the review", [](ReviewState* s, double, double) { s->due = s->lastReview - 1; }},
      {"due beyond the longest interval", [](ReviewState* s, double, double) { s->due = s->lastReview + 40000 * kDay; }},
      {"no review date", [](ReviewState* s, double, double) { s->lastReview = 0; }},
      {"negative reviews", [](ReviewState* s, double, double) { s->reps = -2; }},
      {"more lapses than reviews", [](ReviewState* s, double, double) { s->lapses = s->reps; }},
      {"new with a stability", [](ReviewState* s, double, double) { s->reps = 0; s->lapses = 0; }},
  };
  for (const Case& c : cases) {
    // Each row starts from the sound state again, so a rejection comes from that row's damage
    // alone.
    ReviewState damaged = good;
    c.damage(&damaged, nan, inf);
    EXPECT_FALSE(Fsrs::IsPlausible(damaged, now)) << c.what;
  }
}

}  // namespace
