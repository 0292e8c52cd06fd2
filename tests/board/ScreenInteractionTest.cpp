#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/PlayObserver.h"

using boardtest::BoardWindow;
using boardtest::Cell;
using boardtest::SizedFace;

namespace {

constexpr int32_t kW = 84;
constexpr int32_t kH = 44;

// A Screen in a 640 x 400 board window whose tiles stand in cells chosen by the test.
class ScreenInteraction : public ::testing::Test {
 protected:
  ScreenInteraction() : window_(640, 400) {
    game_.AttachWindow(window_.id());
    screen_.SetContext(&game_);
    window_.Route(&screen_);
  }

  // A tile of a new face in the given cell; faces live as long as the test.
  Tile* Put(int32_t column, int32_t row, int style = 0, const char* label = "X") {
    faces_.push_back(std::make_unique<SizedFace>(80, 40, style, label));
    Tile* tile = boardtest::NewTile(faces_.back().get());
    tile->SetRect(Cell(column, row, kW, kH));
    screen_.AddTile(tile);
    return tile;
  }
  static void Match(Tile* a, Tile* b) { boardtest::Pair(a->Face(), b->Face()); }
  int32_t ColumnOf(const Tile* t) const { return t->GetRect().left / kW; }
  int32_t RowOf(const Tile* t) const { return t->GetRect().top / kH; }
  // Whether the two tiles look the same on the window's surface.
  bool SameLook(const Tile* x, const Tile* y) const {
    const plat::Rect rx = x->GetRect();
    const plat::Rect ry = y->GetRect();
    for (int32_t dy = 0; dy < kH; ++dy)
      for (int32_t dx = 0; dx < kW; ++dx)
        if (window_.Pixel(rx.left + dx, rx.top + dy) != window_.Pixel(ry.left + dx, ry.top + dy))
          return false;
    return true;
  }

  boardtest::FakeTicks ticks_;
  BoardWindow window_;
  Game game_;
  Screen screen_;
  std::vector<std::unique_ptr<SizedFace>> faces_;
};

TEST_F(ScreenInteraction, ClicksSelectDeselectAndReselect) {
  Tile* a = Put(0, 0);
  Tile* b = Put(1, 0);
  window_.ClickAt(a);
  EXPECT_EQ(screen_.SelectedTile(), a);
  EXPECT_EQ(screen_.LastClicked(), a);
  window_.ClickAt(a);
  EXPECT_EQ(screen_.SelectedTile(), nullptr);
  window_.ClickAt(a);
  EXPECT_EQ(screen_.SelectedTile(), a);
  // Empty board space changes nothing but forgets the last clicked tile.
  plat::test::Click(window_.id(), 500, 300);
  plat::ProcessPendingMessages();
  EXPECT_EQ(screen_.SelectedTile(), a);
  EXPECT_EQ(screen_.LastClicked(), nullptr);
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(screen_.MistakeCount(), 0);
}

TEST_F(ScreenInteraction, MatchInALongRowSlidesTheRowLeft) {
  // Row 0: t0 .. t4; the column of t2 holds nothing else.
  Tile* t[5];
  for (int i = 0; i < 5; ++i) t[i] = Put(i, 0);
  Tile* below = Put(0, 1);
  Match(t[1], t[2]);
  boardtest::SoundLog sounds;
  game_.SetSoundFile("clack01.wav");
  screen_.SetMatchSound(game_.soundFile);

  window_.ClickAt(t[1]);
  window_.ClickAt(t[2]);

  EXPECT_EQ(ticks_.waits, std::vector<uint32_t>{100});
  EXPECT_TRUE(t[1]->IsRemoved());
  EXPECT_TRUE(t[2]->IsRemoved());
  EXPECT_TRUE(t[2]->GetRect().IsEmpty());
  EXPECT_EQ(t[0]->GetRect(), Cell(0, 0, kW, kH));
  EXPECT_EQ(t[3]->GetRect(), Cell(1, 0, kW, kH));
  EXPECT_EQ(t[4]->GetRect(), Cell(2, 0, kW, kH));
  EXPECT_EQ(below->GetRect(), Cell(0, 1, kW, kH));
  EXPECT_EQ(screen_.LastClicked(), t[2]);
  ASSERT_EQ(sounds.names.size(), 1u);
  EXPECT_EQ(sounds.names[0], "clack01.wav");
}

TEST_F(ScreenInteraction, MatchWhereRowAndColumnTieSlidesUp) {
  Tile* grid[3][3];  // [row][column]
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) grid[row][column] = Put(column, row);
  Match(grid[0][0], grid[0][1]);

