// The review schedule proved on simulated learners whose memory the scheduler does not know. Two kinds
// of learner, 100 of each:
//   FSRS: the memory model itself, with each learner's weights the defaults each multiplied by a factor
//         drawn from 0.75 to 1.25;
//   exponential: recall 2^(-days / half-life), each pair's half-life set at its first sight and, at each
//         review, multiplied when recalled by a gain that grows with the time since the last review (the
//         spacing effect: a review just after the last one adds almost nothing) and cut when forgotten;
//         each learner's rates drawn from 0.75 to 1.25 of the typical ones.
// Each learner learns the 71 pairs of Hiragana, one session a day for 90 days, spending the whole daily
// budget of matched pairs (4 to 142). Play is Screens of 15 pairs. On a Screen the learner first matches
// every pair recalled, then guesses the partner of each pair forgotten among the partner tiles left.
// Grades as the game grades: Good for a first pick right with no wrong pick touching either tile, Again
// for any wrong pick touching it, and no grade for a forced last match (only its two tiles left). The
// Review Due Games (ways a and d) deal 2 or 3 decoy partners on each Screen, so their last matches are
// never forced; the other Games have none, and their last matches are by elimination. The learner's true
// memory moves by what was truly recalled; the scheduler sees only the grades, and only the first review
// of a card on a day schedules it. Four ways to play:
//   (a) Review Due: the due pairs (due that day), most overdue first, then new pairs within the day's 10;
//       then, keeping going, the pairs not yet reviewed that day by lowest recall, then new pairs beyond
//       the limit, then any pair by lowest recall;
//   (b) Practise These after one full Game: a Game of the whole TileSet (over days when the budget is
//       small), then Games of the weak pairs with the pair each was most confused with, and a Game of the
//       whole TileSet whenever fewer than two pairs are weak;
//   (c) the whole TileSet in the random order of the game's deal, a new Game each day;
//   (d) weakest first: the pairs of lowest predicted recall, new pairs (recall 0) first.
// The figures: each way's mean true recall on days 30 and 90 (over learners and pairs, a pair never seen
// counts 0) at each budget, the budget each needs for 0.90, the share of forgotten reviews graded Good
// (and what Review Due's would be with 4, 6 or 10 decoys),
// and, for Review Due at retentions 0.80 to 0.90, the matches per remembered pair at the budget that keeps
// day-90 recall at 0.90, from which the default retention is chosen; each beside its goal.
//   bench_ReviewSimulation [--retention=R] [TILESET]
// The scheduler asks for the retention R (the game's default unless given) in the comparison of the ways; the TileSet
// is the build's play/Hiragana.til unless named. Other options (bench/run hands every benchmark the
// same) are ignored.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "record/Fsrs.h"
#include "record/Replay.h"
#include "record/ReviewQueue.h"
#include "record/WeakPairs.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {

constexpr int kLearners = 100;
constexpr int kDays = 90;
constexpr int kEarlyDay = 30;
constexpr int64_t kDay = 86400;
constexpr int64_t kFirstSession = 1767636000;  // 2026-01-05 18:00 UTC, and the same hour each day
constexpr double kGoalRecall = 0.90;
constexpr int kNewPerDay = 10;
const int kBudgets[] = {4, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60, 71, 100, 142};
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
  double Between(double low, double high) { return low + (high - low) * Uniform(); }

 private:
  uint64_t state_;
};

enum Model { kFsrsModel, kExponentialModel, kModels };
const char* const kModelNames[kModels] = {"FSRS learners", "exponential learners"};
enum Strategy { kReviewDue, kPractise, kWholeSet, kWeakest, kStrategies };
const char* const kNames[kStrategies] = {"(a) Review Due", "(b) Practise These", "(c) whole TileSet",
                                         "(d) weakest first"};

