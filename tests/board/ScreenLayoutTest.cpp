/*
 * Pins down how a Screen sizes its board, shuffles its tiles into cells and finds partners, and
 * how a single Tile answers questions about its face. The layout tests put tiles with faces of
 * known size on a screen, call ShuffleAndLayOut with a window id, then read the rectangles back
 * through Tiles(). The status comes first, because a failed layout leaves the tiles with empty
 * rectangles. Random order is seeded where a test depends on the shuffle or on the places it
 * gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardTestSupport.h"
#include "base/Random.h"

using boardtest::BoardWindow;
using boardtest::NewTile;
using boardtest::SizedFace;

namespace {

// One ComputeGrid call and the board width it should give. The left and top edges are fixed at 0
// in the loop, so right and bottom are also the client's width and height.
struct GridCase {
  const char* name;
  int32_t right, bottom, cellWidth, cellHeight, count;
  int32_t expectedWidth;
};

TEST(ComputeGrid, NarrowsWhileCellsFitAndRowsStayLow) {
  // The width shrinks one cell at a time: 640 - 2 * 84 = 472 leaves five whole columns for 20
  // tiles. A single tile goes down to 640 - 6 * 84 = 136, where fewer than two cells (168) remain
  // and the narrowing stops. In the third case 20 cells cover 73920 square pixels but the client
  // only 64000, so the width stays.
  const GridCase cases[] = {
      {"worked example", 640, 400, 84, 44, 20, 472},
      {"narrower than two cells keeps the client width", 100, 400, 84, 44, 3, 100},
      {"tiles that do not fit by area keep the client width", 640, 100, 84, 44, 20, 640},
      {"one tile narrows while two cells wide and the row is low", 640, 400, 84, 44, 1, 136},
      {"narrower than one cell", 50, 400, 84, 44, 4, 50},
  };
  for (const GridCase& c : cases) {
    GridLayout grid = Screen::ComputeGrid(0, 0, c.right, c.bottom, c.cellWidth, c.cellHeight, c.count, 3);
    EXPECT_EQ(grid.boardWidth, c.expectedWidth) << c.name;
    // Only the width is adjusted: right moves with it, while bottom and the board height stay at
    // the client's.
    EXPECT_EQ(grid.right, c.expectedWidth) << c.name;
    EXPECT_EQ(grid.left, 0) << c.name;
    EXPECT_EQ(grid.bottom, c.bottom) << c.name;
    EXPECT_EQ(grid.boardHeight, c.bottom) << c.name;
    EXPECT_EQ(grid.tileCount, c.count) << c.name;
  }
}

TEST(ComputeGrid, CellsWithoutSizeDoNotDivideByZero) {
  GridLayout grid = Screen::ComputeGrid(0, 0, 640, 400, 0, 0, 5, 3);
  EXPECT_EQ(grid.boardWidth, 640);
}

TEST(ScreenLayout, WorkedExamplePlacesTilesInFiveColumns) {
  BoardWindow window(640, 400);
  SizedFace face(80, 40);
  Screen screen;
  std::vector<Tile*> tiles;
  for (int i = 0; i < 20; ++i) {
    tiles.push_back(NewTile(&face));
    screen.AddTile(tiles.back());
  }
  SeedRandom(7);
  ASSERT_EQ(screen.ShuffleAndLayOut(window.id()), 0);
  // Index 7 in five columns is column 2, row 1, hence left 2 * 84 = 168 and top 1 * 44 = 44. Cells
  // follow the list as it stands after the shuffle, not the order of adding.
  EXPECT_EQ(screen.Tiles().At(7)->GetRect(), (plat::Rect{168, 44, 252, 88}));
  for (int32_t i = 0; i < 20; ++i)
    EXPECT_EQ(screen.Tiles().At(i)->GetRect(), boardtest::Cell(i % 5, i / 5, 84, 44)) << i;
  // The shuffle really reorders the list, and each tile is there once.
  std::vector<Tile*> after;
  for (int32_t i = 0; i < 20; ++i) after.push_back(screen.Tiles().At(i));
  EXPECT_NE(after, tiles);
  // Sorting by pointer drops the order and leaves only membership to compare, so it has to come
  // after the check that the order changed.
  std::sort(after.begin(), after.end());
  std::sort(tiles.begin(), tiles.end());
  EXPECT_EQ(after, tiles);
}

// Width and height are maximised separately: 80 comes from one face and 40 from another, and the
// cell adds 4 to each, giving 84 by 44. Without any face the cell is 40 by 40.
TEST(ScreenLayout, CellSizeFollowsTheLargestFace) {
  BoardWindow window(640, 400);
  SizedFace wide(80, 20);
  SizedFace tall(30, 40);
  SizedFace sizeless(10, 10);
  sizeless.measureStatus = 3;  // no size to offer: skipped

  Screen faceless;
  faceless.AddTile(NewTile(nullptr));
  faceless.AddTile(NewTile(nullptr));
  ASSERT_EQ(faceless.ShuffleAndLayOut(window.id()), 0);
  EXPECT_EQ(faceless.Tiles().At(0)->GetRect().Width(), 40);
  EXPECT_EQ(faceless.Tiles().At(0)->GetRect().Height(), 40);

  Screen mixed;
  mixed.AddTile(NewTile(&wide));
  mixed.AddTile(NewTile(&tall));
  mixed.AddTile(NewTile(&sizeless));
  ASSERT_EQ(mixed.ShuffleAndLayOut(window.id()), 0);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mixed.Tiles().At(i)->GetRect().Width(), 84);
    EXPECT_EQ(mixed.Tiles().At(i)->GetRect().Height(), 44);
  }
}

TEST(ScreenLayout, FailuresReportTheirStatus) {
  BoardWindow window(640, 400);
  BoardWindow narrow(30, 400);
  SizedFace failing(10, 10);
  // A negative status fails the whole layout even though the other tile can be measured; a
  // positive one merely skips that face, and fails only when no face is left to give a size.
  failing.measureStatus = -2;
  SizedFace sizeless(10, 10);
  sizeless.measureStatus = 5;
  SizedFace normal(80, 40);

  Screen empty;
  EXPECT_EQ(empty.ShuffleAndLayOut(window.id()), Screen::kLayoutNoTiles);
  EXPECT_EQ(empty.IsSolved(), 1);

  Screen measureFails;
  measureFails.AddTile(NewTile(&normal));
  measureFails.AddTile(NewTile(&failing));
  EXPECT_EQ(measureFails.ShuffleAndLayOut(window.id()), Screen::kLayoutMeasureFailed);
  EXPECT_TRUE(measureFails.Tiles().At(0)->GetRect().IsEmpty());

  Screen nothingMeasurable;
  nothingMeasurable.AddTile(NewTile(&sizeless));
  EXPECT_EQ(nothingMeasurable.ShuffleAndLayOut(window.id()), Screen::kLayoutMeasureFailed);

  Screen noWindow;
  noWindow.AddTile(NewTile(&normal));
  EXPECT_EQ(noWindow.ShuffleAndLayOut(plat::kNoWindow), Screen::kLayoutNoWindow);

  // A board narrower than one cell places nothing rather than dividing by zero columns.
  Screen tooNarrow;
  // The cell is 84 wide and the window 30, so not even one column fits.
  tooNarrow.AddTile(NewTile(&normal));
  tooNarrow.AddTile(NewTile(&normal));
  EXPECT_EQ(tooNarrow.ShuffleAndLayOut(narrow.id()), Screen::kLayoutBeyondGrid);
  EXPECT_TRUE(tooNarrow.Tiles().At(0)->GetRect().IsEmpty());
  EXPECT_EQ(tooNarrow.TileAt(1, 1), nullptr);
}

TEST(ScreenLayout, RowsThatDoNotFitRunBelowTheClientArea) {
  BoardWindow window(200, 100);
  SizedFace face(80, 40);
  Screen screen;
  // Six cells need 22176 square pixels and the client has 20000, so the board keeps its width of
  // 200; running over the bottom still counts as success.
  for (int i = 0; i < 6; ++i) screen.AddTile(NewTile(&face));
  ASSERT_EQ(screen.ShuffleAndLayOut(window.id()), 0);
  // Two columns of 84, three rows of 44: the last row starts at 88 and ends below 100.
  EXPECT_EQ(screen.Tiles().At(5)->GetRect(), (plat::Rect{84, 88, 168, 132}));
}

TEST(ScreenSearches, FindPartnerSeesRemovedTilesAndFindLivePartnerDoesNot) {
  SizedFace a(10, 10), b(10, 10), c(10, 10);
  boardtest::Pair(&a, &b);
  Screen screen;
  Tile* ta = NewTile(&a);
  Tile* tb1 = NewTile(&b);
  Tile* tc = NewTile(&c);
  Tile* tb2 = NewTile(&b);
  screen.AddTile(ta);
  screen.AddTile(tb1);
  screen.AddTile(tc);
  screen.AddTile(tb2);
  // The walk runs from the last entry, so the later of two partners wins.
  EXPECT_EQ(screen.FindPartner(ta), tb2);
  // Removal only sets a flag: the tile stays in the list, which is why FindPartner still returns
  // it.
  tb2->SetRemoved(true);
  EXPECT_EQ(screen.FindPartner(ta), tb2);
  EXPECT_EQ(screen.FindLivePartner(ta), tb1);
  tb1->SetRemoved(true);
  EXPECT_EQ(screen.FindLivePartner(ta), nullptr);
  EXPECT_EQ(screen.FindPartner(tc), nullptr);
  EXPECT_EQ(screen.IsSolved(), 0);
  ta->SetRemoved(true);
  tc->SetRemoved(true);
  EXPECT_EQ(screen.IsSolved(), 1);
}

TEST(TileModel, PartnerAndStyleNeedFacesAndAskTheFirstFace) {
  SizedFace a(10, 10, 1), b(10, 10, 1), c(10, 10, 2);
  // Partnership is looked up in the face of the tile being asked, so ta accepts tb while tb
  // refuses ta.
  a.AddPartner(&b);  // one way only
  Tile ta, tb, tc, blank;
  ta.SetFace(&a);
  tb.SetFace(&b);
  tc.SetFace(&c);
  EXPECT_EQ(ta.IsPartnerOf(&tb), 1);
  EXPECT_EQ(tb.IsPartnerOf(&ta), 0);
  EXPECT_EQ(ta.IsPartnerOf(nullptr), 0);
  EXPECT_EQ(ta.IsPartnerOf(&blank), 0);
  EXPECT_EQ(blank.IsPartnerOf(&ta), 0);
  EXPECT_EQ(ta.IsSameStyleAs(&tb), 1);
  EXPECT_EQ(ta.IsSameStyleAs(&tc), 0);
  EXPECT_EQ(ta.IsSameStyleAs(&blank), 0);

  ta.SetRect(plat::Rect{1, 2, 3, 4});
  ta.SetSelected(true);
  // The clone shares the face pointer but is a separate tile that the caller must delete.
  Tile* copy = ta.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Face(), &a);
  EXPECT_EQ(copy->GetRect(), ta.GetRect());
  EXPECT_TRUE(copy->IsSelected());
  EXPECT_FALSE(copy->IsRemoved());
  delete copy;
}

}  // namespace

// After a zoom the tiles in play are laid out again in the reading order of where they stood, which
// after slides and swaps is not the order of the list.
TEST(ScreenLayout, LayOutRemainingKeepsTheReadingOrderOfThePresentPlaces) {
  BoardWindow window(640, 400);
  SizedFace face(80, 40);
  Screen screen;
  for (int i = 0; i < 20; ++i) screen.AddTile(NewTile(&face));
  SeedRandom(3);
  ASSERT_EQ(screen.ShuffleAndLayOut(window.id()), 0);
  const PtrVector<Tile>& tiles = screen.Tiles();
  // The list's first and last tiles change places, and three tiles leave the board.
  const plat::Rect first = tiles.At(0)->GetRect();
  // Without this swap, list order and reading order would agree, and a layout that simply followed
  // the list would pass too.
  tiles.At(0)->SetRect(tiles.At(19)->GetRect());
  tiles.At(19)->SetRect(first);
  for (int32_t gone : {2, 6, 11}) tiles.At(gone)->SetRemoved(true);
  // Reads the current flags and rectangles on each call, so the same lambda serves before and
  // after the new layout.
  auto readingOrder = [&tiles] {
    std::vector<Tile*> live;
    ForEachLiveTile(tiles, [&live](Tile* tile) { live.push_back(tile); });
    std::stable_sort(live.begin(), live.end(),
                     [](const Tile* a, const Tile* b) { return ComesFirstInReadingOrder(*a, *b); });
    return live;
  };
  const std::vector<Tile*> before = readingOrder();
  ASSERT_EQ(before.front(), tiles.At(19));

  BoardWindow narrower(420, 400);
  ASSERT_EQ(screen.LayOutRemaining(narrower.id()), 0);
  const std::vector<Tile*> after = readingOrder();
  EXPECT_EQ(after, before);
  // The tiles fill the grid's cells from the first one on, row by row, without a gap.
  EXPECT_EQ(after.front()->GetRect(), boardtest::Cell(0, 0, 84, 44));
  // Each tile must either touch the right edge of the one before it or start the next row at the
  // left edge, so the check needs no column count.
  for (size_t i = 1; i < after.size(); ++i) {
    const plat::Rect a = after[i - 1]->GetRect(), b = after[i]->GetRect();
    EXPECT_TRUE((b.top == a.top && b.left == a.right) || (b.top == a.bottom && b.left == 0)) << i;
  }
}