  window_.ClickAt(grid[0][0]);
  window_.ClickAt(grid[0][1]);

  // Both gaps close upward: columns 1 and then 0 move up one cell.
  for (int column = 0; column < 2; ++column) {
    EXPECT_EQ(grid[1][column]->GetRect(), Cell(column, 0, kW, kH)) << column;
    EXPECT_EQ(grid[2][column]->GetRect(), Cell(column, 1, kW, kH)) << column;
  }
  EXPECT_EQ(grid[0][2]->GetRect(), Cell(2, 0, kW, kH));
  EXPECT_EQ(grid[2][2]->GetRect(), Cell(2, 2, kW, kH));
}

TEST_F(ScreenInteraction, SelectedTileRightOfItsPartnerGivesTheSecondGapWhereItSlid) {
  Tile* t[5];
  for (int i = 0; i < 5; ++i) t[i] = Put(i, 0);
  Match(t[1], t[3]);

  window_.ClickAt(t[3]);
  window_.ClickAt(t[1]);

  EXPECT_EQ(t[0]->GetRect(), Cell(0, 0, kW, kH));
  EXPECT_EQ(t[2]->GetRect(), Cell(1, 0, kW, kH));
  EXPECT_EQ(t[4]->GetRect(), Cell(2, 0, kW, kH));
  EXPECT_EQ(screen_.TileAt(3 * kW + 5, 5), nullptr);
}

TEST_F(ScreenInteraction, MatchingTheLastPairSolvesTheScreen) {
  Tile* a = Put(0, 0);
  Tile* b = Put(0, 1);
  Match(a, b);
  window_.ClickAt(b);
  EXPECT_EQ(screen_.IsSolved(), 0);
  window_.ClickAt(a);
  EXPECT_EQ(screen_.IsSolved(), 1);
  EXPECT_EQ(screen_.SelectedTile(), nullptr);
}

TEST_F(ScreenInteraction, AlikeTileTakesOverTheSelectionWithoutAMistake) {
  Tile* a = Put(0, 0, 7);
  Tile* b = Put(1, 0, 7);
  window_.ClickAt(a);
  window_.ClickAt(b);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(screen_.SelectedTile(), b);
  EXPECT_EQ(screen_.MistakeCount(), 0);
  EXPECT_EQ(screen_.MissedTiles().Count(), 0);
}

TEST_F(ScreenInteraction, RepeatedMismatchCountsEachTimeAndRecordsEachTileOnce) {
  Tile* a = Put(0, 0, 1);
  Tile* b = Put(1, 0, 2);
  window_.ClickAt(a);
  window_.ClickAt(b);
  window_.ClickAt(b);
  EXPECT_EQ(screen_.MistakeCount(), 2);
  ASSERT_EQ(screen_.MissedTiles().Count(), 2);
  EXPECT_EQ(screen_.MissedTiles().At(0), a);
  EXPECT_EQ(screen_.MissedTiles().At(1), b);
  EXPECT_EQ(screen_.SelectedTile(), a);
  EXPECT_FALSE(b->IsSelected());
}

