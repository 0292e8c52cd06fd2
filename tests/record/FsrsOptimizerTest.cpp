// Fitting the memory model to a learner's reviews, against the reference optimizer's fits of synthetic
// learners whose true weights are known (tests/record/data/fsrs-optimizer-reference.json, written by
// tools/fsrs-reference/make-optimizer-fixture.mjs).

#include "record/FsrsOptimizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/TestPaths.h"

namespace {

constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

const nlohmann::json& Reference() {
  static const nlohmann::json reference = [] {
    std::ifstream in(SourceDir() + "/tests/record/data/fsrs-optimizer-reference.json");
    EXPECT_TRUE(in.good());
    return nlohmann::json::parse(in);
  }();
  return reference;
}

FsrsWeights WeightsOf(const nlohmann::json& list) {
  FsrsWeights w;
  for (size_t i = 0; i < w.size(); ++i) w[i] = list.at(i);
  return w;
}

struct Log {
  std::vector<ModelSequence> train, heldOut;
};

// The fixture's cards, every fifth held out as the reference held it out.
Log LogOf(const nlohmann::json& entry) {
  Log log;
  size_t index = 0;
  for (const nlohmann::json& flat : entry.at("cards")) {
    ModelSequence sequence;
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
      const int32_t day = flat[i];
      sequence.push_back({i == 0 ? 0 : day - static_cast<int32_t>(sequence.back().day), flat[i + 1].get<int32_t>(), day});
    }
    (index++ % 5 == 4 ? log.heldOut : log.train).push_back(std::move(sequence));
  }
  return log;
}

// Our scores of given weights are the reference's, within what the rare second-review groups it drops
// as outliers (which we keep) leave: up to 2 % of the log loss and a fifth of the binned RMSE.
TEST(FsrsOptimizer, ScoresAsTheReferenceDoes) {
  for (const nlohmann::json& entry : Reference().at("logs")) {
    const Log log = LogOf(entry);
    const nlohmann::json& ref = entry.at("reference");
    struct Case {
      const char* what;
      FsrsWeights weights;
      const std::vector<ModelSequence>* reviews;
      const nlohmann::json* expected;
    };
    const Case cases[] = {
        {"fitted, training reviews", WeightsOf(ref.at("weights")), &log.train, &ref.at("train").at("fitted")},
        {"defaults, training reviews", Fsrs::DefaultWeights(), &log.train, &ref.at("train").at("defaults")},
        {"true, training reviews", WeightsOf(entry.at("trueWeights")), &log.train, &ref.at("train").at("true")},
        {"defaults, held-out reviews", Fsrs::DefaultWeights(), &log.heldOut, &ref.at("heldOut").at("defaults")},
        {"true, held-out reviews", WeightsOf(entry.at("trueWeights")), &log.heldOut, &ref.at("heldOut").at("true")},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(entry.at("name").get<std::string>() + ", " + c.what);
      const FitScore ours = ScoreWeights(c.weights, *c.reviews);
      const double logLoss = c.expected->at("logLoss");
      const double rmse = c.expected->at("rmseBins");
      EXPECT_NEAR(ours.logLoss, logLoss, 0.02 * logLoss);
      EXPECT_NEAR(ours.rmseBins, rmse, 0.2 * rmse);
    }
    // Without second reviews, nothing is screened: the same figures but for single precision.
    for (const char* which : {"fitted", "defaults", "true"}) {
      SCOPED_TRACE(entry.at("name").get<std::string>() + ", later reviews, " + which);
      const FsrsWeights weights = std::string(which) == "fitted" ? WeightsOf(ref.at("weights"))
                                  : std::string(which) == "true" ? WeightsOf(entry.at("trueWeights"))
                                                                 : Fsrs::DefaultWeights();
      const FitScore ours = ScoreWeights(weights, log.train, true);
      const nlohmann::json& theirs = ref.at("trainLater").at(which);
      EXPECT_NEAR(ours.logLoss, theirs.at("logLoss").get<double>(), 1e-5);
    }
  }
}

TEST(FsrsOptimizer, FitsWithinOnePercentOfTheReferenceAndRecoversTheLearner) {
  for (const nlohmann::json& entry : Reference().at("logs")) {
    SCOPED_TRACE(entry.at("name").get<std::string>());
    const Log log = LogOf(entry);
    const nlohmann::json& ref = entry.at("reference");
    const FitResult fit = FitWeights(log.train);
    ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
    EXPECT_EQ(fit.reviews, static_cast<int64_t>(entry.at("trainItems").get<int64_t>() + log.train.size()));
    // Log loss on the training reviews: as the reference reports its own, and as we score its weights.
    const double reported = ref.at("train").at("fitted").at("logLoss");
    const double theirs = ScoreWeights(WeightsOf(ref.at("weights")), log.train).logLoss;
    EXPECT_NEAR(fit.fitted.logLoss, reported, 0.01 * reported);
    EXPECT_NEAR(fit.fitted.logLoss, theirs, 0.01 * theirs);
    EXPECT_LT(fit.fitted.logLoss, fit.defaults.logLoss);
    // On reviews it never saw, the fit predicts the learner better than the defaults do.
    EXPECT_LT(ScoreWeights(fit.weights, log.heldOut).logLoss, ScoreWeights(Fsrs::DefaultWeights(), log.heldOut).logLoss);
    for (size_t i = 0; i < fit.weights.size(); ++i) {
      EXPECT_GE(fit.weights[i], Fsrs::LowerBounds()[i]) << i;
      EXPECT_LE(fit.weights[i], Fsrs::UpperBounds()[i]) << i;
    }
  }
}

