#include "record/Replay.h"

ReviewState ApplyReview(const ReviewState& before, const ReviewEntry& review, const ReviewPolicy& policy) {
  if (review.way == ReviewWay::Imported) return review.after;
  if (review.way == ReviewWay::Listening) return before;
  const Fsrs fsrs(policy.WeightsFor(review.card.direction), policy.retention);
  int32_t grade = review.grade < 1 ? 1 : (review.grade > 4 ? 4 : review.grade);
  return fsrs.Review(before, static_cast<Grade>(grade), review.timeMs / 1000);
}

ReviewState ReplayCard(const std::vector<const ReviewEntry*>& reviews, const ReviewPolicy& policy) {
  ReviewState state;
  for (const ReviewEntry* review : reviews) state = ApplyReview(state, *review, policy);
  return state;
}
