// The review schedule proved on simulated learners. Each of 200 learners has a memory of its own: the
// schedule's default weights, each multiplied by a factor drawn from 0.75 to 1.25, so that the
// scheduler (which keeps the default weights) does not know it. Each learner learns the 71 pairs of
// Hiragana over 30 days, one session a day, with the same daily budget of matched pairs, and every
// outcome is drawn from the learner's true recall of the pair at that moment. Three ways to play:
//   (a) Review Due: the due pairs, most overdue first, then new pairs within the day's limit; when
//       nothing is left, the new pairs beyond the limit that the game then offers;
//   (b) Practise These after one full Game: a Game of the whole TileSet (played to its end, over days
//       when the budget is small), then Games of the weak pairs with the pairs they were confused with
//       (a forgotten pair is confused with a random other pair), and a Game of the whole TileSet
//       whenever fewer than two pairs are weak;
//   (c) the whole TileSet dealt each time, in the random order of the game's deal.
// A Game is not kept from one day to the next (the game keeps none), except that first full Game of
// (b). Budgets are upper bounds: Review Due stops early on a day that has nothing left to deal, and
// the pairs each way actually matched a day are printed beside its recall. The figures: each way's mean true recall on day 30 (over
// learners and pairs, new pairs counted 0) at each budget, and the budget each needs to reach 0.90,
// beside the goals: (a) needs at most half the budget of (c), and beats (b) at every budget.
//   bench_ReviewSimulation [--retention=R] [TILESET]
// The scheduler asks for the retention R (0.90 by default, as the game); the TileSet is the build's
// play/Hiragana.til unless named. Other options (bench/run hands every benchmark the same) are ignored.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "record/Fsrs.h"
#include "record/ReviewQueue.h"
#include "record/WeakPairs.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {

constexpr int kLearners = 200;
constexpr int kDays = 30;
constexpr int64_t kDay = 86400;
constexpr int64_t kFirstSession = 1767636000;  // 2026-01-05 18:00 UTC, and the same hour each day
constexpr double kGoalRecall = 0.90;
const int kBudgets[] = {4, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 142};
constexpr int kBudgetCount = sizeof(kBudgets) / sizeof(kBudgets[0]);