// Cards of one review each, then one more for `withSecond` of them: `reviews` counted reviews in all.
std::vector<ModelSequence> CountedReviews(int cards, int withSecond) {
  std::vector<ModelSequence> out(cards, ModelSequence{{0, 3, 0}});
  for (int i = 0; i < withSecond; ++i) out[i].push_back({3, i % 4 == 0 ? 1 : 3, 3});
  return out;
}

TEST(FsrsOptimizer, StartsFromFourHundredReviews) {
  struct Case {
    int cards, withSecond;
    FitOutcome outcome;
    int64_t needed;
  };
  const Case cases[] = {
      {0, 0, FitOutcome::TooFewReviews, 400},
      {300, 99, FitOutcome::TooFewReviews, 1},
      {300, 100, FitOutcome::Fitted, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards + c.withSecond);
    const FitResult fit = FitWeights(CountedReviews(c.cards, c.withSecond));
    EXPECT_EQ(fit.outcome, c.outcome);
    EXPECT_EQ(fit.reviews, c.cards + c.withSecond);
    EXPECT_EQ(fit.reviewsNeeded, c.needed);
    if (c.outcome != FitOutcome::Fitted) {
      EXPECT_EQ(fit.weights, Fsrs::DefaultWeights());
      EXPECT_EQ(fit.fitted.logLoss, fit.defaults.logLoss);
    }
  }
}

// Second reviews whose outcomes follow the forgetting curve of a first stability exactly: `cards` cards
// at each gap beginning with `first`, as many recalled as the curve says.
void AddSecondReviews(std::vector<ModelSequence>* out, int first, double stability, int cards) {
  const Fsrs curve;
  for (int gap : {1, 2, 4, 8, 16, 32}) {
    const int recalled = static_cast<int>(std::lround(cards * curve.ForgettingCurve(gap, stability)));
    for (int i = 0; i < cards; ++i) out->push_back({{0, first, 0}, {gap, i < recalled ? 3 : 1, gap}});
  }
}

// The first stabilities come from the second reviews, however far from the defaults, and a better first
// grade never means a lower one.
TEST(FsrsOptimizer, FitsTheFirstStabilitiesFromSecondReviews) {
  std::vector<ModelSequence> good;
  AddSecondReviews(&good, 3, 6.0, 100);  // the default is 2.3
  const FitResult fit = FitWeights(good);
  ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
  EXPECT_NEAR(fit.weights[2], 6.0, 0.6);

  // Forgotten at first sight, yet remembered longer than the recalled ones: both get one stability
  // between the two.
  std::vector<ModelSequence> crossed = good;
  AddSecondReviews(&crossed, 1, 12.0, 100);
  const FitResult pooled = FitWeights(crossed);
  ASSERT_EQ(pooled.outcome, FitOutcome::Fitted);
  EXPECT_LE(pooled.weights[0], pooled.weights[2] * 1.25);  // apart they would be 12 and 6
  EXPECT_GT(pooled.weights[2], 6.0);
  EXPECT_LT(pooled.weights[0], 12.0);
}

TEST(FsrsOptimizer, CancelledMidwayGivesNoWeights) {
  const Log log = LogOf(Reference().at("logs").at(1));
  // By the progress callback, after a few steps.
  int64_t seen = 0, total = 0;
  FitOptions byCallback;
  byCallback.progress = [&](int64_t done, int64_t all) {
    seen = done, total = all;
    return done < 3;
  };
  const FitResult stopped = FitWeights(log.train, byCallback);
  EXPECT_EQ(stopped.outcome, FitOutcome::Cancelled);
  EXPECT_EQ(stopped.weights, Fsrs::DefaultWeights());
  EXPECT_EQ(seen, 3);
  EXPECT_GT(total, 3);

  // By the flag, set from another thread while it trains.
  std::atomic<bool> cancel(false);
  std::atomic<int64_t> steps(0);
  FitOptions byFlag;
  byFlag.cancel = &cancel;
  byFlag.progress = [&](int64_t done, int64_t) {
    steps = done;
    return true;
  };
  std::thread stopper([&] {
    while (steps.load() < 2) std::this_thread::yield();
    cancel = true;
  });
  const FitResult flagged = FitWeights(log.train, byFlag);
  stopper.join();
  EXPECT_EQ(flagged.outcome, FitOutcome::Cancelled);
  EXPECT_EQ(flagged.weights, Fsrs::DefaultWeights());
  EXPECT_LT(steps.load(), total);
}

