#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "base/Utilities.h"

using boardtest::BoardWindow;
using gametest::Faces;
using gametest::SolveCurrentScreen;

namespace {

constexpr plat::Color kBlack = plat::Rgb(0, 0, 0);
constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);

// A Game of `pairs` rows dealt `perScreen` Tiles to a Screen in a 640 x 400 board window, with
// waits that pass at once.
class GamePlay : public ::testing::Test {
 protected:
  void Start(int pairs, int32_t perScreen) {
    faces_ = std::make_unique<Faces>(pairs);
    faces_->DealInto(game_);
    game_.AttachWindow(window_.id());
    ASSERT_EQ(game_.DealAll(11, perScreen), 0);
    game_.StartClock();
    window_.Route(&game_);
    plat::InvalidateRect(window_.id(), nullptr, true);
    plat::UpdateWindow(window_.id());
  }

  // A tile on the current Screen that is neither partner nor alike of `tile`.
  Tile* Stranger(const Tile* tile) const {
    const Screen* screen = game_.CurrentScreen();
    for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
      Tile* other = screen->Tiles().At(i);
      if (other != tile && !other->IsRemoved() && !other->IsPartnerOf(tile) && !other->IsSameStyleAs(tile))
        return other;
    }
    return nullptr;
  }

  // The message that the pause between Screens should show, drawn apart on a fresh surface.
  static std::unique_ptr<plat::DrawContext> ExpectedMessage(const char* text) {
    auto dc = plat::CreateMemoryContext(640, 400);
    plat::Rect all{0, 0, 640, 400};
    dc->FillRect(all, plat::BlackBrush());
    dc->SetTextColor(kWhite);
    dc->SetBackgroundColor(kBlack);
    DrawTextVCentred(dc.get(), text, -1, all, plat::kTextCenter);
    return dc;
  }

  // Compares the window with `expected` as the pause between Screens begins.
  void CompareDuringPause(const plat::DrawContext* expected, int* mismatches, bool* compared) {
    ticks_.probe = [this, expected, mismatches, compared](uint32_t ms) {
      if (ms < 2000) return;  // a match's short wait
      *compared = true;
      for (int32_t y = 120; y < 280; ++y)
        for (int32_t x = 0; x < 640; x += 2)
          if (window_.Pixel(x, y) != expected->GetPixel(x, y)) ++*mismatches;
    };
  }

  boardtest::FakeTicks ticks_;
  BoardWindow window_{640, 400};
  std::unique_ptr<Faces> faces_;
  Game game_;
};

TEST_F(GamePlay, ThreeScreensPauseThreeThenTwoSecondsAndPausesDoNotCount) {
  Start(6, 4);
  ASSERT_EQ(game_.screens.Count(), 3);
  game_.SetCaption("\nof level 6");
  const uint32_t started = game_.startTick;

  ticks_.Advance(4000);
  auto expected = ExpectedMessage("Loading screen 2\nof level 6 ...");
  int mismatches = 0;
  bool compared = false;
  CompareDuringPause(expected.get(), &mismatches, &compared);
  SolveCurrentScreen(game_, window_);
  ticks_.probe = nullptr;
  EXPECT_TRUE(compared);
  EXPECT_EQ(mismatches, 0);
  const uint32_t firstPause = game_.startTick - started;
  EXPECT_EQ(firstPause, 3000u);
  EXPECT_EQ(ticks_.waits, (std::vector<uint32_t>{100, 100, 3000}));
  EXPECT_EQ(game_.CurrentScreenIndex(), 1);

  ticks_.Advance(4000);
  SolveCurrentScreen(game_, window_);
  const uint32_t secondPause = game_.startTick - started - firstPause;
  EXPECT_EQ(secondPause, 2000u);

  ticks_.Advance(2000);
  SolveCurrentScreen(game_, window_);
  EXPECT_TRUE(game_.IsFinished());
  // 10 s of play and six 100 ms match waits; the 5 s of pauses are left out.
  EXPECT_EQ(game_.seconds, 10u);
  EXPECT_EQ(ticks_.waits.back(), 100u);  // no pause after the last Screen
  EXPECT_EQ(game_.TotalMistakes(), 0);
  EXPECT_EQ(game_.screens.Count(), 3);
  // The finished Game ignores clicks.
  EXPECT_EQ(game_.LeftClick(10, 10), 0);
  EXPECT_EQ(game_.Paint(nullptr, nullptr), Game::kPaintNoContext);
}

