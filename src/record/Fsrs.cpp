/*
 * Schedules reviews from a power-law forgetting curve. The constructor clips the weights and
 * derives from them the curve's decay and factor and the interval multiplier; no method changes
 * these afterwards. A review finds the elapsed days, predicts recall from them, works out a new
 * stability and difficulty for the grades it needs, turns those stabilities into intervals and
 * returns a new state with its due time. The remaining queries only read a state, and the
 * plausibility check uses the same limits that the update steps clamp to.
 */
#include "record/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int64_t kSecondsPerDay = 86400;
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;
constexpr double kMinDifficulty = 1;
constexpr double kMaxDifficulty = 10;

double Clamp(double x, double low, double high) { return std::min(std::max(x, low), high); }

// The model works in figures rounded to 8 decimals: its factor, each predicted recall, each step of the
// difficulty, and the stability and difficulty a review leaves (all but a first review's stability,
// which is a weight as it is).
double Round8(double x) { return std::round(x * 1e8) / 1e8; }

// Plain division truncates towards zero, which would put the second before the epoch in day 0. For
// -1 and 86400 the quotient is 0, the remainder is -1 and the signs differ, so the result is -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int Index(Grade g) { return static_cast<int>(g) - 1; }
}  // namespace

const FsrsWeights& Fsrs::DefaultWeights() {
  static const FsrsWeights kWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
  return kWeights;
}

Fsrs::Fsrs(double requestRetention) : Fsrs(DefaultWeights(), requestRetention) {}

const FsrsWeights& Fsrs::LowerBounds() {
  static const FsrsWeights kLow = {0.001, 0.001, 0.001, 0.001, 1,     0.001, 0.001,
                                   0.001, 0,     0,     0.001, 0.001, 0.001, 0.001,
                                   0,     0,     1,     0,     0,     0,     0.1};
  return kLow;
}

const FsrsWeights& Fsrs::UpperBounds() {
  static const FsrsWeights kHigh = {100, 100, 100, 100, 10, 4, 4, 0.75, 4.5, 0.8, 3.5,
                                    5,   0.25, 0.9, 4,  1,  6, 2, 2,    0.8, 0.8};
  return kHigh;
}

FsrsWeights Fsrs::Clipped(const FsrsWeights& weights) {
  FsrsWeights out;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = std::isnan(weights[i]) ? LowerBounds()[i] : Clamp(weights[i], LowerBounds()[i], UpperBounds()[i]);
  return out;
}

Fsrs::Fsrs(const FsrsWeights& weights, double requestRetention)
    : w_(Clipped(weights)), retention_(requestRetention) {
  // The negated test also sends NaN, which fails both comparisons, to the default.
  if (!(retention_ > 0 && retention_ < 1)) retention_ = kDefaultRetention;
  decay_ = -w_[20];
  // Solves the curve for recall 0.9 when the elapsed days equal the stability. The default weights
  // give a decay of -0.1542 and a factor of about 0.98.
  factor_ = Round8(std::pow(0.9, 1 / decay_) - 1);
  // Days per unit of stability until recall falls to the retention. At 0.9 it is about 1, so the
  // interval is then the stability in whole days.
  intervalModifier_ = Round8((std::pow(retention_, 1 / decay_) - 1) / factor_);
}

int64_t Fsrs::DaysBetween(int64_t from, int64_t to) {
  return FloorDiv(to, kSecondsPerDay) - FloorDiv(from, kSecondsPerDay);
}

double Fsrs::ForgettingCurve(double elapsedDays, double stability) const {
  return Round8(std::pow(1 + factor_ * elapsedDays / stability, decay_));
}

int32_t Fsrs::IntervalDays(double stability) const {
  const double days = std::round(stability * intervalModifier_);
  // Catches NaN as well as intervals that round to 0.
  if (!(days >= 1)) return 1;
  // The limit is tested while the value is still a double, because converting one that does not
  // fit an int32_t is undefined.
  return days > kMaximumInterval ? kMaximumInterval : static_cast<int32_t>(days);
}

