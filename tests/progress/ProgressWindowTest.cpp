// The Progress window on the shipped demo TileSet: each pair's tile in the kana chart, tinted by its
// standing and showing its stroke face; the plot's bars and line; the ways it closes.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/TestDriver.h"
#include "progress/ProgressWindow.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "faces/Text_TileTopper.h"

// Builds real progress windows over a plain owner window and checks the rectangles they report
// against the pixels of their painted surface. The figures are made by hand instead of coming from
// a schedule: the five standings are dealt out in turn, so pair i is expected in the tint of
// kStandings[i % 5]. A test first needs a TileSet and an owner, then constructs the window, calls
// Build and then UpdateWindow, and only after that reads pixels. The window gets the TileSet as a
// plain pointer, so the TileSet has to outlive it. The last window test starts this same program
// again with a changed environment, for which environ is needed.
extern char** environ;

namespace {

// Pairs are matched to this table by index modulo 5, both when figures are made and when tints are
// checked, so a change of its length has to reach those places too.
constexpr PairStanding kStandings[] = {PairStanding::kNew, PairStanding::kLearningLow,
                                       PairStanding::kLearningMiddle, PairStanding::kLearningHigh,
                                       PairStanding::kLearned};

class ProgressWindowTest : public ::testing::Test {
 protected:
  // If loading fails, the ASSERT leaves before the owner is made and the test body is skipped, but
  // TearDown still runs, with owner_ at kNoWindow.
  void SetUp() override {
    ASSERT_EQ(LoadTileSetFile(BuildDir() + "/play/HiraDemo.til", &tileSet_), 0);
    owner_ = MakePlainWindow("Owner", 40, 40, 400, 300);
  }
  void TearDown() override {
    plat::DestroyWindow(owner_);
    // Messages left by the destruction are handled here, while tileSet_, to which the progress
    // window points, still exists.
    plat::ProcessPendingMessages();
  }

  // Every pair of the TileSet, the standings taken in turn from the five.
  ProgressFigures Figures() const {
    ProgressFigures figures;
    for (int32_t g = 0; g < tileSet_.GroupCount(); ++g)
      for (int32_t row = 0; row < tileSet_.GroupAt(g)->RowCount(); ++row) {
        // The standing goes in before the pair, so figures.pairs.size() is still the index of the
        // pair being added: pair 7 gets kStandings[2]. With the two lines swapped, the standings
        // would be shifted by one against the checks.
        figures.standings.push_back(kStandings[figures.pairs.size() % 5]);
        figures.pairs.push_back(PairKey{g, row});
      }
    return figures;
  }

  // Builds and paints a window at once, so that a test can read pixels without running messages
  // first. The tests do not delete the returned pointer; the one that closes the window keeps its
  // id and asks about that afterwards.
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
  // The owner is disabled as long as the progress window is open; the closing test checks that it
  // is enabled again.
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
    // The right and bottom edges are exclusive, so this samples one pixel in from the top left
    // corner and the third from the bottom right, away from the face in the middle.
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
    // The bounds start inside out, so the first dark pixel sets all four. A tile without ink keeps
    // them so, which makes the extent negative and fails the check below.
    int32_t top = r.bottom, bottom = r.top, left = r.right, right = r.left;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (plat::RedOf(Pixel(window, x, y)) < 100 && plat::GreenOf(Pixel(window, x, y)) < 100) {
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    // The larger of the two directions counts, since a flat or narrow symbol fills the tile in
    // only one of them. A tile 30 pixels high needs ink spanning at least 15.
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
    // The middle of the day's column, in whole numbers: with 30 days and 300 pixels inside, day 10
    // is at 21 * 300 / 60 = 105. The 1 added steps over the frame's left pixel.
    const int32_t x = plot.left + 1 + (2 * day + 1) * inside / (2 * ProgressFigures::kDays);
    int32_t height = 0;
    // Counts the pixels in the bar's colour over the whole column, so one painted over in another
    // colour is missing from the height.
    for (int32_t y = plot.top; y < plot.bottom; ++y) height += Pixel(window, x, y) == kPlotReviews;
    return height;
  };
  // The height that the scale's 50 reaches. If it is 100 pixels, day 10 with its 10 reviews should
  // be 20 high and day 29 should be 58.
  const int32_t full = plot.Height() - 4;
  EXPECT_EQ(barHeight(0), 0);
  for (int32_t day : {1, 10, 29}) EXPECT_NEAR(barHeight(day), day * full / 50, 2) << "day " << day;

