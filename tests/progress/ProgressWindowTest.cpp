// The Progress window on the shipped demo TileSet: each pair's tile in the kana chart, tinted by its
// standing and showing its stroke face; the plot's bars and line; the ways it closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Controls.h"
#include "platform/TestDriver.h"
#include "progress/ProgressWindow.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {

constexpr PairStanding kStandings[] = {PairStanding::kNew, PairStanding::kLearningLow,
                                       PairStanding::kLearningMiddle, PairStanding::kLearningHigh,
                                       PairStanding::kLearned};

class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadTileSetFile(BuildDir() + "/play/HiraDemo.til", &tileSet_), 0);
    owner_ = MakePlainWindow("Owner", 40, 40, 400, 300);
  }
  void TearDown() override {
    plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // Every pair of the TileSet, the standings taken in turn from the five.
  ProgressFigures Figures() const {
    ProgressFigures figures;
    for (int32_t g = 0; g < tileSet_.GroupCount(); ++g)
      for (int32_t row = 0; row < tileSet_.GroupAt(g)->RowCount(); ++row) {
        figures.standings.push_back(kStandings[figures.pairs.size() % 5]);
        figures.pairs.push_back(PairKey{g, row});
      }
    return figures;
  }

  ProgressWindow* Open(ProgressFigures figures) {
    auto* window = new ProgressWindow(owner_, &tileSet_, std::move(figures));
    EXPECT_TRUE(window->Build("Ann", "HiraDemo.til"));
    plat::UpdateWindow(window->Window());
    return window;
  }

  plat::Color Pixel(const ProgressWindow* window, int32_t x, int32_t y) const {
    return plat::test::SurfacePixel(window->Window(), x, y);
  }

  TileSet tileSet_;
  plat::WindowId owner_ = plat::kNoWindow;
};

TEST_F(ProgressWindowTest, EachPairsTileSitsInTheChartTintedByItsStandingWithItsFace) {
  ProgressWindow* window = Open(Figures());
  EXPECT_EQ(plat::GetWindowText(window->Window()), "Your Progress");
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  ASSERT_EQ(window->Figures().pairs.size(), 15u);
  ASSERT_TRUE(window->IsKanaChart());

  // a i u e o / ka ... ko / sa ... so: five to a line, the lines one below the other.
  const plat::Rect a = window->TileRect(0);
  EXPECT_EQ(window->TileRect(4).top, a.top);
  EXPECT_GT(window->TileRect(4).left, window->TileRect(3).left);
  EXPECT_EQ(window->TileRect(5).left, a.left);
  EXPECT_GT(window->TileRect(5).top, a.top);
  EXPECT_EQ(window->TileRect(10).left, a.left);

  for (size_t i = 0; i < 15; ++i) {
    const plat::Rect r = window->TileRect(i);
    ASSERT_GT(r.Width(), 16) << i;
    const plat::Color tint = TintOf(kStandings[i % 5]);
    EXPECT_EQ(Pixel(window, r.left + 1, r.top + 1), tint) << "pair " << i;
    EXPECT_EQ(Pixel(window, r.right - 3, r.bottom - 3), tint) << "pair " << i;
    // The stroke face is drawn inside, small enough for the tile.
    int32_t inked = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (plat::RedOf(Pixel(window, x, y)) < 100 && plat::GreenOf(Pixel(window, x, y)) < 100) ++inked;
    EXPECT_GT(inked, 10) << "pair " << i;
  }
}

// Each tile pictures the pair's symbol (its stroke face, shrunk to fill the tile), not its partner (the
// romanization, a short line of text far smaller than the tile).
TEST_F(ProgressWindowTest, EachTilePicturesTheSymbolNotItsPartner) {
  ProgressWindow* window = Open(Figures());
  for (size_t i = 0; i < window->Figures().pairs.size(); ++i) {
    const plat::Rect r = window->TileRect(i);
    int32_t top = r.bottom, bottom = r.top, left = r.right, right = r.left;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (plat::RedOf(Pixel(window, x, y)) < 100 && plat::GreenOf(Pixel(window, x, y)) < 100) {
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    const int32_t extent = std::max(bottom - top, right - left);
    EXPECT_GE(extent, r.Height() / 2) << "pair " << i << ": the ink spans " << extent << " of " << r.Height();
  }
}

TEST_F(ProgressWindowTest, ThePlotShowsTheReviewsAsBarsAndTheLearnedPairsAsALine) {
  ProgressFigures figures = Figures();
  for (int32_t d = 0; d < ProgressFigures::kDays; ++d)
    figures.days[static_cast<size_t>(d)] = ProgressDay{d, d < 15 ? 0 : 40};
  ProgressWindow* window = Open(std::move(figures));
  const plat::Rect plot = window->PlotRect();
  const int32_t inside = plot.Width() - 2;
  // The scale runs to 50; a day's bar rises in proportion to its reviews.
  auto barHeight = [&](int32_t day) {
    const int32_t x = plot.left + 1 + (2 * day + 1) * inside / (2 * ProgressFigures::kDays);
    int32_t height = 0;
    for (int32_t y = plot.top; y < plot.bottom; ++y) height += Pixel(window, x, y) == kPlotReviews;
    return height;
  };
  const int32_t full = plot.Height() - 4;
  EXPECT_EQ(barHeight(0), 0);
  for (int32_t day : {1, 10, 29}) EXPECT_NEAR(barHeight(day), day * full / 50, 2) << "day " << day;

  // The learned pairs: none for the first fifteen days, then 40 of 50.
  auto learnedAt = [&](int32_t day) {
    const int32_t x = plot.left + 1 + (2 * day + 1) * inside / (2 * ProgressFigures::kDays);
    for (int32_t y = plot.top; y < plot.bottom; ++y)
      if (Pixel(window, x, y) == kPlotLearned) return plot.bottom - 2 - y;
    return -1;
  };
  EXPECT_NEAR(learnedAt(5), 0, 2);
  EXPECT_NEAR(learnedAt(25), 40 * full / 50, 3);
}

TEST_F(ProgressWindowTest, EscapeReturnAndItsButtonCloseItAndEnableTheOwner) {
  for (const char* way : {"button", "escape", "return"}) {
    ProgressWindow* window = Open(Figures());
    const plat::WindowId shown = window->Window();
    ASSERT_FALSE(plat::IsWindowEnabled(owner_)) << way;
    const plat::WindowId button = plat::GetControl(shown, kProgressOkButton);
    if (std::string(way) == "button") plat::test::PressButton(button);
    if (std::string(way) == "escape") plat::test::PressKey(shown, 0x1B);
    if (std::string(way) == "return") plat::test::PressKey(shown, 0x0D);
    plat::ProcessPendingMessages();
    EXPECT_FALSE(plat::IsWindow(shown)) << way;
    EXPECT_TRUE(plat::IsWindowEnabled(owner_)) << way;
  }
}

}  // namespace

TEST(ProgressHeading, NamesThePlayerOrYouAndTheTileSetWithoutItsEnding) {
  struct Case {
    const char* player;
    const char* file;
    const char* heading;
  };
  const Case cases[] = {
      {"Ann", "Kanji1.til", "Progress of player \"Ann\" with TileSet \"Kanji1\""},
      {"", "Hiragana.TIL", "Your progress with TileSet \"Hiragana\""},
      {"", "notes.til.bak", "Your progress with TileSet \"notes.til.bak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressHeading(c.player, c.file), c.heading) << c.file;
}