double Fsrs::InitStability(Grade g) const { return std::max(w_[Index(g)], 0.1); }

double Fsrs::InitDifficulty(Grade g) const {
  // Not clamped here: the default weights give Easy about -4.77. A first review clamps the result,
  // while NextDifficulty uses Easy's raw value as the point it pulls towards.
  return Round8(w_[4] - std::exp((static_cast<int>(g) - 1) * w_[5]) + 1);
}

double Fsrs::NextDifficulty(double d, Grade g) const {
  // Positive for Again and Hard, 0 for Good, negative for Easy. With the default weights, Again at
  // difficulty 5 gives 6.0388, damped by 5/9 to 3.3549; the pull towards Easy's value then brings
  // 8.3549 to about 8.34.
  const double delta = -w_[6] * (static_cast<int>(g) - 3);
  // The damping term is rounded on its own, then added.
  const double damped = d + Round8(delta * (10 - d) / 9);
  const double reverted = Round8(w_[7] * InitDifficulty(Grade::Easy) + (1 - w_[7]) * damped);
  return Clamp(reverted, kMinDifficulty, kMaxDifficulty);
}

double Fsrs::RecallGrowth(double d, double s, double r) const {
  // The last factor is 0 when r is 1, so a recall with no days elapsed adds no growth. Lower
  // recall, lower difficulty and lower stability each raise it or leave it unchanged.
  return std::exp(w_[8]) * (11 - d) * std::pow(s, -w_[9]) * (std::exp((1 - r) * w_[10]) - 1);
}

double Fsrs::RecallStabilityOf(double s, double growth, Grade g) const {
  const double hardPenalty = g == Grade::Hard ? w_[15] : 1;
  const double easyBonus = g == Grade::Easy ? w_[16] : 1;
  const double next = s * (1 + growth * hardPenalty * easyBonus);
  return Clamp(next, kMinStability, kMaxStability);
}

double Fsrs::RecallStability(double d, double s, double r, Grade g) const {
  return RecallStabilityOf(s, RecallGrowth(d, s, r), g);
}

double Fsrs::ForgetStability(double d, double s, double r) const {
  const double next = w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1, w_[13]) - 1) *
                      std::exp((1 - r) * w_[14]);
  // Forgetting never raises stability.
  return Clamp(std::min(next, s), kMinStability, kMaxStability);
}

Fsrs::Memory Fsrs::Next(const ReviewState& s, int64_t elapsedDays, Grade g) const {
  if (s.IsNew())
    return {InitStability(g), Clamp(InitDifficulty(g), kMinDifficulty, kMaxDifficulty)};
  const double r = ForgettingCurve(static_cast<double>(elapsedDays), s.stability);
  const double stability = g == Grade::Again ? ForgetStability(s.difficulty, s.stability, r)
                                             : RecallStability(s.difficulty, s.stability, r, g);
  return {Round8(stability), Round8(NextDifficulty(s.difficulty, g))};
}

ReviewState Fsrs::Review(const ReviewState& s, Grade g, int64_t now) const {
  // A new state's lastReview is 0 rather than a real time, so no days are counted from it.
  return Review(s, g, now, s.IsNew() ? 0 : DaysBetween(s.lastReview, now));
}

