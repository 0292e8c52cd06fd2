// Feeds arbitrary bytes to the older learning record's reader (the import's), checks that what it made
// of them, written as the older program wrote it, reads back into the same text, then counts and
// grades into it as play did and checks the round trip again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "record/Fsrs.h"
#include "record/LearningRecord.h"
#include "record/RecordJson.h"
#include "../tests/support/OldRecordText.h"

namespace {
void CheckRoundTrip(const LearningRecord& record) {
  const std::string first = OldRecordText(record);
  LearningRecord again;
  if (!ReadLearningRecord(first, &again)) std::abort();
  if (again.players.size() != record.players.size()) std::abort();
  if (OldRecordText(again) != first) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LearningRecord record;
  ReadLearningRecord(std::string(reinterpret_cast<const char*>(data), size), &record);
  CheckRoundTrip(record);

  // A Screen, a mistake and a hint on the first pairs of the first players, and a new player.
  for (size_t p = 0; p < record.players.size() && p < 4; ++p) {
    PlayerRecord& player = record.players[p];
    PairCounts& counts = player.For(player.pairs.empty() ? PairKey{0, 0} : player.pairs.front().pair);
    CountOne(&counts.shown);
    CountOne(&counts.missed);
    counts.AddConfusion(PairKey{1, 2});
    Confusion most;
    if (!counts.MostConfused(&most) || most.count <= 0) std::abort();
    // A review of it, forgotten, and of another pair, recalled, as a Game grades them.
    const Fsrs fsrs;
    const int64_t at = std::max<int64_t>(1798254000, counts.schedule.lastReview);
    counts.schedule = fsrs.Review(counts.schedule, Grade::Again, at);
    if (!Fsrs::IsPlausible(counts.schedule, at)) std::abort();
    CountOne(&player.For(PairKey{3, 0}).hinted);  // may move the pairs: `counts` is not used after
    ReviewState& other = player.For(PairKey{3, 0}).schedule;
    other = fsrs.Review(other, Grade::Good, std::max<int64_t>(at, other.lastReview));
  }
  record.FindOrAdd("Fuzz");
  CheckRoundTrip(record);
  return 0;
}