  // The learned pairs: none for the first fifteen days, then 40 of 50.
  auto learnedAt = [&](int32_t day) {
    const int32_t x = plot.left + 1 + (2 * day + 1) * inside / (2 * ProgressFigures::kDays);
    // Searches from the top down, so the line's upper edge is what is measured, as the distance
    // above row plot.bottom - 2; a line on that row reads 0.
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
    // What the press left in the queue has to be handled before the window's end and the owner's
    // state are checked.
    plat::ProcessPendingMessages();
    EXPECT_FALSE(plat::IsWindow(shown)) << way;
    EXPECT_TRUE(plat::IsWindowEnabled(owner_)) << way;
  }
}

// A TileSet of `count` pairs of text faces, as large as the joyo kanji or larger.
std::unique_ptr<TileSet> NumberedTileSet(int32_t count) {
  auto tileSet = std::make_unique<TileSet>();
  for (int32_t i = 0; i < count; ++i) {
    // The group goes to the TileSet and the faces to the group as raw pointers, and nothing here
    // deletes them. Each group holds one face a side, for example "#7" and "n7", and so makes one
    // pair.
    auto* group = new MatchGroup(2);
    for (int side = 0; side < 2; ++side) {
      auto* face = new Text_TileTopper();
      face->SetText(((side == 0 ? "#" : "n") + std::to_string(i)).c_str());
      group->AddFace(side, face);
    }
    tileSet->AppendGroup(group);
  }
  return tileSet;
}

// Takes only row 0 of each group, unlike the fixture's Figures, which goes through the rows as
// well.
ProgressFigures FiguresOf(const TileSet& tileSet) {
  ProgressFigures figures;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    figures.standings.push_back(kStandings[figures.pairs.size() % 5]);
    figures.pairs.push_back(PairKey{g, 0});
  }
  return figures;
}

// Every pair has a tile of its own, and scrolling through the lines (where they do not fit) shows each
// one in its tint: none is left out, however many there are.
TEST(ProgressWindowSizes, EveryPairIsDrawnScrollingWhereTheyDoNotFit) {
  const plat::WindowId owner = MakePlainWindow("Owner", 40, 40, 400, 300);
  for (int32_t count : {60, 2136, 10000}) {
    std::unique_ptr<TileSet> tileSet = NumberedTileSet(count);
    auto* window = new ProgressWindow(owner, tileSet.get(), FiguresOf(*tileSet));
    ASSERT_TRUE(window->Build("", "Numbers.til")) << count;
    plat::UpdateWindow(window->Window());
    const plat::WindowId shown = window->Window();
    const plat::Rect area = window->TileArea();
    EXPECT_EQ(window->Scrolls(), count > 60) << count;

    std::set<std::pair<int32_t, int32_t>> places;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
      const plat::Rect r = window->TileRect(i);
      ASSERT_GE(r.Width(), 8) << count << " pair " << i;
      EXPECT_GE(r.left, area.left) << count << " pair " << i;
      EXPECT_LE(r.right, area.right) << count << " pair " << i;
      // Rectangles are asked for before any scrolling, also for tiles outside the visible area;
      // distinct top left corners prove that no two pairs share a place.
      places.insert({r.left, r.top});
    }
    EXPECT_EQ(places.size(), static_cast<size_t>(count)) << "tiles on top of each other, " << count;

    const plat::WindowId bar = plat::GetControl(shown, kProgressScrollBar);
    EXPECT_EQ(bar != plat::kNoWindow, window->Scrolls()) << count;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (int32_t step = 0;; ++step) {
      for (size_t i = 0; i < seen.size(); ++i) {
        const plat::Rect r = window->TileRect(i);
        // A tile cut by the area's edge is passed over in this step and has to be found whole in
        // another one.
        if (r.top < area.top || r.bottom > area.bottom) continue;
        const plat::Color tint = TintOf(kStandings[i % 5]);
        if (plat::test::SurfacePixel(shown, r.left + 1, r.top + 1) == tint &&
            plat::test::SurfacePixel(shown, r.right - 3, r.bottom - 3) == tint)
          seen[i] = true;
      }
      if (bar == plat::kNoWindow) break;
      const int32_t before = window->TopLine();
      plat::test::ClickScrollArrow(bar, false);
      plat::UpdateWindow(shown);
      // The end is reached when a click no longer moves the top line. Until then each click must
      // move it by exactly one, so that no line is skipped, and the bound on step ends a loop that
      // never stops scrolling.
      if (window->TopLine() == before) break;
      ASSERT_EQ(window->TopLine(), before + 1) << count;
      ASSERT_LT(step, count) << count;
    }
    size_t missing = 0;
    for (bool s : seen) missing += !s;
    EXPECT_EQ(missing, 0u) << "pairs never shown of " << count;
    // The window goes before the TileSet it points to, which is freed at the end of this round.
    plat::DestroyWindow(shown);
    plat::ProcessPendingMessages();
  }
  plat::DestroyWindow(owner);
  plat::ProcessPendingMessages();
}