TEST_F(ScreenInteraction, HintShowsTheLivePartnerForTheWaitThenTheOwnFace) {
  Tile* a = Put(0, 0, 0, "A");
  Tile* b = Put(1, 0, 0, "BBBB");
  Tile* other = Put(2, 0, 3);
  Match(a, b);
  window_.ClickAt(other);
  plat::InvalidateRect(window_.id(), nullptr, true);
  plat::UpdateWindow(window_.id());
  ASSERT_FALSE(SameLook(a, b));

  TileTopper* shownDuringWait = nullptr;
  bool lookedLikePartner = false;
  ticks_.probe = [&](uint32_t) {
    shownDuringWait = a->Face();
    lookedLikePartner = SameLook(a, b);
  };
  window_.RightClickAt(a);
  ticks_.probe = nullptr;

  EXPECT_EQ(shownDuringWait, b->Face());
  EXPECT_EQ(ticks_.waits, std::vector<uint32_t>{1500});
  // The partner's face was on the screen before the wait began, and is gone after it.
  EXPECT_TRUE(lookedLikePartner);
  plat::UpdateWindow(window_.id());
  EXPECT_FALSE(SameLook(a, b));
  EXPECT_EQ(a->Face(), faces_[0].get());
  ASSERT_EQ(screen_.MissedTiles().Count(), 1);
  EXPECT_EQ(screen_.MissedTiles().At(0), a);
  EXPECT_EQ(screen_.MistakeCount(), 0);
  EXPECT_EQ(screen_.SelectedTile(), other);
}

TEST_F(ScreenInteraction, HintWithoutLivePartnerShowsAPlainTileAndNeedsAWindow) {
  Tile* a = Put(0, 0);
  bool plainDuringWait = false;
  ticks_.probe = [&](uint32_t) { plainDuringWait = a->Face() == nullptr; };
  EXPECT_EQ(screen_.RightClick(10, 10), 0);
  ticks_.probe = nullptr;
  EXPECT_TRUE(plainDuringWait);
  EXPECT_NE(a->Face(), nullptr);

  Screen detached;
  Tile* loose = boardtest::NewTile(faces_[0].get());
  loose->SetRect(Cell(0, 0, kW, kH));
  detached.AddTile(loose);
  EXPECT_EQ(detached.RightClick(10, 10), Screen::kClickNoWindowOrFace);
  EXPECT_EQ(detached.DoubleClick(10, 10), Screen::kClickNoWindowOrFace);
  EXPECT_EQ(detached.MissedTiles().Count(), 0);
}

TEST_F(ScreenInteraction, DoubleClickAnimatesTheLastClickedTileAndLeavesItUnselected) {
  Tile* a = Put(0, 0);
  window_.DoubleClickAt(a);
  EXPECT_EQ(faces_[0]->animatedDraws, 1);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(screen_.SelectedTile(), nullptr);
}

// What the Screen tells its observer, in order.
class PlayLog final : public PlayObserver {
 public:
  void ScreenShown(const Screen&) override {}
  void PairMatched(const Tile&, const Tile&) override {}
  void Mistake(const Tile& s, const Tile& c) override { events.push_back({"mistake", &s, &c}); }
  void MistakeWithdrawn(const Tile& s, const Tile& c) override { events.push_back({"withdrawn", &s, &c}); }
  void HintAsked(const Tile&) override {}
  struct Event {
    std::string what;
    const Tile* selected;
    const Tile* clicked;
    bool operator==(const Event& o) const {
      return what == o.what && selected == o.selected && clicked == o.clicked;
    }
  };
  std::vector<Event> events;
};

