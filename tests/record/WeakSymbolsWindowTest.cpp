// The weak symbols window on a prepared record: its rows worst first, each pair's faces drawn in its
// row, scrolling, and the practice it hands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "platform/Controls.h"
#include "platform/TestDriver.h"
#include "record/WeakPairs.h"
#include "record/WeakSymbolsWindow.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// A face of a known size that remembers where it was drawn.
class ProbeFace : public boardtest::SizedFace {
 public:
  ProbeFace() : SizedFace(40, 30) {}
  int Draw(plat::DrawContext* dc, const plat::Rect& rect) override {
    drawnAt.push_back(rect);
    return SizedFace::Draw(dc, rect);
  }
  std::vector<plat::Rect> drawnAt;
};

bool Inside(const plat::Rect& inner, const plat::Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

PairCounts Counts(int32_t group, int32_t shown, int32_t missed, int32_t hinted = 0) {
  PairCounts counts;
  counts.pair = PairKey{group, 0};
  counts.shown = shown;
  counts.missed = missed;
  counts.hinted = hinted;
  return counts;
}

class WeakSymbolsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int g = 0; g < 18; ++g) {
      auto* group = new MatchGroup(2);
      for (int side = 0; side < 2; ++side) {
        faces_[g][side] = new ProbeFace();
        group->AddFace(side, faces_[g][side]);
      }
      tileSet_.AppendGroup(group);
    }
    owner_ = MakePlainWindow("Owner", 50, 50, 400, 300);
  }
  void TearDown() override {
    plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  WeakSymbolsWindow* Open(const PlayerRecord& player, const std::string& name = "Ann",
                          const std::string& tileSetName = "Kana.til") {
    auto* window =
        new WeakSymbolsWindow(owner_, &tileSet_, WeakPairs(player, tileSet_),
                              [this](const std::vector<PairKey>& pairs) { practised_.push_back(pairs); });
    EXPECT_TRUE(window->Build(name, tileSetName));
    plat::UpdateWindow(window->Window());
    return window;
  }

  std::vector<int32_t> Groups(const std::vector<PairKey>& pairs) {
    std::vector<int32_t> groups;
    for (const PairKey& pair : pairs) groups.push_back(pair.group);
    return groups;
  }

  TileSet tileSet_;
  ProbeFace* faces_[18][2] = {};
  plat::WindowId owner_ = plat::kNoWindow;
  std::vector<std::vector<PairKey>> practised_;
};

TEST_F(WeakSymbolsWindowTest, ShowsThePairsWorstFirstAndPractisesTheFifteenWeakest) {
  PlayerRecord player{"Ann", {}};
  player.pairs = {Counts(0, 2, 1), Counts(1, 4, 1, 1), Counts(2, 1, 3), Counts(3, 0, 0), Counts(4, 5, 0)};
  for (int g = 5; g < 18; ++g) player.pairs.push_back(Counts(g, 10, g - 4));  // 0.1 up to 1.3
  PairCounts gone = Counts(0, 9, 9);
  gone.pair = PairKey{40, 0};  // a pair the TileSet no longer has
  player.pairs.push_back(gone);
  player.pairs[2].confusedWith = {{PairKey{4, 0}, 1}, {PairKey{7, 0}, 3}};

  WeakSymbolsWindow* window = Open(player);
  ASSERT_TRUE(plat::IsWindow(window->Window()));
  EXPECT_EQ(plat::GetWindowText(window->Window()), "Your Weak Symbols");
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  // Equal shares put the pair with more trouble first; never shown and vanished pairs are left out.
  std::vector<int32_t> order;
  for (const PairCounts& row : window->Rows()) order.push_back(row.pair.group);
  EXPECT_EQ(order, (std::vector<int32_t>{2, 17, 16, 15, 14, 13, 12, 11, 10, 9, 1, 0, 8, 7, 6, 5, 4}));

  // Each row in view shows its pair's two faces, top to bottom in that order; the worst pair's row
  // also shows the pair it is most often confused with.
  int32_t previousTop = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(order.size()); ++i) {
    const plat::Rect row = window->RowRect(i);
    if (row.Width() == 0) break;
    EXPECT_GT(row.top, previousTop);
    previousTop = row.top;
    for (int side = 0; side < 2; ++side) {
      const auto& drawn = faces_[order[static_cast<size_t>(i)]][side]->drawnAt;
      ASSERT_FALSE(drawn.empty()) << "row " << i;
      EXPECT_TRUE(Inside(drawn.front(), row)) << "row " << i;
    }
  }
  ASSERT_FALSE(faces_[7][0]->drawnAt.empty());
  EXPECT_TRUE(Inside(faces_[7][0]->drawnAt.front(), window->RowRect(0)))
      << "the confusion drawn in the worst row";
  EXPECT_TRUE(faces_[3][0]->drawnAt.empty());

  // The list scrolls by rows.
  const plat::WindowId bar = plat::GetControl(window->Window(), kWeakScrollBar);
  ASSERT_NE(bar, plat::kNoWindow) << "seventeen rows do not fit";
  plat::test::ClickScrollArrow(bar, false);
  plat::ProcessPendingMessages();
  EXPECT_EQ(window->TopRow(), 1);
  EXPECT_EQ(window->RowRect(0).Width(), 0);

  const plat::WindowId practise = plat::GetControl(window->Window(), kWeakPractiseButton);
  ASSERT_TRUE(plat::IsWindowEnabled(practise));
  const plat::WindowId shown = window->Window();
  plat::test::PressButton(practise);
  plat::ProcessPendingMessages();
  ASSERT_EQ(practised_.size(), 1u);
  EXPECT_EQ(Groups(practised_[0]),
            (std::vector<int32_t>{2, 17, 16, 15, 14, 13, 12, 11, 10, 9, 1, 0, 8, 7, 6}));
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(WeakSymbolsWindowTest, OnePairWithTroubleIsNoPractice) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 3, 0), Counts(2, 2, 0)}};
  WeakSymbolsWindow* window = Open(player);
  EXPECT_EQ(window->Rows().size(), 3u);
  EXPECT_EQ(plat::GetControl(window->Window(), kWeakScrollBar), plat::kNoWindow);
  EXPECT_FALSE(plat::IsWindowEnabled(plat::GetControl(window->Window(), kWeakPractiseButton)));
  const plat::WindowId shown = window->Window();
  plat::test::PressButton(plat::GetControl(shown, kWeakOkButton));
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
  EXPECT_TRUE(practised_.empty());
}

