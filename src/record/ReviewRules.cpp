/*
 * Turns schedules into answers by the learner's day: what is due, weak or new, what a sitting
 * deals and what may follow it. Each rule converts times to day numbers with the policy's start
 * hour and compares those numbers, so a card counts from the start of its day and not from its
 * exact second. The deals and lists are built on the same due and missed tests as the counts, so a
 * change to one of those tests reaches them as well.
 */
#include "record/ReviewRules.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "base/LearnerDay.h"

namespace {
int64_t Day(int64_t t, const ReviewPolicy& policy) { return LearnerDay(t, policy.dayStartsAtHour); }

// Built anew from the policy at each call, so a changed retention or set of weights takes effect
// at once.
Fsrs ModelFor(Direction direction, const ReviewPolicy& policy) {
  return Fsrs(policy.WeightsFor(direction), policy.retention);
}

bool Schedules(ReviewWay way) { return way != ReviewWay::Imported && way != ReviewWay::Listening; }
}  // namespace

bool IsDueOn(const ReviewState& s, int64_t now, const ReviewPolicy& policy) {
  if (s.IsNew()) return false;
  return s.due <= now || Day(s.due, policy) <= Day(now, policy);
}

// The counts overlap. With today as day 100, a card due on day 101 adds to tomorrow and thisWeek,
// one due on day 106 to thisWeek only, and one due on day 107 to none.
DueCounts CountDue(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy) {
  DueCounts counts;
  const int64_t today = Day(now, policy);
  for (const PairReview& p : pairs) {
    if (p.state.IsNew()) continue;
    // An overdue card is moved to today, so it adds to today and thisWeek.
    const int64_t day = p.state.due <= now ? today : Day(p.state.due, policy);
    if (day <= today) ++counts.today;
    if (day == today + 1) ++counts.tomorrow;
    if (day <= today + 6) ++counts.thisWeek;
  }
  return counts;
}

int32_t DueCount(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy) {
  return CountDue(pairs, now, policy).today;
}

bool MissedToday(const ReviewState& s, int64_t now, const ReviewPolicy& policy) {
  if (s.IsNew()) return false;
  const int64_t today = Day(now, policy);
  // A lastMissed of 0 means no miss is noted; without the test it would be read as a real moment
  // in 1970.
  if (s.lastMissed != 0 && Day(s.lastMissed, policy) == today) return true;
  // lastForgotten tells about the last scheduling review only, so it is dated by lastReview.
  return s.lastForgotten && Day(s.lastReview, policy) == today;
}

bool IsWeakCard(const ReviewState& s, Direction direction, int64_t now, const ReviewPolicy& policy) {
  if (s.IsNew()) return false;
  return MissedToday(s, now, policy) || ModelFor(direction, policy).IsWeak(s, now);
}

std::vector<WeakReview> WeakCards(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy) {
  // The same direction serves the filter below and the recall used for ranking, so both rest on
  // one set of weights.
  const Fsrs fsrs = ModelFor(Direction::Read, policy);
  struct Ranked {
    WeakReview weak;
    bool missedToday;
  };
  std::vector<Ranked> ranked;
  for (const PairReview& p : pairs)
    if (IsWeakCard(p.state, Direction::Read, now, policy))
      ranked.push_back({{p.pair, fsrs.Retrievability(p.state, now), p.state.due}, MissedToday(p.state, now, policy)});
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    // Missed today outranks recall: a card missed today with recall 0.95 comes before an unmissed
    // one with 0.40.
    if (a.missedToday != b.missedToday) return a.missedToday;
    return a.weak.recall < b.weak.recall;
  });
  std::vector<WeakReview> weak;
  weak.reserve(ranked.size());
  for (const Ranked& r : ranked) weak.push_back(r.weak);
  return weak;
}

// Finds each card's earliest entry first and only then asks whether it falls on today, so several
// reviews of one card count once and a card begun on an earlier day does not count again.
int32_t NewCardsToday(const std::vector<ReviewEntry>& log, int64_t now, const ReviewPolicy& policy) {
  // Each card's earliest review, and whether the card came over with a state of its own.
  struct First {
    int64_t timeMs = 0;
    bool scheduling = false;
  };
  std::map<CardKey, First> first;
  for (const ReviewEntry& review : log) {
    // A state carried over from the older record counts as the card's first review when it had one
    // review only: that review was made on the day it is dated.
    const bool scheduling =
        Schedules(review.way) || (review.way == ReviewWay::Imported && review.after.reps == 1);
    // Listening entries are passed over entirely, so a card first met by sound and later scheduled
    // today is still new today. An imported state with more than one review is kept as a
    // non-scheduling first entry: it marks the card as already known, and a later review does not
    // count it as new.
    if (!scheduling && review.way == ReviewWay::Listening) continue;
    auto at = first.find(review.card);
    if (at == first.end())
      first.emplace(review.card, First{review.timeMs, scheduling});
    else if (review.timeMs < at->second.timeMs)
      at->second = First{review.timeMs, scheduling};
  }
  const int64_t today = Day(now, policy);
  int32_t count = 0;
  for (const auto& entry : first) {
    // For -1 ms this gives -((1 + 999) / 1000) = -1, and -1000 ms gives -1 too; plain division
    // would put -1 ms in second 0.
    const First& f = entry.second;
    // Floor division: a time before 1970 still falls on its own day.
    const int64_t seconds = f.timeMs >= 0 ? f.timeMs / 1000 : -((-f.timeMs + 999) / 1000);
    if (f.scheduling && Day(seconds, policy) == today) ++count;
  }
  return count;
}

