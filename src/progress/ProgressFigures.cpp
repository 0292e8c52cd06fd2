/*
 * Turns the replayed states of a TileSet's pairs into standings and counts, and the record's
 * review days into the plot's days. FiguresOf must run before FillDays, because the plot's entry
 * for today is read from the learned count FiguresOf left in the same ProgressFigures.
 */
#include "progress/ProgressFigures.h"

#include "base/LearnerDay.h"
#include "record/ReviewRules.h"

// The learned test comes before recall, so a learned pair keeps that standing however low its
// recall is. With a retention of 0.9, a recall of 0.65 is low, 0.8 middle and 0.9 high.
PairStanding StandingOf(const ReviewState& state, const Fsrs& fsrs, int64_t now) {
  if (state.IsNew()) return PairStanding::kNew;
  if (Fsrs::IsLearned(state)) return PairStanding::kLearned;
  const double recall = fsrs.Retrievability(state, now);
  if (recall < kMiddleRecall) return PairStanding::kLearningLow;
  if (recall < fsrs.RequestRetention()) return PairStanding::kLearningMiddle;
  return PairStanding::kLearningHigh;
}

ProgressFigures FiguresOf(const std::vector<PairReview>& pairs, const ReviewPolicy& policy, int64_t now) {
  ProgressFigures figures;
  const Fsrs fsrs(policy.readWeights, policy.retention);
  for (const PairReview& review : pairs) {
    PairStanding standing = StandingOf(review.state, fsrs, now);
    // A weak pair (forgotten at its last review or today) is tinted as weak, whatever its recall.
    if (standing == PairStanding::kLearningHigh && IsWeakCard(review.state, Direction::Read, now, policy))
      standing = PairStanding::kLearningMiddle;
    figures.pairs.push_back(review.pair);
    figures.standings.push_back(standing);
    if (standing == PairStanding::kNew) {
      ++figures.newPairs;
      continue;
    }
    ++(standing == PairStanding::kLearned ? figures.learned : figures.learning);
  }
  const DueCounts due = CountDue(pairs, now, policy);
  figures.dueToday = due.today;
  figures.dueTomorrow = due.tomorrow;
  figures.dueThisWeek = due.thisWeek;
  return figures;
}

void FillDays(ProgressFigures* figures, const std::vector<ReviewDay>& days, int64_t now, int32_t dayStartsAtHour) {
  const int64_t today = LearnerDay(now, dayStartsAtHour);
  const int64_t first = today - ProgressFigures::kDays + 1;
  int32_t learned = 0;
  auto next = days.begin();
  // One pass serves both lists, so `days` must be in rising order. With today at 100 the plot
  // starts at 71; an entry for day 60 gives day 71 its learned count but no reviews.
  for (int64_t day = first; day <= today; ++day) {
    ProgressDay& shown = figures->days[static_cast<size_t>(day - first)];
    shown = ProgressDay{};
    // Days before the plot only set the learned pairs it starts from.
    for (; next != days.end() && next->day <= day; ++next) {
      learned = next->learned;
      if (next->day == day) shown.reviews = next->reviews;
    }
    shown.learned = day == today ? figures->learned : learned;
  }
}