// What a learner is: the true memory, either kind.
struct LearnerKind {
  Model model;
  FsrsWeights weights;        // FSRS learners
  double firstHalfLife = 0;   // exponential learners: days, at first sight
  double gain = 0;            // growth of the half-life at a recall, at full spacing
  double lapse = 0;           // share of the half-life kept at a lapse
};

// One pair's true memory.
struct Memory {
  ReviewState fsrs;
  double halfLife = 0;  // 0: never seen
  int64_t last = 0;
};

class Truth {
 public:
  explicit Truth(const LearnerKind& kind) : kind_(kind), fsrs_(kind.weights) {}
  double Recall(const Memory& m, int64_t now) const {
    if (kind_.model == kFsrsModel) return fsrs_.Retrievability(m.fsrs, now);
    if (m.halfLife <= 0) return 0;
    return std::exp2(-static_cast<double>(std::max<int64_t>(0, now - m.last)) / kDay / m.halfLife);
  }
  void Learn(Memory* m, bool recalled, int64_t now) const {
    if (kind_.model == kFsrsModel) {
      m->fsrs = fsrs_.Review(m->fsrs, recalled ? Grade::Good : Grade::Again, now);
      return;
    }
    if (m->halfLife <= 0) {
      m->halfLife = kind_.firstHalfLife;
    } else if (recalled) {
      // The spacing effect: the gain grows with how far recall had fallen.
      const double p = Recall(*m, now);
      m->halfLife *= 1 + kind_.gain * std::pow(1 - p, 0.7);
    } else {
      m->halfLife = std::max(kind_.firstHalfLife, m->halfLife * kind_.lapse);
    }
    m->halfLife = std::min(m->halfLife, 3650.0);
    m->last = now;
  }

 private:
  LearnerKind kind_;
  Fsrs fsrs_;
};

struct Outcome {
  double recallEarly = 0;  // mean true recall at day 30
  double recallLate = 0;   // and at day 90
  int64_t matched = 0;
  int64_t forgottenGraded = 0;  // forgotten pairs that got a grade
  int64_t forgottenGood = 0;    // of which Good
};

// One learner playing one way.
class Learner {
 public:
  // `decoys`: on each Review Due Screen; 0 for the game's 2 or 3.
  Learner(const LearnerKind& kind, double retention, int pairs, uint64_t seed, int decoys = 0)
      : decoys_(decoys), scheduler_(retention), truth_(kind), draws_(seed), scheduled_(pairs), memory_(pairs), confused_(pairs),
        reviewedOn_(pairs, -1) {}

  Outcome Play(Strategy strategy, int budget) {
    Outcome out;
    for (int day = 0; day < kDays; ++day) {
      today_ = day;
      now_ = kFirstSession + day * kDay;
      newToday_ = 0;
      int left = budget;
      if (strategy != kPractise || playedWhole_) game_.clear();
      while (left > 0) {
        std::vector<size_t> screen = NextScreen(strategy, std::min(left, static_cast<int>(kPairsPerScreen)));
        if (screen.empty()) break;
        const bool withDecoys = strategy == kReviewDue || strategy == kWeakest;
        PlayScreen(screen, !withDecoys ? 0 : decoys_ > 0 ? decoys_ : 2 + draws_.Below(2), &out);
        left -= static_cast<int>(screen.size());
        out.matched += static_cast<int64_t>(screen.size());
      }
      if (day + 1 == kEarlyDay) out.recallEarly = MeanRecall(kFirstSession + kEarlyDay * kDay);
    }
    out.recallLate = MeanRecall(kFirstSession + kDays * kDay);
    return out;
  }

 private:
  size_t Pairs() const { return memory_.size(); }

  double MeanRecall(int64_t at) const {
    double sum = 0;
    for (const Memory& m : memory_) sum += truth_.Recall(m, at);
    return sum / static_cast<double>(Pairs());
  }

  // Due on the learner's day (from 04:00 to 04:00; sessions are at 18:00): due at any moment of today or
  // before.
  bool DueToday(const ReviewState& s) const {
    return !s.IsNew() && s.due < kFirstSession - 14 * 3600 + (today_ + 1) * kDay;
  }

