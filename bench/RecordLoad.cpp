// The learning record's database at the size of a kanji learner's: one player's 2,136 kanji cards with
// 200,000 reviews on disk (and 20,000, to see the growth). Opening the record and counting the due
// cards of the TileSet, writing one Game's reviews, and replaying every review.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "IterationTimes.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "record/CardOf.h"
#include "record/RecordKeeper.h"
#include "record/RecordStore.h"
#include "record/ReviewRules.h"
#include "record/TileSetReviews.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// Cards are numbered 0 to 2135 throughout, and card n is row n % 20 of group n / 20: card 2135 is
// row 15 of group 106.
constexpr int kCards = 2136;
constexpr int64_t kStartMs = 1798254000000;  // 2026-12-26T03:00:00Z

// A TileSet of 2,136 kanji rows in groups of 20, each a stroke face naming its symbol and a keyword.
TileSet& Kanji() {
  static std::unique_ptr<TileSet> tileSet = [] {
    auto t = std::make_unique<TileSet>();
    // Runs g from 0 to 106, which makes 107 groups, the last holding only 16 rows. A group size
    // other than 20 would also have to change in every PairKey below.
    for (int g = 0; g * 20 < kCards; ++g) {
      auto* group = new MatchGroup(2);
      for (int n = g * 20; n < kCards && n < g * 20 + 20; ++n) {
        auto* stroke = new Stroke_TileTopper();
        stroke->SetSymbolText("kanji" + std::to_string(n));
        auto* text = new Text_TileTopper();
        text->SetText(("keyword" + std::to_string(n)).c_str());
        // Both sides gain one face per pass, so the stroke and the keyword of card n share a row.
        group->AddFace(0, stroke);
        group->AddFace(1, text);
      }
      t->AppendGroup(group);
    }
    return t;
  }();
  return *tileSet;
}

// A record on disk that lasts as long as the object: the constructor fills it through a store of
// its own, and the benchmarks then open it by path.
struct BenchRecord {
  explicit BenchRecord(int reviews) {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
    char name[] = "/tmp/tessora-bench-record-XXXXXX";
    if (mkdtemp(name) != nullptr) folder = name;
    path = folder + "/record.sqlite3";
    RecordStore store;
    store.Open(path);
    std::vector<ReviewEntry> batch;
    // Reviews spread over two years, each card reviewed in turn, one in seven forgotten.
    for (int n = 0; n < reviews; ++n) {
      ReviewEntry review;
      const int card = n % kCards;
      CardOf(Kanji(), "Kanji", "Ann", PairKey{card / 20, card % 20}, Direction::Read, &review.card);
      // The step is a whole number of milliseconds: 315,360 for 200,000 reviews and 3,153,600 for
      // 20,000. Times therefore rise with n and stay inside the 730 days, and a card comes round
      // about every 7.8 or 78 days.
      review.timeMs = kStartMs + static_cast<int64_t>(n) * (730LL * 86400000 / reviews);
      // 2136 leaves 1 when divided by 7, so the forgotten reviews move from card to card; each
      // card forgets every seventh of its own reviews.
      review.grade = n % 7 == 0 ? 1 : 3;
      review.way = ReviewWay::ReviewDue;
      review.responseMs = 1200;
      review.tileSet = "Kanji";
      batch.push_back(review);
      if (batch.size() == 20000) {
        store.Append(std::move(batch));
        // A moved-from vector has unspecified contents, so it is cleared before being filled
        // again.
        batch.clear();
      }
    }
    // Writes what the last full batch left over, which is nothing for 20,000 or 200,000 reviews.
    store.Append(std::move(batch));
  }
  ~BenchRecord() {
    // SQLite may leave its write-ahead log and shared-memory files beside the database; rmdir
    // removes only an empty folder, so they go first.
    for (const char* end : {"", "-wal", "-shm"}) std::remove((path + end).c_str());
    rmdir(folder.c_str());
  }
  std::string folder, path;
};

BenchRecord& Large() {
  static BenchRecord record(200000);
  return record;
}
BenchRecord& Small() {
  static BenchRecord record(20000);
  return record;
}

// In seconds, one day past the 730 days of reviews. Being fixed, it keeps the due count
// independent of the day the benchmark runs.
int64_t Now() { return kStartMs / 1000 + 731 * 86400; }

void OpenAndCount(benchmark::State& state, const BenchRecord& record) {
  for (auto _ : state) {
    // The store is made inside the loop, so every iteration reads the record from its file again.
    RecordStore store;
    if (store.Open(record.path) != StoreStatus::Ok) state.SkipWithError("open failed");
    const int32_t due = DueCount(TileSetReviews(PlayerRecordOf(store, &Kanji(), "Kanji.til", "Ann", Direction::Read),
                                                Kanji()),
                                 Now(), ReviewPolicy());
    benchmark::DoNotOptimize(due);
  }
}
void BM_OpenRecordAndCountDue200k(benchmark::State& state) { OpenAndCount(state, Large()); }
void BM_OpenRecordAndCountDue20k(benchmark::State& state) { OpenAndCount(state, Small()); }
BENCHMARK(BM_OpenRecordAndCountDue200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRecordAndCountDue20k)->Unit(benchmark::kMillisecond);

// Counting the due cards again from the record in memory, as the menu does.
void BM_CountDueInMemory200k(benchmark::State& state) {
  // Opened once outside the loop, so only the lookup and the count are timed.
  RecordStore store;
  store.Open(Large().path);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        DueCount(TileSetReviews(PlayerRecordOf(store, &Kanji(), "Kanji.til", "Ann", Direction::Read), Kanji()), Now(),
                 ReviewPolicy()));
}
BENCHMARK(BM_CountDueInMemory200k)->Unit(benchmark::kMillisecond);

