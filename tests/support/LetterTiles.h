#pragma once

// A small TileSet of text faces for whole-Game tests, and finding its Tiles on a Screen by their text.

#include <memory>
#include <string>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Text_TileTopper.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

// One group of one row for each letter (by default four: "a", "i", "u", "e"), the letter in black
// against its capital in red. Two letters, or two capitals, are alike; a letter and another group's
// capital are neither partners nor alike.
inline std::unique_ptr<TileSet> LetterTileSet(const std::string& letters = "aiue") {
  auto tileSet = std::make_unique<TileSet>();
  for (const char letter : letters) {
    auto* group = new MatchGroup(2);
    for (int side = 0; side < 2; ++side) {
      auto* face = new Text_TileTopper();
      face->SetText(std::string(1, side == 0 ? letter : static_cast<char>(letter - 'a' + 'A')).c_str());
      face->SetTextColor(side == 0 ? 0x000000 : 0x0000FF);
      group->AddFace(side, face);
    }
    tileSet->AppendGroup(group);
  }
  return tileSet;
}

// The live Tile of the Screen whose text face shows `text`, or null (also for no Screen).
inline Tile* LiveTileShowing(const Screen* screen, const std::string& text) {
  for (int32_t i = 0; screen != nullptr && i < screen->Tiles().Count(); ++i) {
    Tile* tile = screen->Tiles().At(i);
    auto* face = dynamic_cast<const Text_TileTopper*>(tile->Face());
    if (!tile->IsRemoved() && face != nullptr && face->Text() != nullptr && text == face->Text()) return tile;
  }
  return nullptr;
}