// A double click on another tile than the selected one asks for its strokes: the wrong pick its first
// press made is taken back (the count, the tiles it listed as missed, the observer's count), and the
// selection stays. An earlier, real mistake stays counted.
TEST_F(ScreenInteraction, ADoubleClickOnASecondTileTakesBackTheWrongPickOfItsFirstPress) {
  PlayLog log;
  game_.SetObserver(&log);
  Tile* a = Put(0, 0, 1);
  Tile* b = Put(1, 0, 2);
  Tile* c = Put(2, 0, 3);
  window_.ClickAt(a);
  window_.ClickAt(c);  // a real mistake
  window_.DoubleClickAt(b);
  game_.SetObserver(nullptr);

  EXPECT_EQ(faces_[1]->animatedDraws, 1) << "the strokes are drawn";
  EXPECT_EQ(screen_.MistakeCount(), 1);
  ASSERT_EQ(screen_.MissedTiles().Count(), 2);
  EXPECT_EQ(screen_.MissedTiles().At(0), a) << "listed by the real mistake, so it stays";
  EXPECT_EQ(screen_.MissedTiles().At(1), c);
  EXPECT_EQ(screen_.SelectedTile(), a);
  EXPECT_FALSE(b->IsSelected());
  const std::vector<PlayLog::Event> expected = {
      {"mistake", a, c}, {"mistake", a, b}, {"withdrawn", a, b}};
  EXPECT_EQ(log.events, expected);

  // A click on b that stands alone stays a mistake, and a double click on it later withdraws only
  // the pick of its own first press.
  window_.ClickAt(b);
  EXPECT_EQ(screen_.MistakeCount(), 2);
  window_.DoubleClickAt(b);
  EXPECT_EQ(screen_.MistakeCount(), 2);
  EXPECT_EQ(screen_.MissedTiles().Count(), 3);
}

TEST_F(ScreenInteraction, DoubleClickOnATileThatSlidIntoTheGapIsALeftClick) {
  Tile* t[3];
  for (int i = 0; i < 3; ++i) t[i] = Put(i, 0);
  Match(t[0], t[1]);
  window_.ClickAt(t[0]);
  // The first press matches; the double-click message then hits t[2], which slid into t[1]'s cell.
  plat::Point p{kW + kW / 2, kH / 2};
  plat::test::DoubleClick(window_.id(), p.x, p.y);
  plat::ProcessPendingMessages();
  EXPECT_TRUE(t[1]->IsRemoved());
  // The second gap (t[0]'s cell) ties row and column at the click point and nothing lies below it.
  EXPECT_EQ(t[2]->GetRect(), Cell(1, 0, kW, kH));
  EXPECT_EQ(faces_[2]->animatedDraws, 0);
  // It took the left click, so it is now selected.
  EXPECT_EQ(screen_.SelectedTile(), t[2]);
}

TEST_F(ScreenInteraction, PaintDrawsOnlyTilesOverlappingTheRectangle) {
  Put(0, 0);
  Put(1, 0);
  Put(0, 1);
  auto dc = plat::CreateMemoryContext(640, 400);
  for (auto& face : faces_) face->draws = 0;
  plat::Rect part = Cell(1, 0, kW, kH);
  EXPECT_EQ(screen_.Paint(dc.get(), &part), 0);
  EXPECT_EQ(faces_[0]->draws, 0);
  EXPECT_EQ(faces_[1]->draws, 1);
  EXPECT_EQ(faces_[2]->draws, 0);
  EXPECT_EQ(screen_.Paint(dc.get(), nullptr), 0);
  EXPECT_EQ(faces_[0]->draws, 1);
  EXPECT_EQ(screen_.Paint(nullptr, nullptr), Screen::kPaintNoContext);
}

TEST(ScreenOwnership, DestroyingAScreenDeletesTheTilesItStillHolds) {
  struct CountedTile : Tile {
    explicit CountedTile(int* count) : count_(count) {}
    ~CountedTile() override { ++*count_; }
    int* count_;
  };
  int deleted = 0;
  {
    Screen screen;
    for (int i = 0; i < 3; ++i) screen.AddTile(new CountedTile(&deleted));
  }
  EXPECT_EQ(deleted, 3);
}

}  // namespace
