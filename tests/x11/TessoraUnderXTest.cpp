// The real program under a real X server with a window manager, driven from outside as a person
// would: the "Game Start" dialog, Enter, the title, clicks on tiles through the X server, and what
// the screen then shows.

#include <string>
#include <vector>

#include "BoardPicture.h"
#include "TessoraOnDesktop.h"

using TessoraUnderX = TessoraOnDesktop;

TEST_F(TessoraUnderX, DialogEnterTitleSelectAndRemoveAPair) {
  StartTessora();
  const std::string main = StartGameWithEnter();
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(X().WindowName(main), "Tessora -- ``HiraDemo'' -- Level 3");

  const XRect client = X().ClientRect(main);
  ASSERT_GT(client.width, 0);
  std::vector<Box> cells;
  QImage shot;
  auto look = [&] {
    shot = X().Shot();
    cells = FindTileCells(shot, client);
    return cells;
  };
  WaitUntil([&] { return look().size() == 6u; }, 10000);
  ASSERT_EQ(cells.size(), 6u) << "level 3 shows three pairs";

  // A click selects: the tile turns blue (white exclusive-or yellow).
  const Box first = cells[0];
  X().Click(first.CenterX(), first.CenterY());
  EXPECT_TRUE(WaitUntil([&] { return look().size() == 6u && AnyBlue(shot, first); }, 3000))
      << "the clicked tile shows the selection";
  PauseLongerThanDoubleClick();
  X().Click(first.CenterX(), first.CenterY());  // the same tile again: deselected
  EXPECT_TRUE(WaitUntil([&] { return look().size() == 6u && !AnyBlue(shot, first); }, 3000));
  PauseLongerThanDoubleClick();

  // Find a pair: a stroke tile against a romanization tile.
  std::vector<Box> board = look();
  ASSERT_EQ(board.size(), 6u);
  std::vector<Box> strokes, texts;
  for (const Box& c : board) (ShowsStrokes(shot, c) ? strokes : texts).push_back(c);
  ASSERT_EQ(strokes.size(), 3u) << "three stroke faces";
  bool removed = false;
  for (size_t a = 0; a < strokes.size() && !removed; ++a) {
    for (size_t b = 0; b < texts.size() && !removed; ++b) {
      X().Click(strokes[a].CenterX(), strokes[a].CenterY());
      WaitUntil([&] { return AnyBlue(X().Shot(), strokes[a]); }, 3000);
      X().Click(texts[b].CenterX(), texts[b].CenterY());
      removed = WaitUntil([&] { return look().size() == 4u; }, 1000);
      if (removed) break;
      // A mistake: the selection stayed on the stroke tile; take it off again.
      PauseLongerThanDoubleClick();
      X().Click(strokes[a].CenterX(), strokes[a].CenterY());
      PauseLongerThanDoubleClick();
    }
  }
  EXPECT_TRUE(removed) << "no pair could be matched by clicking";
}
