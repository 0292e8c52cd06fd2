#include "record/Replay.h"

#include "base/LearnerDay.h"

namespace {
int64_t Seconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }
}  // namespace

ReviewState ApplyReview(const ReviewState& before, const ReviewEntry& review, const ReviewPolicy& policy) {
  if (review.way == ReviewWay::Imported) return review.after;
  if (review.way == ReviewWay::Listening) return before;
  const int64_t now = Seconds(review.timeMs);
  const int32_t grade = review.grade < 1 ? 1 : (review.grade > 4 ? 4 : review.grade);
  if (!before.IsNew()) {
    const int64_t elapsed = LearnerDaysBetween(before.lastReview, now, policy.dayStartsAtHour);
    // One review a day schedules a card: later ones that day (practice, a Game played again) are kept
    // in the history and change nothing but mark a forgotten card. So does a review dated before the
    // last one (a clock set back): the schedule waits until the clock passes its last review.
    if (elapsed <= 0) {
      ReviewState kept = before;
      if (grade == static_cast<int32_t>(Grade::Again)) kept.lastMissed = now;
      return kept;
    }
    const Fsrs fsrs(policy.WeightsFor(review.card.direction), policy.retention);
    return fsrs.Review(before, static_cast<Grade>(grade), now, elapsed);
  }
  const Fsrs fsrs(policy.WeightsFor(review.card.direction), policy.retention);
  return fsrs.Review(before, static_cast<Grade>(grade), now, 0);
}

ReviewState ReplayCard(const std::vector<const ReviewEntry*>& reviews, const ReviewPolicy& policy) {
  ReviewState state;
  for (const ReviewEntry* review : reviews) state = ApplyReview(state, *review, policy);
  return state;
}

double RetentionOrDefault(double retention) {
  // Whole percents are compared as the settings write them, so that 0.97 itself is allowed.
  const double percent = retention * 100;
  return percent >= kLowestRetentionPercent - 1e-9 && percent <= kHighestRetentionPercent + 1e-9
             ? retention
             : kDefaultReviewRetention;
}
