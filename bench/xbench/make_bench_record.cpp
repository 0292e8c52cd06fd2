// Writes the learning record the end-to-end benchmark plays with: one player (the nameless one the
// Game Start dialog begins with) who has reviewed every pair of the TileSet once or more, a third of
// them due now, a sixth missed once and confused with the pair before it (so that Your Weak Symbols
// has rows), with 30 days of reviews for the plot.
//   make_bench_record TILESET.til
// The record goes where the game reads it (TESSORA_RECORD, else the user's data folder), imported as
// an older record of the player's is.

#include <cstdio>
#include <string>

#include "record/LearningRecord.h"
#include "record/RecordClock.h"
#include "record/CardOf.h"
#include "record/RecordImport.h"
#include "record/RecordStore.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_record TILESET.til\n");
    return 2;
  }
  TileSet tileSet;
  if (LoadTileSetFile(argv[1], &tileSet) != 0) {
    std::fprintf(stderr, "make_bench_record: cannot read %s\n", argv[1]);
    return 1;
  }
  constexpr int64_t kDay = 86400;
  const int64_t now = ReadClock(RecordClock());
  PlayerRecord player;
  size_t n = 0;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g)
    for (int32_t row = 0; row < tileSet.GroupAt(g)->RowCount(); ++row, ++n) {
      PairCounts& counts = player.For(PairKey{g, row});
      counts.shown = 3;
      counts.matched = 3;
      if (n % 6 == 5 && n > 0) {
        counts.missed = 1;
        counts.AddConfusion(PairKey{g > 0 ? g - 1 : g, row});
      }
      ReviewState& s = counts.schedule;
      s.reps = 2;
      s.difficulty = 5;
      s.stability = 2.0 + static_cast<double>(n % 40);
      s.lastReview = now - static_cast<int64_t>(1 + n % 29) * kDay;
      s.due = n % 3 == 0 ? now - kDay : now + static_cast<int64_t>(1 + n % 20) * kDay;
      s.lastForgotten = counts.missed > 0;
    }
  for (int32_t d = 29; d >= 0; --d) {
    ReviewDay day;
    day.day = static_cast<int32_t>((now - d * kDay) / kDay);
    day.reviews = static_cast<int32_t>(n / 30);
    day.learned = static_cast<int32_t>(n * (30 - d) / 60);
    player.days.push_back(day);
  }
  LearningRecord record;
  record.players.push_back(player);
  RecordStore store;
  const std::string path = DefaultRecordPath();
  if (store.Open(path) != StoreStatus::Ok ||
      ImportLearningRecord(record, &tileSet, TileSetNameOf(argv[1]), &store) != StoreStatus::Ok) {
    std::fprintf(stderr, "make_bench_record: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: %zu pairs\n", path.c_str(), n);
  return 0;
}
