// The keyboard on the board of the real program under X with a window manager: keys typed through the
// X server into the focused main window, and what the screen then shows.

#include <QColor>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"

namespace {

// The focus frame's colour (224, 96, 32).
const QRgb kFocusFrame = qRgb(224, 96, 32);

}  // namespace

using BoardKeysUnderX = TessoraOnDesktop;

TEST_F(BoardKeysUnderX, HomeFramesTheTopLeftTileAndSpaceSelectsIt) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  const XRect client = X().ClientRect(main);
  QImage shot;
  std::vector<Box> cells;
  auto look = [&] {
    shot = X().Shot();
    cells = FindTileCells(shot, client);
    return cells.size();
  };
  WaitUntil([&] { return look() == 6u; }, 10000);
  ASSERT_EQ(cells.size(), 6u);
  Box topLeft = cells[0];
  for (const Box& c : cells)
    if (c.top < topLeft.top || (c.top == topLeft.top && c.left < topLeft.left)) topLeft = c;
  EXPECT_EQ(CountColor(shot, topLeft, kFocusFrame), 0) << "no frame before a key";

  ASSERT_TRUE(X().PressKeys(main, "Home"));
  EXPECT_TRUE(WaitUntil([&] { return look() == 6u && CountColor(shot, topLeft, kFocusFrame) > 0; }, 3000))
      << "Home puts the frame on the top-left tile";
  EXPECT_FALSE(AnyBlue(shot, topLeft));
  ASSERT_TRUE(X().PressKeys(main, "space"));
  EXPECT_TRUE(WaitUntil([&] { return look() == 6u && AnyBlue(shot, topLeft); }, 3000))
      << "Space selects it: the tile turns blue";
  for (const Box& c : cells) {
    if (c.left == topLeft.left && c.top == topLeft.top) continue;
    EXPECT_FALSE(AnyBlue(shot, c)) << "only that tile";
  }
}
