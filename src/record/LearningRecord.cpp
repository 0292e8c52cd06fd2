#include "record/LearningRecord.h"

#include <algorithm>
#include <limits>

#include "scores/PlayerScores.h"

void CountOne(int32_t* count) {
  if (*count < std::numeric_limits<int32_t>::max()) ++*count;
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
  auto at = std::lower_bound(pairs.begin(), pairs.end(), pair,
                             [](const PairCounts& counts, const PairKey& key) { return counts.pair < key; });
  if (at != pairs.end() && at->pair == pair) return *at;
  PairCounts fresh;
  fresh.pair = pair;
  return *pairs.insert(at, fresh);
}

const PairCounts* PlayerRecord::Find(const PairKey& pair) const {
  auto at = std::lower_bound(pairs.begin(), pairs.end(), pair,
                             [](const PairCounts& counts, const PairKey& key) { return counts.pair < key; });
  return at != pairs.end() && at->pair == pair ? &*at : nullptr;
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
  players.push_back(PlayerRecord{name, {}});
  return players.back();
}

void LearningRecord::Replace(const PlayerRecord& player) {
  if (PlayerRecord* old = Find(player.name)) {
    old->pairs = player.pairs;
    return;
  }
  players.push_back(player);
}
