// Writing a symbol through the real X server with a window manager: Game › W&rite the Symbols...,
// each stroke dragged with the mouse in small steps (xdotool mousedown, mousemove, mouseup), and the
// grade read back from the record file the program wrote.

#include <QColor>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TessoraOnDesktop.h"
#include "record/CardOf.h"
#include "record/RecordStore.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "writing/StrokeMatch.h"
#include "writing/WritingPairs.h"
#include "writing/WritingWindow.h"

namespace {

// The writing box inside the window: the white square under the grey line of its frame.
bool FindBox(const QImage& shot, const XRect& client, XRect* box) {
  const QRgb frame = qRgb(128, 128, 128);
  for (int y = client.y; y < client.Bottom(); ++y) {
    int run = 0;
    for (int x = client.x; x < client.Right(); ++x) {
      run = (shot.pixel(x, y) & 0xFFFFFF) == (frame & 0xFFFFFF) ? run + 1 : 0;
      if (run == WritingWindow::kBoxSide + 2) {
        *box = XRect{x - run + 2, y + 1, WritingWindow::kBoxSide, WritingWindow::kBoxSide};
        return true;
      }
    }
  }
  return false;
}

}  // namespace

using WritingUnderX = TessoraOnDesktop;

TEST_F(WritingUnderX, OneSymbolDraggedStrokeByStrokeIsGradedIntoTheRecord) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  ASSERT_TRUE(X().PressKeys(main, "alt+g r"));
  const std::string writing = X().WaitForWindow("^Write the Symbols -- ", 10000);
  ASSERT_FALSE(writing.empty()) << "no writing window";
  // With nothing recorded the first new symbol comes first: the first pair of the TileSet.
  EXPECT_EQ(X().WindowName(writing), "Write the Symbols -- a");

  TileSet tileSet;
  ASSERT_EQ(LoadTileSetFile(PlayDir() + "/HiraDemo.til", &tileSet), 0);
  const XRect client = X().ClientRect(writing);
  XRect box;
  ASSERT_TRUE(WaitUntil([&] { return FindBox(X().Shot(), client, &box); }, 5000)) << "no writing box";
  auto strokesOf = [&](const PairKey& key) {
    WritingPair pair;
    EXPECT_TRUE(FindWritingPair(tileSet, key, &pair));
    return StrokePathsInBox(*pair.face, plat::Rect{box.x, box.y, box.x + box.width, box.y + box.height});
  };
  auto writeAll = [&](const std::vector<PenPath>& strokes) {
    for (const PenPath& stroke : strokes) {
      // A steady hand a little right of and below the model, reported every few pixels.
      std::ostringstream drag;
      const PenPath even = ResampleByArcLength(stroke, 24);
      drag << "xdotool mousemove " << static_cast<int>(even[0].x + 4) << " " << static_cast<int>(even[0].y + 3)
           << " mousedown 1";
      for (size_t i = 1; i < even.size(); ++i)
        drag << " mousemove " << static_cast<int>(even[i].x + 4) << " " << static_cast<int>(even[i].y + 3)
             << " sleep 0.01";
      drag << " mouseup 1 sleep 0.2";
      X().Run(drag.str());
    }
  };
  const std::vector<PenPath> strokes = strokesOf(PairKey{0, 0});
  ASSERT_EQ(strokes.size(), 3u);
  // Never reviewed: a is traced first, then i, then a is written from memory.
  writeAll(strokes);
  ASSERT_TRUE(X().PressKeys(writing, "Return"));
  EXPECT_TRUE(WaitUntil([&] { return X().WindowName(writing) == "Write the Symbols -- i"; }, 5000));
  writeAll(strokesOf(PairKey{1, 0}));
  ASSERT_TRUE(X().PressKeys(writing, "Return"));
  EXPECT_TRUE(WaitUntil([&] { return X().WindowName(writing) == "Write the Symbols -- a"; }, 5000));
  writeAll(strokes);
  // The record is saved as the symbol is finished.
  const std::string file = PlayDir() + "/record.sqlite3";
  TileSet hiraDemo;
  ASSERT_NE(LoadTileSetFile(PlayDir() + "/HiraDemo.til", &hiraDemo), kLoadCannotOpen);
  auto graded = [&] {
    RecordStore record;
    record.Open(file);
    for (const auto& card : record.Cards()) {
      // The first pair's write card, under whatever player name the Game was started with.
      CardKey key;
      if (!CardOf(hiraDemo, "HiraDemo", card.first.player, PairKey{0, 0}, Direction::Write, &key) ||
          !(key == card.first))
        continue;
      return card.second.state.reps == 1 && !card.second.state.lastForgotten;
    }
    return false;
  };
  EXPECT_TRUE(WaitUntil(graded, 5000)) << "no grade of a recalled symbol in " << file;
  X().Screenshot(BuildDir() + "/writing-under-x.png");

  // Neat black ink along the middle of each stroke now.
  const QImage shot = X().Shot();
  for (const PenPath& stroke : strokes) {
    const PenPath even = ResampleByArcLength(stroke, 21);
    EXPECT_EQ(shot.pixel(static_cast<int>(even[10].x), static_cast<int>(even[10].y)) & 0xFFFFFF, 0u);
  }
  ASSERT_TRUE(X().PressKeys(writing, "Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !X().IsMapped(writing); }, 5000));
}
