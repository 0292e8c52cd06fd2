/*
 * Keeps a player's counts per pair in a sorted vector, so lookups go by binary search, and finds
 * the players themselves by a walk over names. For and FindOrAdd create what is missing, while
 * both forms of Find leave the record as it is. Counters stop at their limit instead of wrapping.
 */
#include "record/LearningRecord.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "base/PlayerNames.h"

void CountOne(int32_t* count) {
  if (*count < std::numeric_limits<int32_t>::max()) ++*count;
}

void CountMore(int32_t* count, int32_t n) {
  // Returning for n <= 0 also keeps the subtraction below from overflowing.
  if (n <= 0) return;
  *count = *count > std::numeric_limits<int32_t>::max() - n ? std::numeric_limits<int32_t>::max() : *count + n;
}

void PairCounts::AddConfusion(const PairKey& other) {
  for (Confusion& confusion : confusedWith) {
    if (confusion.pair == other) {
      CountOne(&confusion.count);
      return;
    }
  }
  confusedWith.push_back(Confusion{other, 1});
}

bool PairCounts::MostConfused(Confusion* out) const {
  const Confusion* best = nullptr;
  for (const Confusion& confusion : confusedWith)
    if (confusion.count > 0 && (best == nullptr || confusion.count > best->count)) best = &confusion;
  if (best == nullptr) return false;
  *out = *best;
  return true;
}

PairCounts& PlayerRecord::For(const PairKey& pair) {
  const size_t at = IndexOf(pair);
  if (at < pairs.size() && pairs[at].pair == pair) return pairs[at];
  PairCounts fresh;
  fresh.pair = pair;
  // Inserting at the lower bound keeps the order that IndexOf searches by. It can move other
  // entries, so references from earlier calls may dangle.
  return *pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at), fresh);
}

const PairCounts* PlayerRecord::Find(const PairKey& pair) const {
  const size_t at = IndexOf(pair);
  return at < pairs.size() && pairs[at].pair == pair ? &pairs[at] : nullptr;
}

void KeepRecentDays(std::vector<ReviewDay>* days) {
  if (days->empty()) return;
  // With a latest day of 100, first is 71, so days 71 to 100 stay.
  const int64_t first = days->back().day - kReviewDaysKept + 1;
  days->erase(days->begin(), std::find_if(days->begin(), days->end(),
                                          [first](const ReviewDay& d) { return d.day >= first; }));
}

size_t PlayerRecord::IndexOf(const PairKey& pair) const {
  auto at = std::lower_bound(pairs.begin(), pairs.end(), pair,
                             [](const PairCounts& counts, const PairKey& key) { return counts.pair < key; });
  return static_cast<size_t>(at - pairs.begin());
}

PlayerRecord* LearningRecord::Find(const std::string& name) {
  for (PlayerRecord& player : players)
    if (SamePlayerName(player.name, name)) return &player;
  return nullptr;
}

const PlayerRecord* LearningRecord::Find(const std::string& name) const {
  for (const PlayerRecord& player : players)
    if (SamePlayerName(player.name, name)) return &player;
  return nullptr;
}

PlayerRecord& LearningRecord::FindOrAdd(const std::string& name) {
  if (PlayerRecord* player = Find(name)) return *player;
  // Growing the list can move every record: take pointers into it again afterwards.
  players.push_back(PlayerRecord{name, {}});
  return players.back();
}
