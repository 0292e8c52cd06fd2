// Zooming the board of the real program under X with a window manager, as the screen shows it.

#include <QColor>
#include <QRect>
#include <algorithm>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"

namespace {

bool IsBoardGreen(QRgb p) { return qRed(p) == 0 && qGreen(p) == 128 && qBlue(p) == 0; }

int Width(const Box& b) { return b.right - b.left + 1; }

}  // namespace

using ZoomUnderX = TessoraOnDesktop;

// Zooming out makes the tiles smaller: the first picture after Ctrl+- that shows the board changed
// shows nothing of the larger tiles around the smaller ones, not even for the moment until the
// clock next ticks.
TEST_F(ZoomUnderX, ZoomingOutLeavesNoPieceOfTheLargerTiles) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  const XRect client = X().ClientRect(main);
  QImage shot;
  std::vector<Box> cells;
  const auto look = [&] {
    shot = X().Shot();
    cells = FindTileCells(shot, client);
    return cells.size();
  };
  ASSERT_TRUE(WaitUntil([&] { return look() == 6u; }, 10000));
  // Zooming out again lays the same number of tiles out on the same board: the same places.
  const std::vector<Box> places = cells;
  const int small = Width(cells[0]);
  int boardTop = client.Bottom();
  for (const Box& c : cells) boardTop = std::min(boardTop, c.top);
  const QRect board(client.x, boardTop, client.width, client.Bottom() - 30 - boardTop);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(X().PressKeys(main, "ctrl+equal"));
    ASSERT_TRUE(WaitUntil([&] { return look() == 6u && Width(cells[0]) > small; }, 5000)) << "Zoom In";
    const QImage zoomedIn = shot.copy(board);
    ASSERT_TRUE(X().PressKeys(main, "ctrl+minus"));
    ASSERT_TRUE(WaitUntil([&] { return !(shot = X().Shot()).isNull() && shot.copy(board) != zoomedIn; }, 5000))
        << "Zoom Out changes the board";
    // Below the menu and above the clock's line, every pixel is a tile's or the board's green.
    int stale = 0;
    for (int y = board.top(); y <= board.bottom(); ++y)
      for (int x = board.left(); x <= board.right(); ++x) {
        const bool inTile = std::any_of(places.begin(), places.end(), [&](const Box& b) {
          return x >= b.left - 1 && x <= b.right + 1 && y >= b.top - 1 && y <= b.bottom + 1;
        });
        if (!inTile && !IsBoardGreen(shot.pixel(x, y))) ++stale;
      }
    EXPECT_EQ(stale, 0) << "pixels of the larger tiles left on the board";
  }
}
