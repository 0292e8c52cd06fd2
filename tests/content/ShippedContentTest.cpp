#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "support/TestPaths.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
const char kStrokeCredit[] = "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0";

struct Shipped {
  const char* file;
  int32_t groups;
  bool speaks;
};
const Shipped kShipped[] = {
    {"HiraDemo.til", 15, true},   {"Hiragana.til", 71, true}, {"Katakana.til", 71, true},
    {"KanaPairs.til", 71, false}, {"Greek.til", 24, true},
};

std::string Play() { return BuildDir() + "/play"; }

bool Built() { return access((Play() + "/HiraDemo.til").c_str(), R_OK) == 0; }

std::unique_ptr<TileSet> Load(const std::string& file) {
  auto tileSet = std::make_unique<TileSet>();
  EXPECT_EQ(LoadTileSetFile(Play() + "/" + file, tileSet.get()), 0) << file;
  return tileSet;
}

// The sound a text face names: its text up to the first space, bracket, full stop or comma.
std::string SoundName(const char* text) { return std::string(text, std::strcspn(text, " ()[]<>.,")); }

// A sound file that holds sound: a RIFF WAVE file with more than a header.
bool IsWave(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, &bytes) || bytes.size() < 44 + 200) return false;
  return std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

TEST(ShippedContent, EveryTileSetLoadsWhole) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    EXPECT_EQ(tileSet->GroupCount(), s.groups) << s.file;
    EXPECT_EQ((tileSet->Flags() & TileSet::kFlagSoundOnClick) != 0, s.speaks) << s.file;
    EXPECT_EQ(tileSet->LinkPartners(true), 0) << s.file;
    if (tileSet->HasStrokeFaces() != 0) {
      EXPECT_NE(std::strstr(tileSet->AboutText(), kStrokeCredit), nullptr) << s.file;
    }
    for (int32_t g = 0; g < tileSet->GroupCount(); ++g)
      EXPECT_EQ(tileSet->GroupAt(g)->RowCount(), 1) << s.file;
  }
  EXPECT_TRUE(access((Play() + "/Instructions.doc").c_str(), R_OK) == 0);
}

TEST(ShippedContent, HiraDemoIsTheFirstFifteenHiraganaAgainstTheirRomanizations) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::unique_ptr<TileSet> demo = Load("HiraDemo.til");
  const char* romanizations[] = {"a",  "i",  "u",  "e",   "o",  "ka", "ki", "ku",
                                 "ke", "ko", "sa", "shi", "su", "se", "so"};
  ASSERT_EQ(demo->GroupCount(), 15);
  for (int32_t g = 0; g < 15; ++g) {
    const MatchGroup* group = demo->GroupAt(g);
    ASSERT_EQ(group->FaceOfRow(0, 0)->TypeCode(), kTypeCodeStroke);
    ASSERT_EQ(group->FaceOfRow(0, 1)->TypeCode(), kTypeCodeText);
    EXPECT_STREQ(static_cast<const Text_TileTopper*>(group->FaceOfRow(0, 1))->Text(), romanizations[g]);
  }
  // The first hiragana of the syllabary has three strokes.
  EXPECT_EQ(static_cast<const Stroke_TileTopper*>(demo->GroupAt(0)->FaceOfRow(0, 0))->Strokes().Count(), 3);
}

TEST(ShippedContent, EveryTextFaceHasItsSoundAndTheGameItsOwn) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::set<std::string> names = {"clack01", "pop01", "thanks"};
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    for (int32_t i = 0; i < tileSet->FaceCount(); ++i) {
      const TileTopper* face = tileSet->FaceAt(i);
      if (face->TypeCode() == kTypeCodeText)
        names.insert(SoundName(static_cast<const Text_TileTopper*>(face)->Text()));
    }
  }
  for (const std::string& name : names) EXPECT_TRUE(IsWave(Play() + "/sounds/" + name + ".wav")) << name;
}

// Faces of one side are alike, so that picking another of them moves the selection; a face of the
// other side is not, so that a wrong pair counts as a mistake. Bitmap faces are never alike.
TEST(ShippedContent, FacesAreAlikeWithinASideAndNotAcrossSides) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    const TileTopper* first[2] = {tileSet->GroupAt(0)->FaceOfRow(0, 0), tileSet->GroupAt(0)->FaceOfRow(0, 1)};
    for (int32_t g = 0; g < tileSet->GroupCount(); ++g) {
      for (int side = 0; side < 2; ++side) {
        const TileTopper* face = tileSet->GroupAt(g)->FaceOfRow(0, side);
        if (face->TypeCode() == kTypeCodeDib) continue;
        EXPECT_EQ(face->Alike(first[side]), 1) << s.file << " group " << g + 1 << " side " << side + 1;
        EXPECT_EQ(face->Alike(first[1 - side]), 0) << s.file << " group " << g + 1 << " side " << side + 1;
      }
    }
  }
}

// Whatever 30 tiles a Screen gets, the board's grid (cells as large as the largest face of the
// TileSet plus the frame) fits the client area of a 640 x 440 window below its menu bar.
TEST(ShippedContent, AScreenOfThirtyTilesFitsA640By440Window) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const int32_t clientWidth = 640, clientHeight = 420, tiles = 30;
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(clientWidth, clientHeight);
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    Screen screen;  // deletes its Tiles
    for (int32_t i = 0; i < tileSet->FaceCount(); ++i) {
      Tile* tile = new Tile();
      tile->SetFace(tileSet->FaceAt(i));
      ASSERT_EQ(screen.AddTile(tile), 0);
    }
    int32_t cellWidth = 0, cellHeight = 0;
    ASSERT_EQ(screen.MeasureTiles(dc.get(), &cellWidth, &cellHeight), 0) << s.file;
    GridLayout grid = Screen::ComputeGrid(0, 0, clientWidth, clientHeight, cellWidth, cellHeight, tiles,
                                          Screen::kGridDivisor);
    int32_t columns = grid.boardWidth / cellWidth;
    ASSERT_GT(columns, 0) << s.file;
    int32_t rows = (tiles + columns - 1) / columns;
    EXPECT_LE(columns * cellWidth, clientWidth) << s.file;
    EXPECT_LE(rows * cellHeight, clientHeight)
        << s.file << ": cells " << cellWidth << " x " << cellHeight << ", " << columns << " columns";
  }
}
}  // namespace