  // The next `count` pairs (fewer when the way has nothing more today), none twice on a Screen.
  std::vector<size_t> NextScreen(Strategy strategy, int count) {
    std::vector<size_t> screen;
    if (strategy == kReviewDue || strategy == kWeakest) {
      // Ranked afresh for each Screen: lower rank first.
      std::vector<std::pair<double, size_t>> ranked;
      for (size_t p = 0; p < Pairs(); ++p) {
        const ReviewState& s = scheduled_[p];
        const double r = scheduler_.Retrievability(s, now_);
        double rank;
        if (strategy == kWeakest) {
          rank = s.IsNew() ? -1 + static_cast<double>(p) * 1e-6 : r;
        } else if (s.IsNew()) {
          rank = (newToday_ < kNewPerDay ? 1 : 3) + static_cast<double>(p) * 1e-6;
        } else if (reviewedOn_[p] == today_) {
          rank = 4 + r;  // keeping going, after all else
        } else if (DueToday(s)) {
          rank = -1 + r;  // most overdue (lowest recall) first
        } else {
          rank = 2 + r;
        }
        ranked.push_back({rank, p});
      }
      std::sort(ranked.begin(), ranked.end());
      int fresh = 0;
      for (const auto& [rank, p] : ranked) {
        if (static_cast<int>(screen.size()) == count) break;
        if (strategy == kReviewDue && scheduled_[p].IsNew() && rank < 3) {
          // New pairs within the day's limit.
          if (newToday_ + fresh >= kNewPerDay) continue;
          ++fresh;
        }
        screen.push_back(p);
      }
      return screen;
    }
    if (game_.empty() && !NextGame(strategy)) return screen;
    while (!game_.empty() && static_cast<int>(screen.size()) < count) {
      screen.push_back(game_.front());
      game_.erase(game_.begin());
    }
    return screen;
  }

  void WholeSet() {
    const size_t first = game_.size();
    for (size_t i = 0; i < Pairs(); ++i) game_.push_back(i);
    for (size_t i = game_.size() - 1; i > first; --i)
      std::swap(game_[i], game_[first + static_cast<size_t>(draws_.Below(static_cast<int>(i - first + 1)))]);
  }

