/*
 * Selects pairs from schedules that the caller supplies in group order and changes none of them.
 * Deals take due pairs by date and new pairs in the order given, and the stable sorts leave ties
 * in that same order.
 */
#include "record/ReviewQueue.h"

#include <algorithm>

std::vector<PairKey> ReviewDuePairs(const std::vector<PairReview>& pairs, int64_t now,
                                    const ReviewDealLimits& limits) {
  // Points into `pairs`, so sorting moves no schedules and the caller's order stays as it was.
  std::vector<const PairReview*> due;
  for (const PairReview& p : pairs)
    if (IsDue(p.state, now)) due.push_back(&p);
  std::stable_sort(due.begin(), due.end(),
                   [](const PairReview* a, const PairReview* b) { return a->state.due < b->state.due; });
  std::vector<PairKey> deal;
  deal.reserve(due.size());
  for (const PairReview* p : due) deal.push_back(p->pair);

  // With 10 per day, 3 already introduced and 12 due pairs, 7 are left for the day but the Screen
  // of 15 has room for 3, so 3 are added. With 20 due pairs the room is 0, and the due pairs are
  // still all dealt.
  int64_t newLeft = std::max<int64_t>(0, static_cast<int64_t>(limits.newPerDay) - limits.newToday);
  if (limits.screenPairs > 0)
    newLeft = std::min<int64_t>(newLeft, std::max<int64_t>(0, limits.screenPairs - static_cast<int64_t>(deal.size())));
  for (const PairReview& p : pairs) {
    if (newLeft <= 0) break;
    if (p.state.IsNew()) {
      deal.push_back(p.pair);
      --newLeft;
    }
  }
  return deal;
}

std::vector<PairKey> MoreNewPairs(const std::vector<PairReview>& pairs, int32_t count) {
  std::vector<PairKey> deal;
  for (const PairReview& p : pairs) {
    if (static_cast<int32_t>(deal.size()) >= count) break;
    if (p.state.IsNew()) deal.push_back(p.pair);
  }
  return deal;
}

int32_t NewCount(const std::vector<PairReview>& pairs) {
  return static_cast<int32_t>(
      std::count_if(pairs.begin(), pairs.end(), [](const PairReview& p) { return p.state.IsNew(); }));
}

std::optional<int64_t> NextDue(const std::vector<PairReview>& pairs) {
  std::optional<int64_t> next;
  // New pairs are skipped so that the `due` of a pair never reviewed cannot pass for the earliest
  // date.
  for (const PairReview& p : pairs)
    if (!p.state.IsNew() && (!next || p.state.due < *next)) next = p.state.due;
  return next;
}

std::vector<WeakReview> WeakReviews(const std::vector<PairReview>& pairs, const Fsrs& fsrs, int64_t now) {
  std::vector<WeakReview> weak;
  for (const PairReview& p : pairs)
    if (fsrs.IsWeak(p.state, now)) weak.push_back({p.pair, fsrs.Retrievability(p.state, now), p.state.due});
  std::stable_sort(weak.begin(), weak.end(),
                   [](const WeakReview& a, const WeakReview& b) { return a.recall < b.recall; });
  return weak;
}
