/*
 * Turns a row of a TileSet's match group into a question to type: it picks the face to show and
 * the face whose text is asked for, and refuses rows that leave nothing to type. FindTypingPair
 * holds these rules, and both TypablePairs and TypingNeedsInputMethod go through it, so they agree
 * with it on what is typable.
 */
#include "typing/TypingPairs.h"

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// What a face says as text: a text face's text, a stroke face's symbol text.
std::string TextOf(const TileTopper* face) {
  if (face == nullptr) return "";
  if (face->TypeCode() == kTypeCodeText) {
    const char* text = static_cast<const Text_TileTopper*>(face)->Text();
    return text != nullptr ? text : "";
  }
  if (face->TypeCode() == kTypeCodeStroke) return static_cast<const Stroke_TileTopper*>(face)->SymbolText();
  return "";
}

}  // namespace

bool FindTypingPair(const TileSet& tileSet, const PairKey& pair, TypingPair* out) {
  const MatchGroup* group = tileSet.GroupAt(pair.group);
  if (group == nullptr || group->SideCount() < 2 || pair.row < 0 || pair.row >= group->RowCount()) return false;
  TileTopper* first = group->FaceOfRow(pair.row, 0);
  TileTopper* second = group->FaceOfRow(pair.row, 1);
  if (first == nullptr || second == nullptr) return false;
  TypingPair found;
  found.pair = pair;
  // The sides swap when only the second face has strokes, so text then stroke shows the stroke
  // face and asks for the text. Stroke then stroke keeps side 0 as the symbol.
  const bool secondOnlyStroke = first->TypeCode() != kTypeCodeStroke && second->TypeCode() == kTypeCodeStroke;
  found.symbol = secondOnlyStroke ? second : first;
  found.answerFace = secondOnlyStroke ? first : second;
  found.expected.symbol = TextOf(found.symbol);
  found.expected.answer = TextOf(found.answerFace);
  // A face that is neither text nor stroke gives "" from TextOf: as the answer it rules the row
  // out, as the symbol it does not.
  if (found.expected.answer.empty()) return false;
  if (found.answerFace->TypeCode() == kTypeCodeText)
    found.expected.further = static_cast<const Text_TileTopper*>(found.answerFace)->AcceptedAnswers();
  found.needsInputMethod = IsKanaText(found.expected.symbol) && IsKanaText(OneLine(found.expected.answer));
  if (out != nullptr) *out = found;
  return true;
}

std::vector<PairKey> TypablePairs(const TileSet& tileSet) {
  std::vector<PairKey> pairs;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    if (group == nullptr) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row)
      if (FindTypingPair(tileSet, PairKey{g, row}, nullptr)) pairs.push_back(PairKey{g, row});
  }
  return pairs;
}

bool TypingNeedsInputMethod(const TileSet& tileSet) {
  // Stays false when nothing is typable, so an empty TileSet does not count as needing an input
  // method.
  bool any = false;
  for (const PairKey& pair : TypablePairs(tileSet)) {
    TypingPair found;
    if (!FindTypingPair(tileSet, pair, &found) || !found.needsInputMethod) return false;
    any = true;
  }
  return any;
}