TEST(FsrsOptimizer, CountsOnlyTheFirstReviewOfEachDay) {
  auto at = [](int64_t day, int64_t hour) { return day * kDayMs + hour * kHourMs; };
  struct Case {
    const char* what;
    FitCard card;
    ModelSequence expected;
  };
  const Case cases[] = {
      {"one review", {{at(10, 9), 10, 3}}, {{0, 3, 10}}},
      {"practice later that day", {{at(10, 9), 10, 1}, {at(10, 9) + 60000, 10, 3}, {at(10, 20), 10, 3}, {at(12, 9), 12, 3}},
       {{0, 1, 10}, {2, 3, 12}}},
      {"the next day, but under 8 hours on", {{at(10, 22), 10, 3}, {at(11, 5), 11, 1}, {at(11, 9), 11, 3}, {at(13, 8), 13, 3}},
       {{0, 3, 10}, {1, 3, 11}, {2, 3, 13}}},
      {"a clock set back", {{at(10, 9), 10, 3}, {at(8, 9), 8, 3}, {at(11, 9), 11, 1}}, {{0, 3, 10}, {1, 1, 11}}},
      {"a grade out of range", {{at(10, 9), 10, 7}, {at(11, 9), 11, 3}}, {{0, 3, 11}}},
  };
  for (const Case& c : cases) {
    const ModelSequence got = TrainingSequence(c.card);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].elapsedDays, c.expected[i].elapsedDays) << c.what << ", review " << i;
      EXPECT_EQ(got[i].grade, c.expected[i].grade) << c.what << ", review " << i;
      EXPECT_EQ(got[i].day, c.expected[i].day) << c.what << ", review " << i;
    }
  }

  // From the record: one player's one direction, without the reviews that schedule nothing.
  auto entry = [&](const char* player, const char* symbol, Direction direction, int64_t ms, int grade, ReviewWay way) {
    ReviewEntry e;
    e.id = std::string(symbol) + std::to_string(ms);
    e.card = {player, symbol, "x", direction};
    e.timeMs = ms;
    e.grade = grade;
    e.way = way;
    return e;
  };
  const std::vector<ReviewEntry> record = {
      entry("ANA", "b", Direction::Read, at(12, 9), 3, ReviewWay::ReviewDue),
      entry("ANA", "a", Direction::Read, at(10, 9), 3, ReviewWay::TileGame),
      entry("ANA", "a", Direction::Read, at(11, 9), 1, ReviewWay::Listening),
      entry("ANA", "a", Direction::Read, at(12, 9), 1, ReviewWay::Practice),
      entry("ANA", "a", Direction::Read, at(9, 9), 3, ReviewWay::Imported),
      entry("ANA", "a", Direction::Write, at(13, 9), 3, ReviewWay::Writing),
      entry("BO", "a", Direction::Read, at(13, 9), 3, ReviewWay::TileGame),
  };
  const std::vector<FitCard> cards =
      FitCardsFrom(record, "ANA", Direction::Read, [](int64_t ms) { return ms / kDayMs; });
  ASSERT_EQ(cards.size(), 2u);
  ASSERT_EQ(cards[0].size(), 2u);  // a: the Game, then the practice two days on
  EXPECT_EQ(cards[0][0].day, 10);
  EXPECT_EQ(cards[0][1].grade, 1);
  EXPECT_EQ(cards[0][1].day, 12);
  ASSERT_EQ(cards[1].size(), 1u);  // b
}

TEST(FsrsOptimizer, RecommendsTheCheapestRetentionThatKeepsRecall) {
  FsrsWeights forgetful = Fsrs::DefaultWeights();
  for (int i = 0; i < 4; ++i) forgetful[i] *= 0.3;
  for (const FsrsWeights& weights : {Fsrs::DefaultWeights(), forgetful}) {
    const RetentionAdvice advice = RecommendRetention(weights, 300);
    ASSERT_EQ(advice.outcomes.size(), 26u);
    ASSERT_TRUE(advice.found);
    const RetentionOutcome* chosen = nullptr;
    for (const RetentionOutcome& o : advice.outcomes) {
      if (o.retention == advice.retention) chosen = &o;
      EXPECT_GT(o.meanRecall, 0.5);
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_GE(chosen->meanRecall, 0.85);
    for (const RetentionOutcome& o : advice.outcomes) {
      if (o.meanRecall >= 0.85) {
        EXPECT_LE(chosen->reviewsPerRememberedCard, o.reviewsPerRememberedCard) << o.retention;
      }
    }
    // Recall rises with the retention asked.
    EXPECT_LT(advice.outcomes.front().meanRecall, advice.outcomes.back().meanRecall);
  }
  std::atomic<bool> cancel(true);
  EXPECT_FALSE(RecommendRetention(Fsrs::DefaultWeights(), 300, 10, 1, &cancel).found);
}

}  // namespace
