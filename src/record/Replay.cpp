#include "record/Replay.h"

#include "base/LearnerDay.h"

namespace {
int64_t Seconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

// One review applied, with the learner's days of the last scheduling review and of this one known.
ReviewState Apply(const ReviewState& before, int64_t lastDay, const ReviewEntry& review, int64_t now, int64_t day,
                  const Fsrs& fsrs) {
  if (review.way == ReviewWay::Imported) return review.after;
  if (review.way == ReviewWay::Listening) return before;
  const int32_t grade = review.grade < 1 ? 1 : (review.grade > 4 ? 4 : review.grade);
  if (!before.IsNew()) {
    const int64_t elapsed = day - lastDay;
    // One review a day schedules a card: later ones that day (practice, a Game played again) are kept
    // in the history and change nothing but mark a forgotten card. So does a review dated before the
    // last one (a clock set back): the schedule waits until the clock passes its last review.
    if (elapsed <= 0) {
      ReviewState kept = before;
      if (grade == static_cast<int32_t>(Grade::Again)) kept.lastMissed = now;
      return kept;
    }
    return fsrs.Review(before, static_cast<Grade>(grade), now, elapsed);
  }
  return fsrs.Review(before, static_cast<Grade>(grade), now, 0);
}
}  // namespace

ReviewState ApplyReview(const ReviewState& before, const ReviewEntry& review, const ReviewPolicy& policy) {
  const int64_t now = Seconds(review.timeMs);
  const int32_t hour = policy.dayStartsAtHour;
  const int64_t lastDay = before.IsNew() ? 0 : LearnerDay(before.lastReview, hour);
  return Apply(before, lastDay, review, now, LearnerDay(now, hour),
               Fsrs(policy.WeightsFor(review.card.direction), policy.retention));
}

Replayer::Replayer(const ReviewPolicy& policy)
    : read_(policy.readWeights, policy.retention), write_(policy.writeWeights, policy.retention),
      hour_(policy.dayStartsAtHour) {}

const ReviewState& Replayer::Next(const ReviewEntry& review) {
  const int64_t now = Seconds(review.timeMs);
  const int64_t day = LearnerDay(now, hour_);
  const ReviewState next =
      Apply(state_, lastDay_, review, now, day, review.card.direction == Direction::Write ? write_ : read_);
  if (next.lastReview != state_.lastReview) lastDay_ = next.lastReview == now ? day : LearnerDay(next.lastReview, hour_);
  state_ = next;
  return state_;
}

ReviewState ReplayCard(const std::vector<const ReviewEntry*>& reviews, const ReviewPolicy& policy) {
  Replayer replay(policy);
  for (const ReviewEntry* review : reviews) replay.Next(*review);
  return replay.State();
}

double RetentionOrDefault(double retention) {
  // Whole percents are compared as the settings write them, so that 0.97 itself is allowed.
  const double percent = retention * 100;
  return percent >= kLowestRetentionPercent - 1e-9 && percent <= kHighestRetentionPercent + 1e-9
             ? retention
             : kDefaultReviewRetention;
}