// The write at the end of a Game: 15 pairs' reviews and counts, one transaction, the journal synced.
void BM_WriteAGamesReviews(benchmark::State& state) {
  RecordStore store;
  // Each iteration adds 15 reviews to Large()'s file, so the benchmarks that read it at 200,000
  // reviews are registered earlier.
  store.Open(Large().path);
  int game = 0;
  for (auto _ : state) {
    std::vector<ReviewEntry> reviews;
    std::vector<TallyEntry> tallies;
    for (int p = 0; p < 15; ++p) {
      ReviewEntry review;
      // Successive games take the next 15 cards and wrap: game 142 takes cards 2130 to 2135, then
      // 0 to 8.
      const int card = (game * 15 + p) % kCards;
      CardOf(Kanji(), "Kanji", "Ann", PairKey{card / 20, card % 20}, Direction::Read, &review.card);
      // Games lie a minute apart and their reviews a second apart, all later than the
      // constructor's: game 2, pair 3 is 123 seconds after Now().
      review.timeMs = Now() * 1000 + game * 60000 + p * 1000;
      review.tileSet = "Kanji";
      reviews.push_back(review);
      TallyEntry tally;
      tally.card = review.card;
      tally.shown = 1;
      tally.matched = 1;
      tallies.push_back(tally);
    }
    if (store.Append(std::move(reviews), std::move(tallies)) != StoreStatus::Ok) state.SkipWithError("write failed");
    ++game;
  }
}
BENCHMARK(BM_WriteAGamesReviews)->Unit(benchmark::kMillisecond);

// What the journal's sync alone costs on this disk: a page written beside the record and synced.
void BM_SyncOfAPage(benchmark::State& state) {
  const std::string path = Large().folder + "/sync-probe";
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  char page[4096] = {0};
  for (auto _ : state) {
    // Offset 0 each time rewrites the same page, so the file stays at 4096 bytes.
    if (pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page) || fsync(fd) != 0)
      state.SkipWithError("sync failed");
  }
  close(fd);
  // The probe lies in the record's folder, which could not be removed at exit with it still there.
  std::remove(path.c_str());
}
BENCHMARK(BM_SyncOfAPage)->Unit(benchmark::kMillisecond);

// Replaying every card's reviews from the start, as a merge does.
void BM_Replay200k(benchmark::State& state) {
  RecordStore store;
  store.Open(Large().path);
  std::vector<std::vector<const ReviewEntry*>> cards;
  for (const auto& card : store.Cards()) {
    std::vector<const ReviewEntry*> reviews;
    // These point into the store's own list, so the store must outlive them and take no new
    // reviews meanwhile. Grouping them here keeps it out of the timing.
    for (size_t at : card.second.reviews) reviews.push_back(&store.Reviews()[at]);
    cards.push_back(std::move(reviews));
  }
  const ReviewPolicy policy;
  for (auto _ : state)
    for (const auto& reviews : cards) benchmark::DoNotOptimize(ReplayCard(reviews, policy));
}
BENCHMARK(BM_Replay200k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The records are made before any timing.
  Large();
  Small();
  IterationTimes figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  // Seconds gives 0 for a benchmark that did not run, for instance one filtered out, and the
  // checks below then drop its line.
  const double open200k = figures.Seconds("BM_OpenRecordAndCountDue200k");
  const double open20k = figures.Seconds("BM_OpenRecordAndCountDue20k");
  const double memory = figures.Seconds("BM_CountDueInMemory200k");
  const double write = figures.Seconds("BM_WriteAGamesReviews");
  const double sync = figures.Seconds("BM_SyncOfAPage");
  const double replay = figures.Seconds("BM_Replay200k");
  std::printf("\nLearning record of 2,136 kanji cards, 200,000 reviews:\n");
  if (open200k > 0)
    std::printf("  open and count the due cards %.1f ms (goal <= 16.7 ms, warm) %s\n", open200k * 1e3,
                open200k <= 0.0167 ? "ok" : "MISSED");
  if (memory > 0)
    std::printf("  count the due cards from the record in memory %.2f ms (goal <= 16.7 ms) %s\n", memory * 1e3,
                memory <= 0.0167 ? "ok" : "MISSED");
  // The disk's own sync time is added to the allowance: with a sync of 5 ms, a write may take 21.7
  // ms. Without a sync figure the allowance is 16.7 ms.
  if (write > 0 && sync >= 0)
    std::printf("  write a Game's reviews %.1f ms, a page's sync %.1f ms (goal <= 16.7 ms + the sync) %s\n",
                write * 1e3, sync * 1e3, write <= 0.0167 + sync ? "ok" : "MISSED");
  if (replay > 0)
    std::printf("  replay every review %.1f ms (goal <= 50 ms) %s\n", replay * 1e3, replay <= 0.050 ? "ok" : "MISSED");
  if (open200k > 0 && open20k > 0) {
    // Ten times the reviews should take ten times as long, hence the division by 10: 36 ms against
    // 3 ms gives 1.2.
    const double growth = open200k / open20k / 10;
    std::printf("  open per review at 200,000 against 20,000: %.2fx (goal <= 1.5x, linear is 1x) %s\n", growth,
                growth <= 1.5 ? "ok" : "MISSED");
  }
  // A missed goal shows only in the printed text; the exit status is still 0.
  return 0;
}
