#pragma once

#include <cstdint>
#include <vector>

#include "record/Card.h"
#include "record/Fsrs.h"

// The retention a schedule aims at unless the settings say otherwise: chosen by simulation as the one
// that costs the fewest matches per remembered pair while keeping recall at day 90 at 0.90 or more
// (docs/performance.md).
constexpr double kDefaultReviewRetention = 0.85;
// The retentions the settings may choose, in percent.
constexpr int32_t kLowestRetentionPercent = 70;
constexpr int32_t kHighestRetentionPercent = 97;
// `retention` when the settings may choose it (kLowestRetentionPercent to kHighestRetentionPercent, as a
// fraction), else kDefaultReviewRetention: the one check of a retention's range.
double RetentionOrDefault(double retention);

// What the settings say of reviewing, built once and handed to everything that schedules, counts due
// cards or calls a card weak.
struct ReviewPolicy {
  double retention = Fsrs::kDefaultRetention;  // 0.70 to 0.97; the settings give kDefaultReviewRetention
  int32_t newPerDay = 10;                      // new cards a day introduces
  int32_t dayStartsAtHour = 4;                 // local time at which a learner's day begins
  int32_t reviewsPerSitting = 100;             // cards one Review Due Game deals at most
  FsrsWeights readWeights = Fsrs::DefaultWeights();
  FsrsWeights writeWeights = Fsrs::DefaultWeights();

  const FsrsWeights& WeightsFor(Direction d) const { return d == Direction::Write ? writeWeights : readWeights; }
};

// The schedule of one card from its reviews, oldest first: each review moves the state as the memory
// model says, with the days elapsed counted as the learner's days; an imported review carries its state
// as it stands. One review a learner's day schedules: the first of the day; later ones that day (and
// one dated on or before the day of the last scheduling review, as a clock set back dates them) leave
// the schedule as it is, except that a forgotten one sets `lastMissed`.
ReviewState ReplayCard(const std::vector<const ReviewEntry*>& reviews, const ReviewPolicy& policy);

// A card's reviews replayed one at a time, oldest first, as ReplayCard does: the models are made once
// and each review's learner day found once, for the replay of a large record.
class Replayer {
 public:
  explicit Replayer(const ReviewPolicy& policy);
  // The state after the next review.
  const ReviewState& Next(const ReviewEntry& review);
  const ReviewState& State() const { return state_; }

 private:
  Fsrs read_, write_;
  int32_t hour_;
  ReviewState state_;
  int64_t lastDay_ = 0;  // the learner's day of the state's last review
};

// The state after one more review of a card whose state is `before`.
ReviewState ApplyReview(const ReviewState& before, const ReviewEntry& review, const ReviewPolicy& policy);
