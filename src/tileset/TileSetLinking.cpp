// Which faces match which: each group's two sides, and across groups the faces with the same content
// as another group's first pair.

#include <string>
#include <unordered_map>

#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"

namespace {
// Links a and b both ways where a link is missing; a failed addition is ignored.
void LinkBothWays(TileTopper* a, TileTopper* b) {
  if (a->HasPartner(b) == 0) a->AddPartner(b);
  if (b->HasPartner(a) == 0) b->AddPartner(a);
}
// The pairs that link a group to the others: its first pair, or with byRow the pair of every row (a
// group without rows still has its missing first pair looked for).
int32_t LinkedRows(const MatchGroup& group, bool byRow) {
  return byRow && group.RowCount() > 1 ? group.RowCount() : 1;
}

int PairOfRow(const MatchGroup& group, int32_t row, bool byRow, TileTopper** a, TileTopper** b) {
  if (!byRow || row == 0) return group.FirstPair(a, b);
  *a = group.FaceOfRow(row, 0);
  *b = group.FaceOfRow(row, 1);
  return *a != nullptr && *b != nullptr ? 0 : 1;
}
}  // namespace

int TileSet::LinkPartners(bool crossGroups) {
  bool faceMissing = false;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    MatchGroup* group = groups_.At(g);
    if (group == nullptr) return kLinkNoGroupOrPair;
    int status = PairsByRow() ? group->LinkRows() : group->LinkSides();
    if (status != 0) return status;
    for (int32_t i = 0; i < group->FaceCount() && !faceMissing; ++i)
      faceMissing = group->FaceAt(i) == nullptr;
  }
  if (!crossGroups) return 0;
  return faceMissing ? LinkAcrossGroupsFaceByFace() : LinkAcrossGroupsByContent();
}

// Each group G, from the last to the first, links its first pair (A, B) with every face F of every
// group: F with B when F has A's content, F with A when it has B's. Only text faces share content:
// the same text. So every face of A's content class matches B and every face of B's matches A, which
// the faces record as the class each of A and B matches; the result is the same as linking face by
// face, in time linear in the faces.
int TileSet::LinkAcrossGroupsByContent() {
  std::unordered_map<std::string, const TileTopper*> classes;
  const TileTopper* noTextClass = nullptr;
  for (int32_t g = 0; g < groups_.Count(); ++g) {
    const MatchGroup* group = groups_.At(g);
    for (int32_t i = 0; i < group->FaceCount(); ++i) {
      TileTopper* face = group->FaceAt(i);
      if (face->TypeCode() != kTypeCodeText) continue;
      const char* text = static_cast<const Text_TileTopper*>(face)->Text();
      const TileTopper*& representative = text == nullptr ? noTextClass : classes[text];
      if (representative == nullptr) representative = face;
      face->SetContentClass(representative);
    }
  }
  for (int32_t g = groups_.Count() - 1; g >= 0; --g) {
    for (int32_t row = LinkedRows(*groups_.At(g), PairsByRow()) - 1; row >= 0; --row) {
      TileTopper* a = nullptr;
      TileTopper* b = nullptr;
      if (PairOfRow(*groups_.At(g), row, PairsByRow(), &a, &b) != 0) return kLinkNoGroupOrPair;
      if (b->ContentClass() != nullptr) a->MatchContentClass(b->ContentClass());
      if (a->ContentClass() != nullptr) b->MatchContentClass(a->ContentClass());
    }
  }
  return 0;
}

// The same walk face by face, for a TileSet with a missing face: the walk stops where it meets it.
int TileSet::LinkAcrossGroupsFaceByFace() {
  for (int32_t g = groups_.Count() - 1; g >= 0; --g) {
    for (int32_t row = LinkedRows(*groups_.At(g), PairsByRow()) - 1; row >= 0; --row) {
    TileTopper* a = nullptr;
    TileTopper* b = nullptr;
    if (PairOfRow(*groups_.At(g), row, PairsByRow(), &a, &b) != 0) return kLinkNoGroupOrPair;
    for (int32_t h = groups_.Count() - 1; h >= 0; --h) {
      const MatchGroup* other = groups_.At(h);
      if (other == nullptr) return kLinkCrossMissing;
      for (int32_t i = other->FaceCount() - 1; i >= 0; --i) {
        TileTopper* face = other->FaceAt(i);
        if (face == nullptr) return kLinkCrossMissing;
        if (face->SameContent(a) != 0) LinkBothWays(face, b);
        if (face->SameContent(b) != 0) LinkBothWays(face, a);
      }
    }
    }
  }
  return 0;
}
