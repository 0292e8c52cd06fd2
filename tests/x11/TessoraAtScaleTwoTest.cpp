// The real program on a desktop at 200 % (QT_SCALE_FACTOR=2), looked at from outside: the board is
// drawn at the screen's own resolution, so a stroke face is not its 1x picture with every pixel
// doubled into a 2 x 2 block.

#include <string>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"

namespace {

// Room for the 800 x 600 main window at two device pixels per logical pixel.
using TessoraAtScaleTwo = TessoraOnScreenOf<1800, 1400>;

// Two-by-two blocks, aligned on the client area's device pixels, that hold black and another colour.
int MixedBlocks(const QImage& shot, const Box& b, int originX, int originY) {
  int mixed = 0;
  for (int y = b.top + 4; y + 1 <= b.bottom - 4; ++y) {
    if ((y - originY) % 2 != 0) continue;
    for (int x = b.left + 4; x + 1 <= b.right - 4; ++x) {
      if ((x - originX) % 2 != 0) continue;
      int black = 0;
      for (int d = 0; d < 4; ++d) black += (shot.pixel(x + d % 2, y + d / 2) & 0xFFFFFF) == 0;
      mixed += black > 0 && black < 4;
    }
  }
  return mixed;
}

}  // namespace

TEST_F(TessoraAtScaleTwo, StrokeFacesHaveDevicePixelDetail) {
  StartTessora({"QT_SCALE_FACTOR=2"});
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  const XRect client = X().ClientRect(main);
  ASSERT_GT(client.width, 0);
  QImage shot;
  std::vector<Box> cells;
  WaitUntil(
      [&] {
        shot = X().Shot();
        cells = FindTileCells(shot, client);
        return cells.size() == 6u;
      },
      10000);
  ASSERT_EQ(cells.size(), 6u) << "level 3 shows three pairs";
  // The tiles are twice their logical size on the screen.
  EXPECT_GE(cells[0].right - cells[0].left + 1, 2 * 60);
  int strokeTiles = 0;
  for (const Box& cell : cells) {
    if (!ShowsStrokes(shot, cell)) continue;
    ++strokeTiles;
    EXPECT_GT(MixedBlocks(shot, cell, client.x, client.y), 10)
        << "the stroke face at (" << cell.left << ", " << cell.top << ") is made of 2 x 2 blocks";
  }
  EXPECT_EQ(strokeTiles, 3);
}