TEST_F(GamePlay, OneScreenWithAMistakeShowsScreenTwoAndDealsBothPairsBack) {
  Start(3, 30);
  ASSERT_EQ(game_.screens.Count(), 1);
  Screen* first = game_.CurrentScreen();
  Tile* a = gametest::FirstLiveTile(first);
  Tile* c = Stranger(a);
  ASSERT_NE(c, nullptr);
  window_.ClickAt(a);
  window_.ClickAt(c);
  ASSERT_EQ(first->MistakeCount(), 1);

  // Without a caption the message is the single line.
  auto expected = ExpectedMessage("Loading screen 2 ...");
  int mismatches = 0;
  bool compared = false;
  CompareDuringPause(expected.get(), &mismatches, &compared);
  const uint32_t before = game_.startTick;
  SolveCurrentScreen(game_, window_);
  ticks_.probe = nullptr;
  EXPECT_TRUE(compared);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(game_.startTick - before, 3000u);

  ASSERT_FALSE(game_.IsFinished());
  ASSERT_EQ(game_.screens.Count(), 2);
  Screen* again = game_.CurrentScreen();
  EXPECT_EQ(game_.CurrentScreenIndex(), 1);
  ASSERT_EQ(again->Tiles().Count(), 4);
  EXPECT_EQ(game_.tiles.Count(), 10);
  // Fresh copies of the two missed Tiles and their partners, live and laid out.
  for (int32_t i = 0; i < 4; ++i) {
    Tile* tile = again->Tiles().At(i);
    EXPECT_FALSE(tile->IsRemoved());
    EXPECT_FALSE(tile->GetRect().IsEmpty());
    EXPECT_NE(tile, a);
    EXPECT_NE(tile, c);
    EXPECT_NE(again->FindPartner(tile), nullptr);
  }
  EXPECT_GE(Game::FindTileByFace(again->Tiles(), a->Face()), 0);
  EXPECT_GE(Game::FindTileByFace(again->Tiles(), c->Face()), 0);

  SolveCurrentScreen(game_, window_);
  EXPECT_TRUE(game_.IsFinished());
  EXPECT_EQ(game_.TotalMistakes(), 1);
}

TEST_F(GamePlay, OutOfMemoryWhileReturningPairsEndsTheGameWithoutDone) {
  Start(2, 30);
  Screen* screen = game_.CurrentScreen();
  Tile* a = gametest::FirstLiveTile(screen);
  window_.ClickAt(a);
  window_.ClickAt(Stranger(a));
  // Match the first pair (a is still selected), then make the list of Tiles in play unable to grow
  // before the last match.
  window_.ClickAt(screen->FindLivePartner(a));
  Tile* c = gametest::FirstLiveTile(screen);
  window_.ClickAt(c);
  PtrVector<Tile>::FailNextGrowths(1);
  ASSERT_NE(screen->FindLivePartner(c), nullptr);
  const plat::Rect r = screen->FindLivePartner(c)->GetRect();
  EXPECT_EQ(game_.LeftClick((r.left + r.right) / 2, (r.top + r.bottom) / 2), Game::kReturnOutOfMemory);
  PtrVector<Tile>::FailNextGrowths(0);
  EXPECT_TRUE(game_.IsFinished());
  EXPECT_EQ(game_.screens.Count(), 1);
  // The Game's full list could not take the copies, so none was kept; the clock was never stopped.
  EXPECT_EQ(game_.tiles.Count(), 4);
  EXPECT_EQ(game_.StopClock(), 0);
}

