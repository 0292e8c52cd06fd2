#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/Card.h"
#include "record/Fsrs.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"

// The rules that turn a card's schedule into what the program says and deals: days as the learner
// counts them (ReviewPolicy::dayStartsAtHour, local time), which cards are due, weak or new today, what
// a Review Due sitting deals and what it offers once that is done, and how a clock set back is told.
// Everything that counts due, weak or new cards asks these functions.

// Due: reviewed, and due at any moment of the learner's day of `now` or of an earlier day (a card due
// at 17:00 is due from that day's start).
bool IsDueOn(const ReviewState& s, int64_t now, const ReviewPolicy& policy);

// The due cards at `now`, and those due tomorrow and within the week (today and tomorrow included:
// the learner's days `today` to `today + 6`).
struct DueCounts {
  int32_t today = 0;  // the overdue included
  int32_t tomorrow = 0;
  int32_t thisWeek = 0;
};
DueCounts CountDue(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy);
// CountDue(...).today: the one count of the menu, the board, Your Progress and the tool.
int32_t DueCount(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy);

// Whether the card was forgotten on the learner's day of `now` (at its scheduling review or later).
bool MissedToday(const ReviewState& s, int64_t now, const ReviewPolicy& policy);
// Weak: reviewed, and its predicted recall now below the retention, or its last scheduling review
// forgotten, or forgotten today. The same for both directions.
bool IsWeakCard(const ReviewState& s, Direction direction, int64_t now, const ReviewPolicy& policy);

// The weak cards of `pairs` (IsWeakCard, read direction), those missed today first, then lowest recall
// now first, equal ones in group order.
std::vector<WeakReview> WeakCards(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy);

// New cards introduced on the learner's day of `now`: the cards whose first review that schedules
// (neither imported nor typed from the sound alone) falls on that day. `log` in any order.
int32_t NewCardsToday(const std::vector<ReviewEntry>& log, int64_t now, const ReviewPolicy& policy);
// The same from schedules alone, for a record that keeps no log: one scheduling review, made today
// (later reviews of the day schedule nothing, so they leave the count as it was).
int32_t NewPairsToday(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy);

// What one Review Due sitting deals, in order: the due cards (most overdue first), then new cards
// within the day's limit until a Screen's worth; at most policy.reviewsPerSitting cards in all (0: no
// bound).
struct ReviewSitting {
  std::vector<PairKey> deal;
  int32_t dueLeft = 0;  // due cards the sitting leaves for the next one
};
// `screenPairs`: the Screen's worth that new cards fill up to.
ReviewSitting DealReviewSitting(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                                int32_t newToday, int32_t screenPairs = kPairsPerScreen);

// The new cards today still has: policy.newPerDay - newToday, never below 0, at most the new cards
// there are.
int32_t NewLeftToday(const std::vector<PairReview>& pairs, const ReviewPolicy& policy, int32_t newToday);

// Keep going, once the due and the day's new cards are done: the reviewed cards that are not due,
// lowest recall now first (those missed today first of all; others reviewed today are left out),
// then new cards beyond the day's limit in group order; at most `count`.
std::vector<PairKey> KeepGoingPairs(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                                    int32_t count);

// How many whole days the clock at `now` is behind the latest review `latestReview` (both UTC seconds),
// when it is more than a day behind; 0 otherwise.
int64_t ClockDaysBehind(int64_t latestReview, int64_t now);
// The latest review of any card (0 when none).
int64_t LatestReview(const std::vector<PairReview>& pairs);
// "The clock of this computer is 8 days behind your last review. The schedule waits until it catches up."
std::string ClockBehindText(int64_t days);