// At a device pixel ratio of 2 the faces are drawn at the screen's resolution: a stroke face's tile has
// device pixels that differ within one logical pixel, which a picture made in logical pixels and
// enlarged never has. The check runs in a second run of this program at that ratio.
constexpr const char* kRatioTwoVariable = "TESSORA_TEST_PROGRESS_RATIO2";

TEST(ProgressWindowAtRatioTwo, FacesAreDrawnInDevicePixels) {
  // The variable tells the two runs apart. The first run lacks it, starts the second and only
  // judges its exit status; without this check the second would start a third, and so on.
  if (std::getenv(kRatioTwoVariable) == nullptr) {
    std::string self;
    {
      char path[4096];
      // readlink writes no terminating null, so the path is taken by the length it returns.
      const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
      ASSERT_GT(n, 0);
      self.assign(path, static_cast<size_t>(n));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back(std::string(kRatioTwoVariable) + "=1");
    // Qt reads the scale factor when the application starts, so the ratio cannot be changed within
    // the running program.
    env.push_back("QT_SCALE_FACTOR=2");
    std::vector<char*> envp;
    // The pointers are taken only once env is complete, because a push_back can move the strings
    // and leave earlier pointers dangling. posix_spawn needs the null at the end.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=ProgressWindowAtRatioTwo.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run at ratio 2 failed";
    return;
  }
  TileSet tileSet;
  ASSERT_EQ(LoadTileSetFile(BuildDir() + "/play/Hiragana.til", &tileSet), 0);
  const plat::WindowId owner = MakePlainWindow("Owner", 40, 40, 400, 300);
  auto* window = new ProgressWindow(owner, &tileSet, FiguresOf(tileSet));
  ASSERT_TRUE(window->Build("", "Hiragana.til"));
  plat::UpdateWindow(window->Window());
  const plat::WindowId shown = window->Window();
  // Makes sure that the ratio took effect, since the loops below address device pixels as twice
  // the logical ones.
  ASSERT_EQ(plat::test::SurfaceScale(shown), 2.0);
  int32_t finer = 0, inked = 0;
  for (size_t i = 0; i < window->Figures().pairs.size(); ++i) {
    const plat::Rect r = window->TileRect(i);
    for (int32_t y = 2 * r.top; y < 2 * r.bottom - 2; y += 2)
      for (int32_t x = 2 * r.left; x < 2 * r.right - 2; x += 2) {
        // Stepping by 2 from an even start makes these four the device pixels of one logical
        // pixel: x = 20 and 21 both belong to logical column 10.
        const plat::Color quad[] = {plat::test::SurfaceDevicePixel(shown, x, y),
                                    plat::test::SurfaceDevicePixel(shown, x + 1, y),
                                    plat::test::SurfaceDevicePixel(shown, x, y + 1),
                                    plat::test::SurfaceDevicePixel(shown, x + 1, y + 1)};
        inked += quad[0] == 0;
        // An enlarged logical picture has four equal pixels here and would leave this count at 0.
        // Drawn finely, strokes have edges inside such squares; with 200 inked squares, more than
        // 50 must differ.
        finer += quad[1] != quad[0] || quad[2] != quad[0] || quad[3] != quad[0];
      }
  }
  EXPECT_GT(inked, 100);
  EXPECT_GT(finer, inked / 4) << "the faces are enlarged logical pictures";
  plat::DestroyWindow(shown);
  plat::DestroyWindow(owner);
  plat::ProcessPendingMessages();
}

}  // namespace

TEST(ProgressHeading, NamesThePlayerOrYouAndTheTileSetWithoutItsEnding) {
  struct Case {
    const char* player;
    const char* file;
    const char* heading;
  };
  // The ending is dropped whatever its case, but only at the very end of the name, so
  // "notes.til.bak" stays whole. An empty player name gives the "Your" form.
  const Case cases[] = {
      {"Ann", "Kanji1.til", "Progress of player \"Ann\" with TileSet \"Kanji1\""},
      {"", "Hiragana.TIL", "Your progress with TileSet \"Hiragana\""},
      {"", "notes.til.bak", "Your progress with TileSet \"notes.til.bak\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressHeading(c.player, c.file), c.heading) << c.file;
}
