#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"

// Game › "Review &Due (4 due, 10 new)...": a Game of the pairs of the record's TileSet that are due
// today, most overdue first, then of new pairs within the day's limit ([Defaults] NewPerDay), until a
// Screen is full; at most [Defaults] ReviewsPerSitting pairs, the rest left for the next sitting.
// Once those are done it offers to keep going (KeepGoingPairs).

// The item's text: the due pairs and the new pairs today still has.
std::string ReviewDueItemText(const std::vector<PairReview>& pairs, int64_t now, const ReviewPolicy& policy,
                              int32_t newToday);

// Tells, once a run for the same last review, that the clock is more than a day behind the record's
// last review (ClockBehindText), in a box over `window`.
void TellAClockBehind(plat::WindowId window, const std::vector<PairReview>& pairs, int64_t now);

// The pairs due today in the record's TileSet for its player (0 without a TileSet to count in).
int32_t DueReviewsOfRecord();

// Brings the item's count of due pairs up to date (the menu is about to open). Without a TileSet to
// count in the item reads "Review &Due...".
void RefreshReviewDueItem(plat::WindowId mainWindow);

// Starts the review Game, titled "-- Review". A clock more than a day behind the record's last review
// is told once a run (for one last review). When the due pairs are more than a sitting, a box says how many are left. When
// nothing is due and the day's new pairs are played, a box says when the next pair falls due and
// offers to keep going. 0.
int ReviewDueCommand(plat::WindowId mainWindow);
