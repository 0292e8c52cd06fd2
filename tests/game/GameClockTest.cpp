#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "game/GameTestSupport.h"

using boardtest::BoardWindow;
using gametest::Faces;

namespace {

constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Color kGreen = plat::Rgb(0, 128, 0);

// The time text as it should stand at the bottom right of a 640 x 400 client area.
std::unique_ptr<plat::DrawContext> ExpectedTime(const char* text) {
  auto dc = plat::CreateMemoryContext(640, 400);
  dc->FillRect(plat::Rect{0, 0, 640, 400}, plat::Brush{kGreen});
  dc->SetTextColor(kWhite);
  dc->SetBackgroundOpaque(true);
  dc->SetBackgroundColor(kGreen);
  plat::Rect all{0, 0, 640, 400};
  dc->DrawText(text, -1, &all, plat::kTextSingleLine | plat::kTextBottom | plat::kTextRight);
  return dc;
}

// Pixels of the bottom-right corner (where the time stands) that differ from `expected`.
int CornerMismatches(const BoardWindow& window, const plat::DrawContext& expected) {
  int mismatches = 0;
  for (int32_t y = 360; y < 400; ++y)
    for (int32_t x = 400; x < 640; ++x)
      if (window.Pixel(x, y) != expected.GetPixel(x, y)) ++mismatches;
  return mismatches;
}

int CountWhite(const BoardWindow& window) {
  int white = 0;
  for (int32_t y = 360; y < 400; ++y)
    for (int32_t x = 400; x < 640; ++x)
      if (window.Pixel(x, y) == kWhite) ++white;
  return white;
}

class GameClock : public ::testing::Test {
 protected:
  GameClock() {
    game_.AttachWindow(window_.id());
    window_.Route(&game_);
    plat::InvalidateRect(window_.id(), nullptr, true);
    plat::UpdateWindow(window_.id());
  }
  boardtest::FakeTicks ticks_{50000};
  BoardWindow window_{640, 400};
  Game game_;
};

TEST_F(GameClock, StartsOnceAndStopsOnce) {
  EXPECT_EQ(game_.StopClock(), Game::kClockAlreadySet);
  ASSERT_EQ(game_.StartClock(), 0);
  EXPECT_NE(game_.timerId, 0u);
  EXPECT_EQ(game_.StartClock(), Game::kClockAlreadySet);
  EXPECT_EQ(game_.StopClock(), 0);
  EXPECT_EQ(game_.StopClock(), Game::kClockKillFailed);
  // A stopped clock never starts again.
  EXPECT_EQ(game_.StartClock(), Game::kClockAlreadySet);
}

TEST_F(GameClock, TimerShowsTheSecondsAtTheBottomRightInWhiteOnGreen) {
  ASSERT_EQ(game_.StartClock(), 0);
  const uint32_t start = game_.startTick;

  GameTimerProc(plat::kNoWindow, plat::kMsgTimer, game_.timerId + 999, start + 9000);
  EXPECT_EQ(game_.seconds, 0u);
  EXPECT_EQ(CountWhite(window_), 0);

  GameTimerProc(plat::kNoWindow, plat::kMsgTimer, game_.timerId, start + 42999);
  EXPECT_EQ(game_.seconds, 42u);
  EXPECT_GT(CountWhite(window_), 0);
  EXPECT_EQ(CornerMismatches(window_, *ExpectedTime("42 seconds")), 0);
}

TEST_F(GameClock, PausesMoveTheStartForward) {
  ASSERT_EQ(game_.StartClock(), 0);
  ticks_.Advance(3000);
  game_.BeginPause();
  ticks_.Advance(60000);
  game_.EndPause();
  ticks_.Advance(2000);
  game_.ShowTime(plat::TickCount(), nullptr);
  EXPECT_EQ(game_.seconds, 5u);
}

// A window that pauses the Game may open while the Game pauses between Screens, or the other way round:
// the time stands still from the first pause to the last end, and the clock's ticks show it standing.
TEST_F(GameClock, NestedPausesStopTheTimeUntilTheLastEnds) {
  ASSERT_EQ(game_.StartClock(), 0);
  ticks_.Advance(4000);
  game_.BeginPause();
  ticks_.Advance(30000);
  game_.BeginPause();
  ticks_.Advance(30000);
  game_.EndPause();
  GameTimerProc(plat::kNoWindow, plat::kMsgTimer, game_.timerId, plat::TickCount());
  EXPECT_EQ(game_.seconds, 4u);
  ticks_.Advance(4000);
  game_.EndPause();
  game_.EndPause();  // one end too many changes nothing
  ticks_.Advance(1000);
  GameTimerProc(plat::kNoWindow, plat::kMsgTimer, game_.timerId, plat::TickCount());
  EXPECT_EQ(game_.seconds, 5u);
}

TEST_F(GameClock, TheClockSurvivesTheTickCounterWrapping) {
  boardtest::FakeTicks nearWrap(0xFFFFFF00u);
  ASSERT_EQ(game_.StartClock(), 0);
  game_.BeginPause();
  nearWrap.Advance(1000);  // the pause crosses zero
  game_.EndPause();
  nearWrap.Advance(7000);
  game_.ShowTime(plat::TickCount(), nullptr);
  EXPECT_EQ(game_.seconds, 7u);
}

TEST_F(GameClock, RealTimerCallbackFindsItsGame) {
  ASSERT_EQ(game_.StartClock(), 0);
  ticks_.Advance(7000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (game_.seconds == 0 && std::chrono::steady_clock::now() < deadline) {
    plat::ProcessPendingMessages();
    plat::YieldProcessor();
  }
  EXPECT_GE(game_.seconds, 7u);
  EXPECT_GT(CountWhite(window_), 0);
}

TEST_F(GameClock, FinishingShowsDoneAtWithTheFinalSeconds) {
  Faces faces(1);
  faces.DealInto(game_);
  ASSERT_EQ(game_.DealAll(3, 30), 0);
  ASSERT_EQ(game_.StartClock(), 0);
  plat::InvalidateRect(window_.id(), nullptr, true);
  plat::UpdateWindow(window_.id());
  ticks_.Advance(12000);
  Screen* screen = game_.CurrentScreen();
  window_.ClickAt(screen->Tiles().At(0));
  window_.ClickAt(screen->Tiles().At(1));
  ASSERT_TRUE(game_.IsFinished());
  EXPECT_EQ(game_.seconds, 12u);
  EXPECT_EQ(CornerMismatches(window_, *ExpectedTime("Done! at 12 seconds")), 0);
  // The stopped clock keeps the final value.
  ticks_.Advance(5000);
  EXPECT_EQ(game_.seconds, 12u);
}

// With the mistakes shown, the clock counts them beside the time, each word in the singular for one;
// a withdrawn mistake (a double click) makes the text shorter, and nothing of the longer one stays.
// Without, the text is the seconds alone, "1 seconds" too.
TEST_F(GameClock, TheClockCountsTheMistakesWhenAskedTo) {
  Faces faces(3);
  faces.DealInto(game_);
  ASSERT_EQ(game_.DealAll(3, 30), 0);
  ASSERT_EQ(game_.StartClock(), 0);
  plat::InvalidateRect(window_.id(), nullptr, true);
  plat::UpdateWindow(window_.id());
  Screen* screen = game_.CurrentScreen();
  ASSERT_NE(screen, nullptr);
  const auto tileOf = [&](int face) -> Tile* {
    for (int32_t i = 0; i < screen->Tiles().Count(); ++i)
      if (screen->Tiles().At(i)->Face() == faces.faces[face].get()) return screen->Tiles().At(i);
    return nullptr;
  };
  const auto shows = [&](uint32_t seconds, const char* text) {
    game_.ShowTime(game_.startTick + seconds * 1000, nullptr);
    return CornerMismatches(window_, *ExpectedTime(text));
  };
  EXPECT_EQ(shows(1, "1 seconds"), 0) << "off: the seconds alone";

  game_.showMistakes = true;
  EXPECT_EQ(shows(1, "1 second, 0 mistakes"), 0);
  window_.ClickAt(tileOf(0));
  window_.ClickAt(tileOf(2));
  EXPECT_EQ(shows(12, "12 seconds, 1 mistake"), 0);
  window_.ClickAt(tileOf(4));
  EXPECT_EQ(shows(12, "12 seconds, 2 mistakes"), 0);
  // The click on the tile was the first press of a double click: its wrong pick is taken back, and
  // the shorter text covers the longer one whole.
  const plat::Rect last = tileOf(4)->GetRect();
  game_.DoubleClick((last.left + last.right) / 2, (last.top + last.bottom) / 2);
  EXPECT_EQ(game_.TotalMistakes(), 1);
  EXPECT_EQ(shows(12, "12 seconds, 1 mistake"), 0);
  window_.ClickAt(tileOf(0));  // deselects
  window_.ClickAt(tileOf(1));  // selects
  window_.ClickAt(tileOf(0));  // matches
  EXPECT_EQ(shows(61, "61 seconds, 1 mistake"), 0);
}

}  // namespace