// A small generator of our own, so that the figures repeat on every standard library.
class Draws {
 public:
  explicit Draws(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

enum Strategy { kReviewDue, kPractise, kWholeSet, kStrategies };
const char* const kNames[kStrategies] = {"(a) Review Due", "(b) Practise These", "(c) whole TileSet"};

// One learner playing one way: the learner's true memory of each pair beside the scheduler's view.
class Learner {
 public:
  Learner(const FsrsWeights& trueWeights, double retention, const std::vector<PairKey>& keys, uint64_t seed)
      : scheduler_(retention), truth_(trueWeights), draws_(seed), keys_(keys), scheduled_(keys.size()), memory_(keys.size()),
        confused_(keys.size()) {}

  // Plays `days` sessions of `budget` matched pairs each, then gives the mean true recall a day after
  // the last session.
  double Play(Strategy strategy, int budget, int days) {
    for (int day = 0; day < days; ++day) {
      now_ = kFirstSession + day * kDay;
      newToday_ = 0;
      int left = budget;
      if (strategy != kPractise || playedWhole_) game_.clear();
      while (left > 0) {
        if (game_.empty() && !NextGame(strategy)) break;
        Review(game_.front());
        game_.erase(game_.begin());
        --left;
        ++matched_;
      }
    }
    const int64_t end = kFirstSession + days * kDay;
    double sum = 0;
    for (const ReviewState& m : memory_) sum += truth_.Retrievability(m, end);
    return sum / static_cast<double>(memory_.size());
  }

 private:
  std::vector<PairReview> Reviews() const {
    std::vector<PairReview> pairs(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i) pairs[i] = {keys_[i], scheduled_[i]};
    return pairs;
  }

  size_t IndexOf(const PairKey& key) const {
    return static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
  }

  void WholeSet() {
    const size_t first = game_.size();
    for (size_t i = 0; i < keys_.size(); ++i) game_.push_back(i);
    for (size_t i = game_.size() - 1; i > first; --i)
      std::swap(game_[i], game_[first + static_cast<size_t>(draws_.Below(static_cast<int>(i - first + 1)))]);
  }

  // Deals the next Game into game_; false when the way of playing has nothing to deal today.
  bool NextGame(Strategy strategy) {
    const std::vector<PairReview> pairs = Reviews();
    switch (strategy) {
      case kReviewDue: {
        ReviewDealLimits limits;
        limits.newToday = newToday_;
        std::vector<PairKey> deal = ReviewDuePairs(pairs, now_, limits);
        if (deal.empty()) deal = MoreNewPairs(pairs, kPairsPerScreen);
        for (const PairKey& key : deal) game_.push_back(IndexOf(key));
        break;
      }
      case kPractise: {
        if (startedWhole_) playedWhole_ = true;  // the Game before this one came to its end
        const std::vector<WeakReview> weak = WeakReviews(pairs, scheduler_, now_);
        if (!startedWhole_ || weak.size() < kMinPracticePairs) {
          WholeSet();
          startedWhole_ = true;
          break;
        }
        // The weakest pairs, then the pair each was most often confused with.
        std::vector<bool> dealt(keys_.size(), false);
        for (size_t i = 0; i < weak.size() && i < kMaxPracticePairs; ++i) {
          const size_t p = IndexOf(weak[i].pair);
          if (!dealt[p]) game_.push_back(p);
          dealt[p] = true;
        }
        const std::vector<size_t> weakest = game_;
        for (size_t p : weakest) {
          int most = -1, count = 0;
          for (const auto& [other, times] : confused_[p])
            if (times > count) most = other, count = times;
          if (most >= 0 && !dealt[static_cast<size_t>(most)]) {
            game_.push_back(static_cast<size_t>(most));
            dealt[static_cast<size_t>(most)] = true;
          }
        }
        break;
      }
      case kWholeSet:
        WholeSet();
        break;
      case kStrategies:
        break;
    }
    return !game_.empty();
  }

  // One matched pair: the outcome drawn from the learner's true recall now, graded as the game grades
  // it, and both memories moved by that grade.
  void Review(size_t p) {
    const bool recalled = draws_.Uniform() < truth_.Retrievability(memory_[p], now_);
    const Grade grade = recalled ? Grade::Good : Grade::Again;
    if (scheduled_[p].IsNew()) ++newToday_;
    if (!recalled) {
      int other = draws_.Below(static_cast<int>(keys_.size()) - 1);
      if (other >= static_cast<int>(p)) ++other;
      ++confused_[p][other];
    }
    scheduled_[p] = scheduler_.Review(scheduled_[p], grade, now_);
    memory_[p] = truth_.Review(memory_[p], grade, now_);
  }

  const Fsrs scheduler_;
  const Fsrs truth_;
  Draws draws_;
  const std::vector<PairKey>& keys_;
  std::vector<ReviewState> scheduled_;
  std::vector<ReviewState> memory_;
  std::vector<std::map<int, int>> confused_;
  std::vector<size_t> game_;
  int64_t now_ = 0;
  int32_t newToday_ = 0;
  bool startedWhole_ = false;  // (b) has dealt its first full Game
  bool playedWhole_ = false;   // and played it to its end
  int64_t matched_ = 0;

 public:
  int64_t Matched() const { return matched_; }
};

std::string DefaultTileSetPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x");
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../play/Hiragana.til";
}

// The budget at which the recall first reaches the goal, between the budgets tried; 0 when never.
double BudgetToReach(const std::array<double, kBudgetCount>& recall) {
  for (int i = 0; i < kBudgetCount; ++i) {
    if (recall[i] < kGoalRecall) continue;
    if (i == 0) return kBudgets[0];
    const double t = (kGoalRecall - recall[i - 1]) / (recall[i] - recall[i - 1]);
    return kBudgets[i - 1] + t * (kBudgets[i] - kBudgets[i - 1]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Options for the benchmark programs (bench/run hands every one the same) are no TileSet.
  std::string path = DefaultTileSetPath();
  double retention = Fsrs::kDefaultRetention;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--retention=", 0) == 0)
      retention = std::atof(arg.c_str() + 12);
    else if (arg[0] != '-')
      path = arg;
  }
  TileSet tileSet;
  if (LoadTileSetFile(path, &tileSet) != 0) {
    std::fprintf(stderr, "bench_ReviewSimulation: cannot read the TileSet %s\n", path.c_str());
    return 1;
  }
  std::vector<PairKey> keys;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g)
    for (int32_t r = 0; r < tileSet.GroupAt(g)->RowCount(); ++r) keys.push_back(PairKey{g, r});

  // Every learner's true weights, drawn once, the same for every way and budget.
  Draws draws(20261226);
  std::vector<FsrsWeights> learners(kLearners);
  for (FsrsWeights& w : learners) {
    w = Fsrs::DefaultWeights();
    for (double& x : w) x *= 0.75 + 0.5 * draws.Uniform();
  }

  std::printf("%d learners, %zu pairs (%s), %d days, one session a day, retention %.2f\n", kLearners,
              keys.size(), path.c_str(), kDays, retention);
  std::printf("mean true recall on day %d by the budget of matched pairs a day (in brackets: the pairs\n"
              "matched a day on average):\n", kDays);
  std::printf("  %6s  %22s %22s %22s\n", "budget", kNames[0], kNames[1], kNames[2]);
  std::array<std::array<double, kBudgetCount>, kStrategies> recall{};
  std::array<std::array<double, kBudgetCount>, kStrategies> matchedPerDay{};
  for (int b = 0; b < kBudgetCount; ++b) {
    for (int s = 0; s < kStrategies; ++s) {
      double sum = 0;
      int64_t matched = 0;
      for (int l = 0; l < kLearners; ++l) {
        // The same outcome draws for each way of playing, learner by learner.
        Learner learner(learners[static_cast<size_t>(l)], retention, keys, 1000003ull * static_cast<uint64_t>(l + 1));
        sum += learner.Play(static_cast<Strategy>(s), kBudgets[b], kDays);
        matched += learner.Matched();
      }
      recall[static_cast<size_t>(s)][static_cast<size_t>(b)] = sum / kLearners;
      matchedPerDay[static_cast<size_t>(s)][static_cast<size_t>(b)] = static_cast<double>(matched) / kLearners / kDays;
    }
    std::printf("  %6d ", kBudgets[b]);
    for (int s = 0; s < kStrategies; ++s)
      std::printf(" %13.3f (%5.1f)", recall[static_cast<size_t>(s)][static_cast<size_t>(b)],
                  matchedPerDay[static_cast<size_t>(s)][static_cast<size_t>(b)]);
    std::printf("\n");
  }

  std::array<double, kStrategies> needed{};
  for (int s = 0; s < kStrategies; ++s) {
    needed[static_cast<size_t>(s)] = BudgetToReach(recall[static_cast<size_t>(s)]);
    if (needed[static_cast<size_t>(s)] > 0)
      std::printf("%s reaches %.2f on day %d at %.1f matched pairs a day\n", kNames[s], kGoalRecall, kDays,
                  needed[static_cast<size_t>(s)]);
    else
      std::printf("%s stays below %.2f on day %d up to %d matched pairs a day\n", kNames[s], kGoalRecall, kDays,
                  kBudgets[kBudgetCount - 1]);
  }

  const double a = needed[kReviewDue], c = needed[kWholeSet];
  const bool halfOk = a > 0 && (c == 0 || a <= 0.5 * c);
  if (c > 0)
    std::printf("  review simulation: Review Due needs %.1f matched pairs a day for %.2f, the whole TileSet %.1f: "
                "%.2fx (goal <= 0.5x) %s\n",
                a, kGoalRecall, c, a / c, halfOk ? "ok" : "MISSED");
  else
    std::printf("  review simulation: Review Due needs %.1f matched pairs a day for %.2f, the whole TileSet more "
                "than %d (goal <= 0.5x) %s\n",
                a, kGoalRecall, kBudgets[kBudgetCount - 1], halfOk ? "ok" : "MISSED");
  // Review Due matches fewer pairs than its budget once nothing is left to deal; Practise These, which
  // always matches its budget, at the same number of pairs matched (read between the budgets tried).
  std::printf("at equal pairs matched: Review Due against Practise These\n");
  for (int b = 0; b < kBudgetCount; ++b) {
    const double spent = matchedPerDay[kReviewDue][static_cast<size_t>(b)];
    int i = 1;
    while (i < kBudgetCount - 1 && kBudgets[i] < spent) ++i;
    const double t = (spent - kBudgets[i - 1]) / (kBudgets[i] - kBudgets[i - 1]);
    const double practise = recall[kPractise][static_cast<size_t>(i - 1)] +
                            t * (recall[kPractise][static_cast<size_t>(i)] - recall[kPractise][static_cast<size_t>(i - 1)]);
    std::printf("  %5.1f pairs a day: %.3f against %.3f\n", spent, recall[kReviewDue][static_cast<size_t>(b)], practise);
  }
  int beats = 0;
  double closest = 1;
  for (int b = 0; b < kBudgetCount; ++b) {
    const double margin = recall[kReviewDue][static_cast<size_t>(b)] - recall[kPractise][static_cast<size_t>(b)];
    if (margin > 0) ++beats;
    closest = std::min(closest, margin);
  }
  std::printf("  review simulation: Review Due above Practise These at %d of %d budgets, by at least %.3f "
              "(goal: every budget) %s\n",
              beats, kBudgetCount, closest, beats == kBudgetCount ? "ok" : "MISSED");
  return 0;
}