ReviewState Fsrs::Review(const ReviewState& s, Grade g, int64_t now, int64_t elapsedDays) const {
  // Negative day counts become 0, which gives a predicted recall of 1.
  const int64_t elapsed = s.IsNew() ? 0 : std::max<int64_t>(0, elapsedDays);
  // A grade's interval is kept above those of the grades below it (and Again's below Hard's): only
  // those grades' next states are needed. The predicted recall and the growth of a recalled memory are
  // the same for every grade, so they are found once.
  const size_t needed = std::max<size_t>(Index(g), 1) + 1;
  // Entries past `needed` stay zero and are not read. Again fills two entries, because its
  // interval is capped by Hard's; Easy fills four.
  std::array<Memory, 4> next{};
  if (s.IsNew()) {
    for (size_t i = 0; i < needed; ++i) next[i] = Next(s, elapsed, static_cast<Grade>(i + 1));
  } else {
    const double r = ForgettingCurve(static_cast<double>(elapsed), s.stability);
    const double growth = RecallGrowth(s.difficulty, s.stability, r);
    for (size_t i = 0; i < needed; ++i) {
      const Grade gi = static_cast<Grade>(i + 1);
      const double stability = gi == Grade::Again ? ForgetStability(s.difficulty, s.stability, r)
                                                  : RecallStabilityOf(s.stability, growth, gi);
      next[i] = {Round8(stability), Round8(NextDifficulty(s.difficulty, gi))};
    }
  }
  std::array<int32_t, 4> intervals{};
  for (size_t i = 0; i < needed; ++i) intervals[i] = IntervalDays(next[i].stability);
  intervals[0] = std::min(intervals[0], intervals[1]);
  // Runs upwards, so each step builds on the interval already corrected below it. A first review
  // with the default weights gives 1, 1, 2 and 8 days, which become 1, 2, 3 and 8.
  for (size_t i = 1; i < needed; ++i) intervals[i] = std::max(intervals[i], intervals[i - 1] + 1);

  ReviewState out = s;
  out.stability = next[Index(g)].stability;
  out.difficulty = next[Index(g)].difficulty;
  out.lastReview = now;
  // The days are widened before multiplying, since the product in seconds can exceed 32 bits.
  out.due = now + static_cast<int64_t>(intervals[Index(g)]) * kSecondsPerDay;
  if (out.reps < INT32_MAX) ++out.reps;
  // A first review graded Again is not a lapse, so lapses stay below reps, as IsPlausible
  // requires.
  if (g == Grade::Again && !s.IsNew() && out.lapses < INT32_MAX) ++out.lapses;
  out.lastForgotten = g == Grade::Again;
  if (out.lastForgotten) out.lastMissed = now;
  return out;
}

double Fsrs::Retrievability(const ReviewState& s, int64_t now) const {
  // Without the stability test, a zero would be a divisor in the curve; the negated form also
  // stops NaN.
  if (s.IsNew() || !(s.stability > 0)) return 0;
  // Whole days of 24 hours since the review (the review itself counts calendar days).
  const int64_t elapsed = now > s.lastReview ? (now - s.lastReview) / kSecondsPerDay : 0;
  return ForgettingCurve(static_cast<double>(elapsed), s.stability);
}

bool Fsrs::IsLearned(const ReviewState& s) { return !s.IsNew() && s.stability >= kLearnedStability; }

bool Fsrs::IsWeak(const ReviewState& s, int64_t now) const {
  if (s.IsNew()) return false;
  return s.lastForgotten || Retrievability(s, now) < retention_;
}

bool Fsrs::IsPlausible(const ReviewState& s, int64_t now) {
  if (s.reps < 0 || s.lapses < 0) return false;
  if (s.reps == 0)
    return s.stability == 0 && s.difficulty == 0 && s.lastReview == 0 && s.due == 0 &&
           s.lapses == 0 && !s.lastForgotten;
  if (!std::isfinite(s.stability) || s.stability < kMinStability || s.stability > kMaxStability)
    return false;
  if (!std::isfinite(s.difficulty) || s.difficulty < kMinDifficulty || s.difficulty > kMaxDifficulty)
    return false;
  // The first review can never be a lapse, so equal counts cannot come from Review.
  if (s.lapses >= s.reps) return false;
  if (s.lastReview <= 0 || s.lastReview > now) return false;
  // Together with the positive lastReview checked above, this keeps the subtraction below from
  // overflowing.
  if (s.due < s.lastReview) return false;
  return s.due - s.lastReview <= static_cast<int64_t>(kMaximumInterval) * kSecondsPerDay;
}