TEST_F(GamePlay, HintBringsThePairBackOnALaterScreenWithoutAMistake) {
  Start(4, 4);
  ASSERT_EQ(game_.screens.Count(), 2);
  Tile* hinted = gametest::FirstLiveTile(game_.CurrentScreen());
  TileTopper* face = hinted->Face();
  window_.RightClickAt(hinted);
  SolveCurrentScreen(game_, window_);

  // The second Screen is dealt afresh together with the copies: six Tiles on 4 + 2.
  ASSERT_EQ(game_.screens.Count(), 3);
  EXPECT_EQ(game_.screens.At(1)->Tiles().Count() + game_.screens.At(2)->Tiles().Count(), 6);
  EXPECT_EQ(game_.TotalMistakes(), 0);
  bool found = false;
  for (int32_t s = 1; s < 3; ++s)
    found = found || Game::FindTileByFace(game_.screens.At(s)->Tiles(), face) >= 0;
  EXPECT_TRUE(found);
  SolveCurrentScreen(game_, window_);
  SolveCurrentScreen(game_, window_);
  EXPECT_TRUE(game_.IsFinished());
}

TEST_F(GamePlay, MissedPairStillToComeIsNotCopied) {
  // Two units of the same two faces, one per Screen.
  Faces faces(1);
  for (int i = 0; i < 2; ++i) faces.DealInto(game_);
  game_.AttachWindow(window_.id());
  ASSERT_EQ(game_.DealAll(4, 2), 0);
  window_.Route(&game_);
  ASSERT_EQ(game_.screens.Count(), 2);
  Screen* second = game_.screens.At(1);
  const Tile* waiting[2] = {second->Tiles().At(0), second->Tiles().At(1)};
  window_.RightClickAt(gametest::FirstLiveTile(game_.CurrentScreen()));
  SolveCurrentScreen(game_, window_);
  EXPECT_EQ(game_.tiles.Count(), 4) << "no copies were made";
  ASSERT_EQ(game_.screens.Count(), 2);
  // The later Screen was dealt again with the same two Tiles. (Its address proves nothing: the new
  // Screen may take the freed one's memory.)
  const PtrVector<Tile>& dealt = game_.screens.At(1)->Tiles();
  ASSERT_EQ(dealt.Count(), 2);
  EXPECT_TRUE(dealt.Contains(waiting[0]) && dealt.Contains(waiting[1]));
}

TEST_F(GamePlay, DoubleClickThatSolvesTheLastScreenEndsTheGame) {
  Start(1, 30);
  Screen* screen = game_.CurrentScreen();
  Tile* a = screen->Tiles().At(0);
  Tile* b = screen->Tiles().At(1);
  window_.ClickAt(a);
  // A double-click message on another tile than the last clicked one is taken as a left click.
  const plat::Rect r = b->GetRect();
  EXPECT_EQ(game_.DoubleClick((r.left + r.right) / 2, (r.top + r.bottom) / 2), 0);
  EXPECT_TRUE(game_.IsFinished());
  EXPECT_EQ(game_.StopClock(), Game::kClockKillFailed);  // the end of the Game stopped it
}

TEST_F(GamePlay, RightAndDoubleClicksOnAFinishedGameDoNothing) {
  game_.AttachWindow(window_.id());
  EXPECT_TRUE(game_.IsFinished());
  EXPECT_EQ(game_.LeftClick(5, 5), 0);
  EXPECT_EQ(game_.RightClick(5, 5), 0);
  EXPECT_EQ(game_.DoubleClick(5, 5), 0);
  auto dc = plat::CreateMemoryContext(10, 10);
  EXPECT_EQ(game_.Paint(dc.get(), nullptr), 0);
}

}  // namespace
