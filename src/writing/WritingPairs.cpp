/*
 * Picks the pairs that have a face with strokes to write, and lays out the turns of a sitting.
 * WritablePairs runs FindWritingPair over each row of each group, while TraceThenRecall works on
 * keys alone and looks up no faces.
 */
#include "writing/WritingPairs.h"

#include <algorithm>

#include "faces/Stroke_TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// The type code is checked before the static_cast, which checks nothing itself. One non-empty
// stroke is enough; a null stroke ends the search.
const Stroke_TileTopper* AsStrokeFace(const TileTopper* face) {
  if (face == nullptr || face->TypeCode() != kTypeCodeStroke) return nullptr;
  const auto* strokes = static_cast<const Stroke_TileTopper*>(face);
  for (int32_t i = 0; i < strokes->Strokes().Count(); ++i) {
    const Stroke* stroke = strokes->Strokes().At(i);
    if (stroke == nullptr) break;
    if (!stroke->IsEmpty()) return strokes;
  }
  return nullptr;
}

}  // namespace

bool FindWritingPair(const TileSet& tileSet, const PairKey& pair, WritingPair* out) {
  const MatchGroup* group = tileSet.GroupAt(pair.group);
  if (group == nullptr || group->SideCount() < 2 || pair.row < 0 || pair.row >= group->RowCount())
    return false;
  TileTopper* first = group->FaceOfRow(pair.row, 0);
  TileTopper* second = group->FaceOfRow(pair.row, 1);
  WritingPair found;
  found.pair = pair;
  if ((found.face = AsStrokeFace(first)) != nullptr) {
    found.prompt = second;
  } else if ((found.face = AsStrokeFace(second)) != nullptr) {
    found.prompt = first;
  } else {
    return false;
  }
  // out is written only on success and may be null when just the answer is wanted. The prompt can
  // be null, as only the written face is checked.
  if (out != nullptr) *out = found;
  return true;
}

std::vector<PairKey> WritablePairs(const TileSet& tileSet) {
  std::vector<PairKey> pairs;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row)
      if (FindWritingPair(tileSet, PairKey{g, row}, nullptr)) pairs.push_back(PairKey{g, row});
  }
  return pairs;
}

std::vector<WritingTurn> TraceThenRecall(const std::vector<PairKey>& order,
                                         const std::vector<PairKey>& fresh) {
  std::vector<WritingTurn> turns;
  bool owed = false;  // a traced pair waits for its recall
  PairKey waiting;
  for (const PairKey& pair : order) {
    const bool isFresh = std::find(fresh.begin(), fresh.end(), pair) != fresh.end();
    if (isFresh)
      turns.push_back(WritingTurn{pair, true});
    else
      turns.push_back(WritingTurn{pair, false});
    // The waiting recall goes out before this pair can take its place, so one slot is enough. With
    // A and B both fresh the turns are trace A, trace B, recall A, recall B.
    if (owed) {
      turns.push_back(WritingTurn{waiting, false});
      owed = false;
    }
    if (isFresh) {
      waiting = pair;
      owed = true;
    }
  }
  // A fresh pair at the end of the order has no turn after it, so its recall directly follows its
  // tracing.
  if (owed) turns.push_back(WritingTurn{waiting, false});
  return turns;
}