int32_t NewPairsToday(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy) {
  const int64_t today = Day(now, policy);
  int32_t count = 0;
  for (const PairReview& p : pairs)
    if (p.state.reps == 1 && Day(p.state.lastReview, policy) == today) ++count;
  return count;
}

int32_t NewLeftToday(const std::vector<PairReview>& pairs, const ReviewPolicy& policy, int32_t newToday) {
  // Widened before subtracting so that extreme settings cannot overflow. With 10 per day and 12
  // already introduced, the result is 0, not -2.
  const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(policy.newPerDay) - newToday);
  const int64_t fresh = std::count_if(pairs.begin(), pairs.end(), [](const PairReview& p) { return p.state.IsNew(); });
  return static_cast<int32_t>(std::min(left, fresh));
}

// Deals due cards up to the sitting's limit, then gives new cards the smallest of three
// allowances: the day's, the Screen's and the sitting's. With 120 due and a limit of 100, 100 are
// dealt, dueLeft is 20 and no new card is added. With 12 due, 7 new left for the day and a Screen
// of 15, 3 new cards follow.
ReviewSitting DealReviewSitting(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                                int32_t newToday, int32_t screenPairs) {
  std::vector<const PairReview*> due;
  for (const PairReview& p : pairs)
    if (IsDueOn(p.state, now, policy)) due.push_back(&p);
  std::stable_sort(due.begin(), due.end(),
                   [](const PairReview* a, const PairReview* b) { return a->state.due < b->state.due; });
  // 0: no bound.
  const int64_t sitting = policy.reviewsPerSitting > 0 ? policy.reviewsPerSitting : INT64_MAX;
  ReviewSitting out;
  for (const PairReview* p : due) {
    if (static_cast<int64_t>(out.deal.size()) >= sitting) break;
    out.deal.push_back(p->pair);
  }
  out.dueLeft = static_cast<int32_t>(due.size() - out.deal.size());
  int64_t newLeft = NewLeftToday(pairs, policy, newToday);
  // A screenPairs of 0 leaves no room for new cards here, unlike in ReviewDealLimits, where 0
  // lifts the bound.
  newLeft = std::min<int64_t>(newLeft, std::max<int64_t>(0, screenPairs - static_cast<int64_t>(out.deal.size())));
  // Cannot go below 0, because the loop above stops once the deal reaches `sitting`.
  newLeft = std::min<int64_t>(newLeft, sitting - static_cast<int64_t>(out.deal.size()));
  for (const PairReview& p : pairs) {
    if (newLeft <= 0) break;
    if (p.state.IsNew()) {
      out.deal.push_back(p.pair);
      --newLeft;
    }
  }
  return out;
}

std::vector<PairKey> KeepGoingPairs(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                                    int32_t count) {
  const Fsrs fsrs = ModelFor(Direction::Read, policy);
  struct Ranked {
    PairKey pair;
    double recall;
  };
  std::vector<Ranked> reviewed;
  const int64_t today = Day(now, policy);
  for (const PairReview& p : pairs) {
    if (p.state.IsNew() || IsDueOn(p.state, now, policy)) continue;
    // A card reviewed today is remembered now, and one more review today would schedule nothing:
    // unless it was missed.
    const bool missed = MissedToday(p.state, now, policy);
    if (!missed && Day(p.state.lastReview, policy) == today) continue;
    // Recall 0.0 puts the missed cards ahead without a separate sort key; among themselves they
    // stay in group order.
    reviewed.push_back({p.pair, missed ? 0.0 : fsrs.Retrievability(p.state, now)});
  }
  std::stable_sort(reviewed.begin(), reviewed.end(),
                   [](const Ranked& a, const Ranked& b) { return a.recall < b.recall; });
  std::vector<PairKey> deal;
  // A negative count becomes 0 before the conversion, which would otherwise turn it into a huge
  // unsigned limit.
  const size_t most = count > 0 ? static_cast<size_t>(count) : 0;
  for (const Ranked& r : reviewed) {
    if (deal.size() >= most) break;
    deal.push_back(r.pair);
  }
  for (const PairReview& p : pairs) {
    if (deal.size() >= most) break;
    if (p.state.IsNew()) deal.push_back(p.pair);
  }
  return deal;
}

// A gap of exactly 86400 seconds still gives 0, 90000 gives 1 and 172800 gives 2, as part days are
// dropped.
int64_t ClockDaysBehind(int64_t latestReview, int64_t now) {
  constexpr int64_t kSecondsPerDay = 86400;
  if (latestReview <= now || latestReview - now <= kSecondsPerDay) return 0;
  return (latestReview - now) / kSecondsPerDay;
}

int64_t LatestReview(const std::vector<PairReview>& pairs) {
  int64_t latest = 0;
  // lastMissed is compared too, since a miss can be later than the last scheduling review.
  for (const PairReview& p : pairs)
    if (!p.state.IsNew()) latest = std::max({latest, p.state.lastReview, p.state.lastMissed});
  return latest;
}

std::string ClockBehindText(int64_t days) {
  return "The clock of this computer is " + std::to_string(days) + (days == 1 ? " day" : " days") +
         " behind your last review. The schedule waits until it catches up.";
}
