#include "record/CardOf.h"

#include "base/PlayerNames.h"
#include "base/TilNames.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
// The face's own text: a stroke face's symbol text, a text face's text; empty for anything else.
std::string FaceText(const TileTopper* face) {
  if (const auto* stroke = dynamic_cast<const Stroke_TileTopper*>(face)) return stroke->SymbolText();
  if (const auto* text = dynamic_cast<const Text_TileTopper*>(face)) return text->Text() != nullptr ? text->Text() : "";
  return std::string();
}
}  // namespace

std::string TileSetNameOf(const std::string& tileSetFileName) {
  const size_t slash = tileSetFileName.rfind('/');
  return CutTilEnding(slash == std::string::npos ? tileSetFileName : tileSetFileName.substr(slash + 1));
}

bool CardOf(const TileSet& tileSet, const std::string& tileSetName, const std::string& playerName, const PairKey& pair,
            Direction direction, CardKey* out) {
  const MatchGroup* group = tileSet.GroupAt(pair.group);
  if (group == nullptr || pair.row < 0 || pair.row >= group->RowCount()) return false;
  // The symbol is the first stroke face of the row that names itself; the answer the first other face.
  int32_t symbolSide = -1;
  for (int32_t side = 0; side < group->SideCount() && symbolSide < 0; ++side) {
    const auto* stroke = dynamic_cast<const Stroke_TileTopper*>(group->FaceOfRow(pair.row, side));
    if (stroke != nullptr && !stroke->SymbolText().empty()) symbolSide = side;
  }
  std::string answer;
  for (int32_t side = 0; side < group->SideCount(); ++side) {
    if (side == symbolSide) continue;
    answer = FaceText(group->FaceOfRow(pair.row, side));
    if (!answer.empty() || symbolSide >= 0) break;
  }
  out->player = FoldedPlayerName(playerName);
  out->symbol = symbolSide >= 0
                    ? static_cast<const Stroke_TileTopper*>(group->FaceOfRow(pair.row, symbolSide))->SymbolText()
                    : tileSetName + ":" + std::to_string(pair.group) + ":" + std::to_string(pair.row);
  // A fallback identity names the pair whole: no answer, so that a record read without the TileSet names
  // the same card.
  out->answer = symbolSide >= 0 ? answer : std::string();
  out->direction = direction;
  return true;
}