  bool NextGame(Strategy strategy) {
    if (strategy == kWholeSet) {
      WholeSet();
      return true;
    }
    // Practise These.
    if (startedWhole_) playedWhole_ = true;  // the Game before this one came to its end
    std::vector<std::pair<double, size_t>> weak;
    for (size_t p = 0; p < Pairs(); ++p) {
      const ReviewState& s = scheduled_[p];
      if (s.IsNew()) continue;
      const double r = scheduler_.Retrievability(s, now_);
      if (s.lastForgotten || r < scheduler_.RequestRetention()) weak.push_back({s.lastForgotten ? -1 + r : r, p});
    }
    std::sort(weak.begin(), weak.end());
    if (!startedWhole_ || weak.size() < kMinPracticePairs) {
      WholeSet();
      startedWhole_ = true;
      return true;
    }
    std::vector<bool> dealt(Pairs(), false);
    for (size_t i = 0; i < weak.size() && i < kMaxPracticePairs; ++i) {
      game_.push_back(weak[i].second);
      dealt[weak[i].second] = true;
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
    return true;
  }

  // One Screen: the recalled pairs matched first, then each forgotten one guessed among the partner tiles
  // left (its own, the other forgotten pairs', the decoys), graded as the game grades.
  void PlayScreen(const std::vector<size_t>& screen, int decoys, Outcome* out) {
    const size_t n = screen.size();
    std::vector<bool> recalled(n), touched(n, false), matched(n, false);
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i) recalled[i] = draws_.Uniform() < truth_.Recall(memory_[screen[i]], now_);
    for (size_t i = 0; i < n; ++i)
      if (recalled[i]) order.push_back(i);
    const size_t known = order.size();
    for (size_t i = 0; i < n; ++i)
      if (!recalled[i]) order.push_back(i);
    for (size_t i = known; i + 1 < order.size(); ++i)
      std::swap(order[i], order[i + static_cast<size_t>(draws_.Below(static_cast<int>(order.size() - i)))]);
    size_t left = n;
    for (size_t i : order) {
      if (!recalled[i]) {
        // Candidates: the partners of unmatched pairs (its own among them) and the decoys, each tried once.
        std::vector<int> candidates;
        for (size_t j = 0; j < n; ++j)
          if (!matched[j]) candidates.push_back(static_cast<int>(j));
        for (int d = 0; d < decoys; ++d) candidates.push_back(-1 - d);
        while (true) {
          const int k = draws_.Below(static_cast<int>(candidates.size()));
          const int pick = candidates[static_cast<size_t>(k)];
          if (pick == static_cast<int>(i)) break;
          touched[i] = true;
          if (pick >= 0) {
            touched[static_cast<size_t>(pick)] = true;
            ++confused_[screen[i]][static_cast<int>(screen[static_cast<size_t>(pick)])];
          }
          candidates.erase(candidates.begin() + k);
        }
      }
      const bool forced = left == 1 && decoys == 0;
      matched[i] = true;
      --left;
      const size_t p = screen[i];
      const bool graded = touched[i] || !forced;
      if (!recalled[i] && graded) {
        ++out->forgottenGraded;
        if (!touched[i]) ++out->forgottenGood;
      }
      truth_.Learn(&memory_[p], recalled[i], now_);
      if (!graded) continue;
      const Grade grade = touched[i] ? Grade::Again : Grade::Good;
      if (reviewedOn_[p] == today_) {
        // Only the day's first review schedules; a later one forgotten marks the pair weak.
        if (grade == Grade::Again) scheduled_[p].lastForgotten = true;
        continue;
      }
      if (scheduled_[p].IsNew()) ++newToday_;
      scheduled_[p] = scheduler_.Review(scheduled_[p], grade, now_);
      reviewedOn_[p] = today_;
    }
  }

  const int decoys_;
  const Fsrs scheduler_;
  const Truth truth_;
  Draws draws_;
  std::vector<ReviewState> scheduled_;
  std::vector<Memory> memory_;
  std::vector<std::map<int, int>> confused_;
  std::vector<int> reviewedOn_;  // the day of each pair's scheduling review, -1 before
  std::vector<size_t> game_;
  int today_ = 0;
  int64_t now_ = 0;
  int32_t newToday_ = 0;
  bool startedWhole_ = false;  // (b) has dealt its first full Game
  bool playedWhole_ = false;   // and played it to its end
};

std::string DefaultTileSetPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x");
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../play/Hiragana.til";
}

std::vector<LearnerKind> Learners(Model model) {
  Draws draws(model == kFsrsModel ? 20261226 : 20270103);
  std::vector<LearnerKind> out(kLearners);
  for (LearnerKind& k : out) {
    k.model = model;
    k.weights = Fsrs::DefaultWeights();
    for (double& x : k.weights) x *= draws.Between(0.75, 1.25);
    k.firstHalfLife = 0.6 * draws.Between(0.75, 1.25);
    k.gain = 4.0 * draws.Between(0.75, 1.25);
    k.lapse = 0.4 * draws.Between(0.75, 1.25);
  }
  return out;
}

// Every learner of a kind playing one way at one budget, summed over learners (on all processors).
Outcome PlayAll(const std::vector<LearnerKind>& learners, Strategy strategy, int budget, double retention, int pairs,
                int decoys = 0) {
  std::vector<Outcome> each(learners.size());
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (size_t l = t; l < learners.size(); l += threads) {
        // The same outcome draws for each way of playing, learner by learner.
        Learner learner(learners[l], retention, pairs, 1000003ull * (l + 1), decoys);
        each[l] = learner.Play(strategy, budget);
      }
    });
  for (std::thread& t : pool) t.join();
  Outcome sum;
  for (const Outcome& o : each) {
    sum.recallEarly += o.recallEarly / static_cast<double>(learners.size());
    sum.recallLate += o.recallLate / static_cast<double>(learners.size());
    sum.matched += o.matched;
    sum.forgottenGraded += o.forgottenGraded;
    sum.forgottenGood += o.forgottenGood;
  }
  return sum;
}

