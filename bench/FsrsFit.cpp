// Fitting the memory model to one player's reviews: the time to fit 100,000 reviews on one core (the fit
// runs on one thread), and the memory the fit takes beyond the reviews themselves at 25,000, 50,000 and
// 100,000 reviews, per review, which stays proportional when the figure per review does not grow. The
// reviews are a simulated learner's: the default weights, each scaled by 0.6 to 1.4, reviewed on the
// default schedule's due days, some days late.
//   bench_FsrsFit
// Options (bench/run hands every benchmark the same) are ignored.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "record/Fsrs.h"
#include "record/FsrsOptimizer.h"

namespace {

// Live heap bytes and their peak, counted by the allocation functions below.
size_t gLive = 0;
size_t gPeak = 0;

uint64_t gState = 12345;
double Uniform() {
  uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
}

// `reviews` reviews of a learner who meets 40 new cards a day.
std::vector<ModelSequence> Learner(int64_t reviews) {
  FsrsWeights w = Fsrs::DefaultWeights();
  for (double& x : w) x *= 0.6 + 0.8 * Uniform();
  const Fsrs truth(w), schedule;
  constexpr int64_t kDay = 86400, kStart = 1767614400;
  struct Card {
    ReviewState truth, schedule;
    int64_t due;
    ModelSequence log;
  };
  std::vector<Card> cards;
  int64_t count = 0;
  for (int64_t day = 0; count < reviews; ++day) {
    for (int i = 0; i < 40; ++i) cards.push_back({{}, {}, day, {}});
    const int64_t now = kStart + day * kDay;
    for (Card& c : cards) {
      if (c.due != day || count >= reviews) continue;
      Grade g;
      if (c.truth.IsNew()) {
        g = Uniform() < 0.3 ? Grade::Again : Grade::Good;
      } else {
        const double r = truth.Retrievability(c.truth, now);
        g = Uniform() < r ? (Uniform() < 0.1 ? Grade::Hard : Grade::Good) : Grade::Again;
      }
      const int32_t elapsed = c.log.empty() ? 0 : static_cast<int32_t>(day - c.log.back().day);
      c.log.push_back({elapsed, static_cast<int32_t>(g), day});
      c.truth = truth.Review(c.truth, g, now);
      c.schedule = schedule.Review(c.schedule, g, now);
      const int64_t interval = (c.schedule.due - now) / kDay;
      c.due = day + interval + static_cast<int64_t>(Uniform() * 0.4 * static_cast<double>(interval) + Uniform());
      ++count;
    }
  }
  std::vector<ModelSequence> out;
  for (Card& c : cards)
    if (!c.log.empty()) out.push_back(std::move(c.log));
  return out;
}

}  // namespace

void* operator new(size_t size) {
  void* p = std::malloc(size + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = size;
  gLive += size;
  if (gLive > gPeak) gPeak = gLive;
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* block = static_cast<char*>(p) - 16;
  gLive -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

int main() {
  std::printf("fitting the memory model to one player's reviews\n");
  double perReviewAtSmallest = 0;
  for (const int64_t reviews : {25000, 50000, 100000}) {
    const std::vector<ModelSequence> log = Learner(reviews);
    const size_t before = gLive;
    gPeak = gLive;
    const std::clock_t cpu = std::clock();
    const auto wall = std::chrono::steady_clock::now();
    const FitResult fit = FitWeights(log);
    const double cpuSeconds = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double perReview = static_cast<double>(gPeak - before) / static_cast<double>(fit.reviews);
    if (perReviewAtSmallest == 0) perReviewAtSmallest = perReview;
    std::printf("  %lld reviews (%zu cards): fit in %.2f s on one core (%.2f s wall), log loss %.4f (defaults %.4f)\n",
                static_cast<long long>(fit.reviews), log.size(), cpuSeconds, wallSeconds, fit.fitted.logLoss,
                fit.defaults.logLoss);
    std::printf("  %lld reviews: the fit's memory beyond the reviews %.1f bytes per review, %.2fx that at 25,000 "
                "(goal <= 1.25x, proportional is 1x) %s\n",
                static_cast<long long>(fit.reviews), perReview, perReview / perReviewAtSmallest,
                perReview / perReviewAtSmallest <= 1.25 ? "ok" : "MISSED");
    if (reviews == 100000)
      std::printf("  fit of 100,000 reviews: %.2f s on one core (goal <= 2 s) %s\n", cpuSeconds,
                  cpuSeconds <= 2 ? "ok" : "MISSED");
  }
  return 0;
}
