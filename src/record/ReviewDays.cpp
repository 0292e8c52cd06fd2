/*
 * Keeps one row per learner's day in a record's day list and updates the same day in the player's
 * record and, when given, the run's. Both get the learned figure counted from the player's pairs.
 */
#include "record/ReviewDays.h"

#include <algorithm>

#include "base/LearnerDay.h"
#include "record/Fsrs.h"

namespace {

// Needs the list in ascending day order and keeps it so: day 6 goes between 5 and 7.
ReviewDay& DayOf(std::vector<ReviewDay>* days, int64_t day) {
  auto at = std::lower_bound(days->begin(), days->end(), day,
                             [](const ReviewDay& d, int64_t v) { return d.day < v; });
  if (at == days->end() || at->day != day) at = days->insert(at, ReviewDay{day, 0, 0});
  return *at;
}
}  // namespace

void NoteReview(PlayerRecord* player, PlayerRecord* run, int64_t now, int32_t dayStartsAtHour) {
  const int64_t day = LearnerDay(now, dayStartsAtHour);
  const int32_t learned =
      static_cast<int32_t>(std::count_if(player->pairs.begin(), player->pairs.end(),
                                         [](const PairCounts& c) { return Fsrs::IsLearned(c.schedule); }));
  for (PlayerRecord* record : {player, run}) {
    if (record == nullptr) continue;
    ReviewDay& today = DayOf(&record->days, day);
    CountOne(&today.reviews);
    today.learned = learned;
    KeepRecentDays(&record->days);
  }
}
