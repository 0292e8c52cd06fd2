#pragma once

#include <array>
#include <cstdint>

// The spaced-review schedule of one pair: how well it is remembered and when it is next due.
// Times are UTC seconds since the Unix epoch.
struct ReviewState {
  double stability = 0;    // days until predicted recall falls to 90 %
  double difficulty = 0;   // 1 (easy) to 10 (hard)
  int64_t lastReview = 0;  // 0 with reps == 0: never reviewed
  int64_t due = 0;
  int32_t reps = 0;
  int32_t lapses = 0;          // reviews graded Again after the first one
  bool lastForgotten = false;  // the last review was graded Again
  // The latest review graded Again, also one that scheduled nothing (a second review on the day of
  // the last one); 0 when none.
  int64_t lastMissed = 0;
  bool IsNew() const { return reps == 0; }
};

// How well a pair was remembered at a review. The game grades Again (forgotten) and Good (recalled).
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The memory model's weights, w0 to w20.
using FsrsWeights = std::array<double, 21>;

// The review schedule: the memory model that predicts recall from a pair's stability and the days since
// its last review, and that moves stability and difficulty at each review. Long-term scheduling only
// (a review on the day of the last one leaves a recalled pair's stability as it was), intervals in
// whole days, no random spread of the due dates.
class Fsrs {
 public:
  static constexpr double kDefaultRetention = 0.9;
  static constexpr int32_t kMaximumInterval = 36500;  // days
  static constexpr double kLearnedStability = 21;     // days

  static const FsrsWeights& DefaultWeights();
  // The range each weight is kept in; the model clips the weights it is given to them (NaN to the lower).
  static const FsrsWeights& LowerBounds();
  static const FsrsWeights& UpperBounds();
  static FsrsWeights Clipped(const FsrsWeights& weights);

  // `requestRetention`: the predicted recall at which a pair falls due, in (0, 1).
  explicit Fsrs(double requestRetention = kDefaultRetention);
  // The weights are clipped to their bounds.
  Fsrs(const FsrsWeights& weights, double requestRetention = kDefaultRetention);

  // The state after a review graded `g` at `now`. A `now` before the last review counts as the same day.
  ReviewState Review(const ReviewState& s, Grade g, int64_t now) const;
  // The same, with the days elapsed since the last review counted by the caller (0 or more).
  ReviewState Review(const ReviewState& s, Grade g, int64_t now, int64_t elapsedDays) const;
  // Predicted recall at `now`, 0 to 1, from the whole days of 24 hours since the last review; 0 for a
  // new pair.
  double Retrievability(const ReviewState& s, int64_t now) const;
  // Whole days from a review to the day the predicted recall falls to the retention (1 to the maximum).
  int32_t IntervalDays(double stability) const;

  // Stability of at least 21 days.
  static bool IsLearned(const ReviewState& s);
  // Predicted recall now below the retention, or the last review graded Again. Never for a new pair.
  bool IsWeak(const ReviewState& s, int64_t now) const;

  // Whether a state read from a file can be this model's at `now`: finite stability and difficulty in
  // their ranges, no review in the future, `due` not before `lastReview`, counts that fit the reviews.
  // A new state (reps 0) must be all zero.
  static bool IsPlausible(const ReviewState& s, int64_t now);

  // Whole UTC calendar days from `from` to `to` (the count of midnights between them), as the model
  // counts elapsed time; negative when `to` is earlier.
  static int64_t DaysBetween(int64_t from, int64_t to);

  double RequestRetention() const { return retention_; }
  const FsrsWeights& Weights() const { return w_; }

  // The model's parts, for the simulation and the tests.
  double ForgettingCurve(double elapsedDays, double stability) const;

 private:
  struct Memory {
    double stability;
    double difficulty;
  };
  Memory Next(const ReviewState& s, int64_t elapsedDays, Grade g) const;
  double InitStability(Grade g) const;
  double InitDifficulty(Grade g) const;
  double NextDifficulty(double d, Grade g) const;
  double RecallStability(double d, double s, double r, Grade g) const;
  // The growth a recall brings before the grade's penalty or bonus, and the stability it gives.
  double RecallGrowth(double d, double s, double r) const;
  double RecallStabilityOf(double s, double growth, Grade g) const;
  double ForgetStability(double d, double s, double r) const;

  FsrsWeights w_;
  double retention_;
  double decay_;
  double factor_;
  double intervalModifier_;
};
