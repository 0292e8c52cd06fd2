#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record/Fsrs.h"
#include "record/LearningRecord.h"

// One pair of a TileSet with its review schedule (a new state when the pair was never reviewed).
struct PairReview {
  PairKey pair;
  ReviewState state;
};

// Whether the pair has been reviewed and its due date has come, to the second. What the program counts
// and deals as due is IsDueOn (record/ReviewRules.h), by the learner's day.
inline bool IsDue(const ReviewState& s, int64_t now) { return !s.IsNew() && s.due <= now; }

// The new pairs (never reviewed) one day introduces, unless the player asks for more.
constexpr int32_t kDefaultNewPerDay = 10;
// Pairs on one Screen of the Game (30 Tiles).
constexpr int32_t kPairsPerScreen = 15;

struct ReviewDealLimits {
  int32_t newPerDay = kDefaultNewPerDay;
  int32_t newToday = 0;  // new pairs already introduced today
  // New pairs are added only while the deal fills less than this many pairs; 0: no such bound.
  int32_t screenPairs = kPairsPerScreen;
};

// The pairs a Review Due Game deals, from `pairs` (every pair of the TileSet, in group order): the due
// pairs, most overdue first (the earliest due date; equal ones in group order), then new pairs in
// group order, as many as the day's limit leaves (newPerDay - newToday) and only until the deal holds a
// Screen's worth. Empty when nothing is due and no new pair is left for today.
std::vector<PairKey> ReviewDuePairs(const std::vector<PairReview>& pairs, int64_t now,
                                    const ReviewDealLimits& limits = ReviewDealLimits());

// New pairs beyond the day's limit, in group order, at most `count` (for the offer made when nothing
// is due).
std::vector<PairKey> MoreNewPairs(const std::vector<PairReview>& pairs, int32_t count);

// The new pairs among them (never reviewed).
int32_t NewCount(const std::vector<PairReview>& pairs);

// The earliest due date of any reviewed pair (in the past when one is due already); none when no
// pair has been reviewed.
std::optional<int64_t> NextDue(const std::vector<PairReview>& pairs);

// A weak pair with its predicted recall now.
struct WeakReview {
  PairKey pair;
  double recall = 0;  // 0 to 1
  int64_t due = 0;
};

// The weak pairs (Fsrs::IsWeak), lowest predicted recall first, equal ones in group order.
std::vector<WeakReview> WeakReviews(const std::vector<PairReview>& pairs, const Fsrs& fsrs, int64_t now);