// The budget at which the recall first reaches the goal, read between the budgets tried; 0 when never.
double BudgetToReach(const std::array<double, kBudgetCount>& recall) {
  for (int i = 0; i < kBudgetCount; ++i) {
    if (recall[i] < kGoalRecall) continue;
    if (i == 0) return kBudgets[0];
    const double t = (kGoalRecall - recall[i - 1]) / (recall[i] - recall[i - 1]);
    return kBudgets[i - 1] + t * (kBudgets[i] - kBudgets[i - 1]);
  }
  return 0;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  std::string path = DefaultTileSetPath();
  double retention = ReviewPolicy().retention;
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
  int pairs = 0;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) pairs += tileSet.GroupAt(g)->RowCount();

  std::printf("%d learners of each kind, %d pairs (%s), %d days, one session a day, retention %.2f\n", kLearners,
              pairs, path.c_str(), kDays, retention);
  for (int model = 0; model < kModels; ++model) {
    const std::vector<LearnerKind> learners = Learners(static_cast<Model>(model));
    std::printf("\n%s: mean true recall on day %d / day %d by the budget of matched pairs a day\n",
                kModelNames[model], kEarlyDay, kDays);
    std::printf("  %6s", "budget");
    for (const char* name : kNames) std::printf("  %22s", name);
    std::printf("\n");
    std::array<std::array<double, kBudgetCount>, kStrategies> early{}, late{};
    std::array<int64_t, kStrategies> graded{}, good{};
    for (int b = 0; b < kBudgetCount; ++b) {
      std::printf("  %6d", kBudgets[b]);
      for (int s = 0; s < kStrategies; ++s) {
        const Outcome o = PlayAll(learners, static_cast<Strategy>(s), kBudgets[b], retention, pairs);
        early[s][b] = o.recallEarly;
        late[s][b] = o.recallLate;
        graded[s] += o.forgottenGraded;
        good[s] += o.forgottenGood;
        std::printf("  %10.3f / %9.3f", o.recallEarly, o.recallLate);
      }
      std::printf("\n");
    }
    for (int s = 0; s < kStrategies; ++s)
      std::printf("  %s: forgotten reviews graded Good %.1f %%\n", kNames[s],
                  100.0 * static_cast<double>(good[s]) / static_cast<double>(std::max<int64_t>(1, graded[s])));
    const double falseGood = static_cast<double>(good[kReviewDue]) / static_cast<double>(std::max<int64_t>(1, graded[kReviewDue]));
    std::printf("  review simulation, %s: Review Due grades %.1f %% of forgotten reviews Good (goal <= 5 %%) %s\n",
                kModelNames[model], 100 * falseGood, Verdict(falseGood <= 0.05));
    // What more decoys would do, at every budget.
    std::printf("  with more decoys on each Review Due Screen:");
    for (int decoys : {4, 6, 10}) {
      int64_t g = 0, bad = 0;
      for (int b = 0; b < kBudgetCount; ++b) {
        const Outcome o = PlayAll(learners, kReviewDue, kBudgets[b], retention, pairs, decoys);
        g += o.forgottenGraded, bad += o.forgottenGood;
      }
      std::printf(" %d: %.1f %%;", decoys, 100.0 * static_cast<double>(bad) / static_cast<double>(std::max<int64_t>(1, g)));
    }
    std::printf("\n");

    for (int horizon = 0; horizon < 2; ++horizon) {
      const auto& recall = horizon == 0 ? early : late;
      const int day = horizon == 0 ? kEarlyDay : kDays;
      const double a = BudgetToReach(recall[kReviewDue]), c = BudgetToReach(recall[kWholeSet]);
      const bool ok = a > 0 && (c == 0 || a <= 0.75 * c);
      if (c > 0)
        std::printf("  review simulation, %s, day %d: Review Due needs %.1f matched pairs a day for %.2f, the whole "
                    "TileSet %.1f: %.2fx (goal <= 0.75x) %s\n",
                    kModelNames[model], day, a, kGoalRecall, c, a / c, Verdict(ok));
      else
        std::printf("  review simulation, %s, day %d: Review Due needs %.1f matched pairs a day for %.2f, the whole "
                    "TileSet more than %d (goal <= 0.75x) %s\n",
                    kModelNames[model], day, a, kGoalRecall, kBudgets[kBudgetCount - 1], Verdict(ok));
      std::printf("  (Practise These %.1f, weakest first %.1f; 0: not reached)\n", BudgetToReach(recall[kPractise]),
                  BudgetToReach(recall[kWeakest]));
    }
    // Review Due above Practise These: under the exponential learners at every budget up to 71 a day (both
    // days); under the FSRS learners from 10 to 71 a day on day 30.
    for (int horizon = 0; horizon < 2; ++horizon) {
      if (model == kFsrsModel && horizon == 1) continue;
      const auto& recall = horizon == 0 ? early : late;
      int beats = 0, tried = 0;
      double closest = 1;
      for (int b = 0; b < kBudgetCount; ++b) {
        if (kBudgets[b] > 71 || (model == kFsrsModel && kBudgets[b] < 10)) continue;
        ++tried;
        const double margin = recall[kReviewDue][b] - recall[kPractise][b];
        if (margin > 0) ++beats;
        closest = std::min(closest, margin);
      }
      std::printf("  review simulation, %s, day %d: Review Due above Practise These at %d of %d budgets %s, by at "
                  "least %.3f (goal: every one) %s\n",
                  kModelNames[model], horizon == 0 ? kEarlyDay : kDays, beats, tried,
                  model == kExponentialModel ? "up to 71 a day" : "from 10 to 71 a day", closest, Verdict(beats == tried));
    }
  }

  // The default retention: Review Due at each retention, the budget that keeps day-90 recall at 0.90, and
  // the matches it costs per remembered pair, averaged over both kinds of learner.
  std::printf("\nReview Due by retention: matched pairs a day for day-%d recall %.2f, and matches per remembered pair\n",
              kDays, kGoalRecall);
  double bestCost = 0, bestRetention = 0;
  for (int percent = 80; percent <= 90; ++percent) {
    const double r = percent / 100.0;
    double cost = 0;
    bool reached = true;
    std::printf("  retention %.2f:", r);
    for (int model = 0; model < kModels; ++model) {
      const std::vector<LearnerKind> learners = Learners(static_cast<Model>(model));
      std::array<double, kBudgetCount> recall{};
      for (int b = 0; b < kBudgetCount; ++b)
        recall[b] = PlayAll(learners, kReviewDue, kBudgets[b], r, pairs).recallLate;
      const double budget = BudgetToReach(recall);
      reached = reached && budget > 0;
      const double perPair = budget * kDays / (kGoalRecall * pairs);
      cost += perPair / kModels;
      std::printf("  %s %.1f a day, %.1f matches per remembered pair;", kModelNames[model], budget, perPair);
    }
    std::printf("\n");
    if (reached && (bestRetention == 0 || cost < bestCost)) bestCost = cost, bestRetention = r;
  }
  std::printf("  review simulation: default retention %.2f, fewest matches per remembered pair (%.1f) keeping "
              "day-%d recall %.2f (goal: within 0.80 to 0.90) %s\n",
              bestRetention, bestCost, kDays, kGoalRecall, Verdict(bestRetention >= 0.80 && bestRetention <= 0.90));
  return 0;
}