TEST_F(WeakSymbolsWindowTest, WriteTheseHandsOnEveryPairWorstFirst) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 3, 0), Counts(2, 2, 2)}};
  auto* window = new WeakSymbolsWindow(owner_, &tileSet_, WeakPairs(player, tileSet_), nullptr);
  std::vector<std::vector<PairKey>> written;
  window->SetWriteHandler([&written](const std::vector<PairKey>& pairs) { written.push_back(pairs); });
  ASSERT_TRUE(window->Build("Ann", "Kana.til"));
  const plat::WindowId shown = window->Window();
  const plat::WindowId write = plat::GetControl(shown, kWeakWriteButton);
  ASSERT_NE(write, plat::kNoWindow);
  plat::test::PressButton(write);
  plat::ProcessPendingMessages();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(Groups(written[0]), (std::vector<int32_t>{2, 0, 1}));
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
  // Without a handler there is no such button.
  WeakSymbolsWindow* plain = Open(player);
  EXPECT_EQ(plat::GetControl(plain->Window(), kWeakWriteButton), plat::kNoWindow);
  plat::DestroyWindow(plain->Window());
}

// The heading names the player and the TileSet whatever their length: it breaks into lines, and the
// list begins below it.
TEST_F(WeakSymbolsWindowTest, ALongHeadingBreaksIntoLinesAboveTheList) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 3, 0)}};
  WeakSymbolsWindow* plain = Open(player);
  const int32_t plainTop = plain->RowRect(0).top;
  plat::test::PressButton(plat::GetControl(plain->Window(), kWeakOkButton));
  plat::ProcessPendingMessages();

  WeakSymbolsWindow* window = Open(player, std::string(70, 'n') + " " + std::string(30, 'm'),
                                   "HiraganaYoon with a long name of its own.til");
  const plat::Rect client = plat::GetClientRect(window->Window());
  const int32_t top = window->RowRect(0).top;
  EXPECT_GT(top, plainTop) << "the list makes room for more lines";
  // Every dark pixel above the list lies inside the margins, and the lowest of them belong to a line
  // below the two of a short heading.
  int32_t lowest = -1;
  for (int32_t y = 0; y < top; ++y)
    for (int32_t x = 0; x < client.right; ++x) {
      if (plat::RedOf(plat::test::SurfacePixel(window->Window(), x, y)) > 64) continue;
      EXPECT_GE(x, 4) << "y " << y;
      EXPECT_LT(x, client.right - 4) << "y " << y;
      lowest = y;
    }
  EXPECT_GE(lowest, plainTop) << "the heading's last line";
}

}  // namespace
