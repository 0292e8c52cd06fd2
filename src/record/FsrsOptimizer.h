#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "record/Card.h"
#include "record/Fsrs.h"

// Fitting the memory model's weights to one player's own reviews of one direction: the log loss of the
// predicted recall at each review, from the reviews of the card before it, minimised by Adam from the
// default weights within the weights' bounds. Runs off the user-interface thread: it touches nothing
// but its arguments.

// One review of a card as the fit reads it.
struct FitReview {
  int64_t timeMs = 0;  // UTC milliseconds since the Unix epoch
  int64_t day = 0;     // the learner's day it falls in (any fixed origin; days start at the day-start hour)
  int32_t grade = 3;   // 1 Again, 2 Hard, 3 Good, 4 Easy
};
// One card's reviews, oldest first.
using FitCard = std::vector<FitReview>;

// One review as the model trains on it: whole learner days since the card's last counted review (0 for
// its first), the grade, and the learner's day it fell in (which orders the reviews: later ones weigh
// more).
struct ModelReview {
  int32_t elapsedDays = 0;
  int32_t grade = 3;
  int64_t day = 0;
};
using ModelSequence = std::vector<ModelReview>;

// The cards of `player` in `direction` from the record's reviews, each card's oldest first. Reviews that
// schedule nothing (listening, the state carried over from the older record file) are left out.
// `dayOf` gives the learner's day of a moment in UTC milliseconds.
std::vector<FitCard> FitCardsFrom(const std::vector<ReviewEntry>& reviews, const std::string& player,
                                  Direction direction, const std::function<int64_t(int64_t timeMs)>& dayOf);

// A card's reviews as the model trains on them. Only the first review of a learner's day counts, and only
// when at least 8 hours after the last counted one: later reviews that day (practice, a Game played
// again) schedule nothing and are left out.
ModelSequence TrainingSequence(const FitCard& card);
std::vector<ModelSequence> TrainingSequences(const std::vector<FitCard>& cards);

// How well weights predict recall: each counted review after a card's first, predicted from those before
// it. As the reference optimizer weighs them: the predictions ordered by the number of reviews before
// them, then by day, weigh from 0.25 (the first) to 1 (the last) on a cubic. `logLoss` is the weighted
// mean cross-entropy of recalled (grade above Again) against the predicted recall; `rmseBins` the root
// of the mean square gap between the mean predicted and the actual recall in bins of predicted recall,
// each bin counted by its predictions.
struct FitScore {
  double logLoss = 0;
  double rmseBins = 0;
  int64_t predictions = 0;
};
// `laterOnly` leaves out the predictions of second reviews (to compare with the reference's figures
// where it screens them for outliers).
FitScore ScoreWeights(const FsrsWeights& weights, const std::vector<ModelSequence>& sequences,
                      bool laterOnly = false);

constexpr int64_t kMinimumReviewsToFit = 400;

struct FitOptions {
  int32_t epochs = 5;
  int32_t batchSize = 512;  // predictions per step of Adam
  double learningRate = 0.04;
  uint64_t seed = 2023;     // for the order of the cards in each epoch
  // Called on the fitting thread after each step with the steps done and the steps in all; returning
  // false cancels.
  std::function<bool(int64_t done, int64_t total)> progress;
  // Set from any thread to cancel; read at each step.
  const std::atomic<bool>* cancel = nullptr;
};

enum class FitOutcome { Fitted, TooFewReviews, Cancelled };

struct FitResult {
  FitOutcome outcome = FitOutcome::TooFewReviews;
  // The fitted weights; the defaults unless Fitted. Long-term scheduling only: the same-day weights
  // (w17 to w19) are 0, as the reference leaves them when it fits without same-day reviews.
  FsrsWeights weights = Fsrs::DefaultWeights();
  int64_t reviews = 0;        // counted reviews (see TrainingSequence)
  int64_t reviewsNeeded = 0;  // more counted reviews needed before a fit starts; 0 when enough
  FitScore defaults;          // the default weights on the same reviews
  FitScore fitted;            // the fitted weights (the defaults' score unless Fitted)
};

// Fits the weights to the counted reviews of one player's cards of one direction. Below
// kMinimumReviewsToFit counted reviews nothing is fitted.
FitResult FitWeights(const std::vector<ModelSequence>& sequences, const FitOptions& options = {});
FitResult FitWeights(const std::vector<FitCard>& cards, const FitOptions& options = {});

// The retention to recommend for weights: a year of `cards` cards simulated at each retention from 0.70
// to 0.95 in steps of 0.01, `newPerDay` met a day (each first graded Again: not known yet), reviewed on
// their due days, recalled as the weights predict (the draws seeded by `seed`). The one with the fewest
// reviews per remembered card at the year's end (the sum of their recall then) among those whose mean
// recall over the year (each day's end, over the cards met so far) is at least 0.85. Takes about 0.1 s
// for 300 cards, in proportion to the cards.
struct RetentionOutcome {
  double retention = 0;
  double reviewsPerRememberedCard = 0;
  double meanRecall = 0;
};
struct RetentionAdvice {
  bool found = false;     // false when no retention keeps mean recall at 0.85 (or when cancelled)
  double retention = 0;   // the recommended one
  std::vector<RetentionOutcome> outcomes;  // every retention tried
};
RetentionAdvice RecommendRetention(const FsrsWeights& weights, int32_t cards, int32_t newPerDay = 10,
                                   uint64_t seed = 1, const std::atomic<bool>* cancel = nullptr);
