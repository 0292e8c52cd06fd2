/*
 * Joins the player's counts with the TileSet to list weak pairs, rank pairs by how often they gave
 * trouble, and choose pairs for practice. Rows are copied out of the record, so trimming and
 * sorting them leaves it untouched. PracticePairs takes rows like those WeakPairs returns and
 * relies on their order.
 */
#include "record/WeakPairs.h"

#include <algorithm>

#include "record/ReviewQueue.h"
#include "record/ReviewRules.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
// Widened before adding, so the sum of two 32-bit counts cannot overflow.
int64_t Trouble(const PairCounts& counts) { return static_cast<int64_t>(counts.missed) + counts.hinted; }

bool InTileSet(const PairKey& pair, const TileSet& tileSet) {
  // The group is checked before its row, so a group number past the end is never looked up.
  const MatchGroup* group = pair.group < tileSet.GroupCount() ? tileSet.GroupAt(pair.group) : nullptr;
  return group != nullptr && pair.row < group->RowCount();
}

// The window shows a confusion as the other pair's faces: one the TileSet lacks has none to show, and
// a pair mixed up with itself (a record written by hand, or by a TileSet whose rows moved) says nothing.
void KeepShowableConfusions(PairCounts* counts, const TileSet& tileSet) {
  std::vector<Confusion>& confusions = counts->confusedWith;
  confusions.erase(std::remove_if(confusions.begin(), confusions.end(),
                                  [&](const Confusion& confusion) {
                                    return confusion.pair == counts->pair ||
                                           !InTileSet(confusion.pair, tileSet);
                                  }),
                   confusions.end());
}
}  // namespace

std::vector<PairCounts> WeakPairs(const PlayerRecord& player, const TileSet& tileSet, const ReviewPolicy& policy,
                                  int64_t now) {
  std::vector<PairReview> pairs;
  for (const PairCounts& counts : player.pairs)
    if (InTileSet(counts.pair, tileSet)) pairs.push_back(PairReview{counts.pair, counts.schedule});
  std::vector<PairCounts> rows;
  for (const WeakReview& weak : WeakCards(pairs, now, policy)) {
    // Find has a row to return here, because `pairs` was filled from this same player's pairs.
    rows.push_back(*player.Find(weak.pair));
    KeepShowableConfusions(&rows.back(), tileSet);
  }
  return rows;
}

std::vector<PairCounts> MostMissedPairs(const PlayerRecord& player, const TileSet& tileSet) {
  std::vector<PairCounts> shown;
  // Without the shown test, a row with shown and trouble both 0 would tie with every other row in
  // the cross products below and spoil the order.
  for (const PairCounts& counts : player.pairs)
    if (counts.shown > 0 && InTileSet(counts.pair, tileSet)) shown.push_back(counts);
  std::stable_sort(shown.begin(), shown.end(), [](const PairCounts& a, const PairCounts& b) {
    // a / a.shown against b / b.shown without division; the products fit 64 bits.
    const int64_t left = Trouble(a) * b.shown;
    // For 3 troubles in 10 showings against 1 in 2, the products are 3 * 2 = 6 and 1 * 10 = 10, so
    // the second comes first. 4 in 8 and 1 in 2 tie at 8, and the larger trouble count decides.
    const int64_t right = Trouble(b) * a.shown;
    if (left != right) return left > right;
    if (Trouble(a) != Trouble(b)) return Trouble(a) > Trouble(b);
    return a.pair < b.pair;
  });
  return shown;
}

std::vector<PairKey> PracticePairs(const std::vector<PairCounts>& weakPairs) {
  std::vector<PairKey> pairs;
  // Keeps the first place a pair gets: one added as a confusion is not added again when its own
  // weak row comes up. Once the limit is reached, the remaining pairs are dropped.
  auto add = [&pairs](const PairKey& pair) {
    if (pairs.size() < kMaxPracticePairs && std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
      pairs.push_back(pair);
  };
  for (const PairCounts& counts : weakPairs) {
    add(counts.pair);
    std::vector<Confusion> confusions = counts.confusedWith;
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    for (const Confusion& confusion : confusions)
      if (confusion.count > 0) add(confusion.pair);
  }
  return pairs;
}
