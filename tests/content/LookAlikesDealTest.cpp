// The families of LookAlikes test a confusion only when they are seen together: at every level, each
// family's tiles are dealt onto one Screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "board/Screen.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
TEST(LookAlikesDeal, EveryFamilyLandsOnOneScreenAtEveryLevel) {
  const std::string path = BuildDir() + "/play/LookAlikes.til";
  if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "the play folder is not built";
  TileSet tileSet;
  ASSERT_EQ(LoadTileSetFile(path, &tileSet), 0);
  ASSERT_EQ(tileSet.LinkPartners(true), 0);
  // The family of every face: its group.
  std::map<const TileTopper*, int32_t> familyOf;
  int32_t rows = 0;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    for (int32_t i = 0; i < tileSet.GroupAt(g)->FaceCount(); ++i) familyOf[tileSet.GroupAt(g)->FaceAt(i)] = g;
    rows += tileSet.GroupAt(g)->RowCount();
  }
  ASSERT_GT(tileSet.GroupCount(), 1);

  // The smallest main window, one that holds 30 tiles to a Screen, and one that holds 12, the
  // largest family.
  struct Size {
    int32_t width, height;
  };
  for (const Size size : {Size{640, 440}, Size{1200, 900}, Size{240, 200}}) {
    const plat::WindowId window = MakePlainWindow("deal", 0, 0, size.width, size.height, false);
    ASSERT_NE(window, plat::kNoWindow);
    for (int32_t level = 1; level <= rows; ++level) {
      for (int32_t seed : {1, 77, 2024}) {
        Game game;
        ASSERT_EQ(game.TakeLevel(tileSet, level), 0);
        game.AttachWindow(window);
        ASSERT_EQ(game.DealAll(seed, 30), 0);
        std::map<int32_t, std::set<int32_t>> screensOf;
        int32_t dealt = 0;
        for (int32_t s = 0; s < game.screens.Count(); ++s) {
          const PtrVector<Tile>& tiles = game.screens.At(s)->Tiles();
          for (int32_t i = 0; i < tiles.Count(); ++i) screensOf[familyOf.at(tiles.At(i)->Face())].insert(s);
          dealt += tiles.Count();
        }
        ASSERT_EQ(dealt, 2 * level) << size.width << " x " << size.height;
        for (const auto& [family, screens] : screensOf)
          EXPECT_EQ(screens.size(), 1u) << "level " << level << ", seed " << seed << ", window " << size.width
                                        << " x " << size.height << ": family " << family + 1 << " on "
                                        << screens.size() << " Screens";
      }
    }
    plat::DestroyWindow(window);
  }
}
}  // namespace
