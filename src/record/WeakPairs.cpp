/*
 * Picks and orders the pairs a player has trouble with, either by the schedule's predicted recall
 * or by the bare counts, and turns weak pairs into a practice deal. The lists hold copies of the
 * record's counts, so trimming them for display leaves the record whole. PracticePairs expects the
 * rows of WeakPairs, whose confusions have been reduced to pairs the TileSet has; it does not
 * check them itself.
 */
#include "record/WeakPairs.h"

#include <algorithm>

#include "record/ReviewQueue.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
// Widened before adding, so that two large 32-bit counts cannot overflow.
int64_t Trouble(const PairCounts& counts) { return static_cast<int64_t>(counts.missed) + counts.hinted; }

bool InTileSet(const PairKey& pair, const TileSet& tileSet) {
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

std::vector<PairCounts> WeakPairs(const PlayerRecord& player, const TileSet& tileSet, const Fsrs& fsrs,
                                  int64_t now) {
  struct Weak {
    // Points into player.pairs, which stays unchanged here, so only pairs that pass are copied,
    // after the sort.
    const PairCounts* counts;
    double recall;
  };
  std::vector<Weak> weak;
  for (const PairCounts& counts : player.pairs) {
    if (!InTileSet(counts.pair, tileSet) || !fsrs.IsWeak(counts.schedule, now)) continue;
    // Low recall alone is not enough: a pair with no miss and no hint waits until it is due, while
    // one miss or hint lets it in earlier.
    if (counts.missed == 0 && counts.hinted == 0 && !IsDue(counts.schedule, now)) continue;
    weak.push_back(Weak{&counts, fsrs.Retrievability(counts.schedule, now)});
  }
  // The record keeps its pairs in TileSet order, which equal recalls keep.
  std::stable_sort(weak.begin(), weak.end(),
                   [](const Weak& a, const Weak& b) { return a.recall < b.recall; });
  std::vector<PairCounts> rows;
  rows.reserve(weak.size());
  for (const Weak& w : weak) {
    rows.push_back(*w.counts);
    KeepShowableConfusions(&rows.back(), tileSet);
  }
  return rows;
}

std::vector<PairCounts> MostMissedPairs(const PlayerRecord& player, const TileSet& tileSet) {
  std::vector<PairCounts> shown;
  // A pair never shown has no ratio, and with 0 in both products it would tie with every other
  // pair and upset the sort.
  for (const PairCounts& counts : player.pairs)
    if (counts.shown > 0 && InTileSet(counts.pair, tileSet)) shown.push_back(counts);
  std::stable_sort(shown.begin(), shown.end(), [](const PairCounts& a, const PairCounts& b) {
    // a / a.shown against b / b.shown without division; the products fit 64 bits.
    const int64_t left = Trouble(a) * b.shown;
    // For 3 troubles in 4 showings against 5 in 10 this compares 3 * 10 = 30 with 5 * 4 = 20, so
    // the first pair ranks as worse.
    const int64_t right = Trouble(b) * a.shown;
    if (left != right) return left > right;
    // At equal ratios the larger count goes first: 2 of 4 comes before 1 of 2.
    if (Trouble(a) != Trouble(b)) return Trouble(a) > Trouble(b);
    return a.pair < b.pair;
  });
  return shown;
}

std::vector<PairKey> PracticePairs(const std::vector<PairCounts>& weakPairs) {
  std::vector<PairKey> pairs;
  auto add = [&pairs](const PairKey& pair) {
    // Once the deal is full, further calls do nothing, so the loops below need no check of their
    // own.
    if (pairs.size() < kMaxPracticePairs && std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
      pairs.push_back(pair);
  };
  for (const PairCounts& counts : weakPairs) {
    add(counts.pair);
    // Sorted in a copy, as the caller's rows are const. If A was confused with B three times and
    // with C once, and B is the next weak pair, the deal is A, B, C: B is not added again.
    std::vector<Confusion> confusions = counts.confusedWith;
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    for (const Confusion& confusion : confusions)
      if (confusion.count > 0) add(confusion.pair);
  }
  return pairs;
}
