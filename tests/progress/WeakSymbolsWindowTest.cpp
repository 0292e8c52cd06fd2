// The weak symbols window on a prepared record: its rows worst first, each pair's faces drawn in its
// row, scrolling, and the practice it hands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "platform/Controls.h"
#include "platform/TestDriver.h"
#include "record/RecordClock.h"
#include "record/WeakPairs.h"
#include "progress/WeakSymbolsWindow.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// A face of a known size that remembers where it was drawn.
class ProbeFace : public boardtest::SizedFace {
 public:
  explicit ProbeFace(int32_t width = 40) : SizedFace(width, 30) {}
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

constexpr int64_t kNow = 1798300800;  // 2026-12-26T12:00:00Z
constexpr int64_t kDay = 86400;

// A pair reviewed twice, the last time `daysAgo` days before now with a stability of two days: the
// longer ago, the lower its predicted recall (below 90 % from two days on). Due two days after.
PairCounts Counts(int32_t group, int64_t daysAgo, int32_t missed, int32_t hinted = 0) {
  PairCounts counts;
  counts.pair = PairKey{group, 0};
  counts.shown = 3;
  counts.missed = missed;
  counts.hinted = hinted;
  counts.schedule.stability = 2;
  counts.schedule.difficulty = 5;
  counts.schedule.lastReview = kNow - daysAgo * kDay;
  counts.schedule.due = counts.schedule.lastReview + 2 * kDay;
  counts.schedule.reps = 2;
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
        new WeakSymbolsWindow(owner_, &tileSet_, WeakPairs(player, tileSet_, ReviewPolicy(), kNow),
                              [this](const std::vector<PairKey>& pairs) { practised_.push_back(pairs); });
    window->SetNow(kNow);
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

TEST_F(WeakSymbolsWindowTest, ShowsTheWeakPairsLowestRecallFirstAndPractisesThemWithTheirConfusions) {
  PlayerRecord player{"Ann", {}};
  // Weak: forgotten just now (group 0: "missed today", first, though its recall reads 100 %), missed or
  // hinted and fading (groups 5 to 17, the later the longer ago), due though never missed (group 1),
  // and forgotten at its last review yesterday though never missed in a Game (group 3).
  PairCounts forgotten = Counts(0, 0, 1);
  forgotten.schedule.lastForgotten = true;
  player.pairs = {forgotten, Counts(1, 3, 0)};
  // Not weak: recalled since and not due (2), new (4).
  player.pairs.push_back(Counts(2, 1, 4));
  PairCounts quiet = Counts(3, 1, 0);
  quiet.schedule.due = kNow + kDay;
  quiet.schedule.lastForgotten = true;
  player.pairs.push_back(quiet);
  PairCounts fresh;
  fresh.pair = PairKey{4, 0};
  fresh.shown = 1;
  fresh.missed = 1;
  player.pairs.push_back(fresh);
  for (int g = 5; g < 18; ++g) player.pairs.push_back(Counts(g, g - 1, 1, g % 2));
  PairCounts gone = Counts(0, 30, 9);
  gone.pair = PairKey{40, 0};  // a pair the TileSet no longer has
  player.pairs.push_back(gone);
  player.pairs[6].confusedWith = {{PairKey{4, 0}, 1}, {PairKey{16, 0}, 3}, {PairKey{2, 0}, 2}};  // group 6

  WeakSymbolsWindow* window = Open(player);
  ASSERT_TRUE(plat::IsWindow(window->Window()));
  EXPECT_EQ(plat::GetWindowText(window->Window()), "Your Weak Symbols");
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  std::vector<int32_t> order;
  for (const PairCounts& row : window->Rows()) order.push_back(row.pair.group);
  EXPECT_EQ(order, (std::vector<int32_t>{0, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 1, 3}));
  EXPECT_EQ(window->RowText(window->Rows()[0]), "missed today, due in 2 days\r\nmissed 1, hinted 0");
  EXPECT_EQ(window->RowText(window->Rows()[14]), "recall 87%, due now\r\nmissed 0, hinted 0");
  EXPECT_EQ(window->RowText(window->Rows()[15]), "recall 94%, due tomorrow\r\nmissed 0, hinted 0");
  EXPECT_EQ(window->RowText(window->Rows()[12]),
            "recall 83%, due now\r\nmissed 1, hinted 0\r\nmost often confused with");

  // Each row in view shows its pair's two faces, top to bottom in that order; group 6's row also shows
  // the pair it is most often confused with.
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
  EXPECT_TRUE(faces_[4][0]->drawnAt.empty());

  // The list scrolls by rows.
  const plat::WindowId bar = plat::GetControl(window->Window(), kWeakScrollBar);
  ASSERT_NE(bar, plat::kNoWindow) << "sixteen rows do not fit";
  plat::test::ClickScrollArrow(bar, false);
  plat::ProcessPendingMessages();
  EXPECT_EQ(window->TopRow(), 1);
  EXPECT_EQ(window->RowRect(0).Width(), 0);

  // The practice: each weak pair followed by its confusions, most often first, fifteen in all.
  const plat::WindowId practise = plat::GetControl(window->Window(), kWeakPractiseButton);
  ASSERT_TRUE(plat::IsWindowEnabled(practise));
  const plat::WindowId shown = window->Window();
  plat::test::PressButton(practise);
  plat::ProcessPendingMessages();
  ASSERT_EQ(practised_.size(), 1u);
  EXPECT_EQ(Groups(practised_[0]), (std::vector<int32_t>{0, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 2, 4}));
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(WeakSymbolsWindowTest, OnePairWithTroubleIsNoPractice) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 1, 2), Counts(2, 1, 0)}};
  WeakSymbolsWindow* window = Open(player);
  EXPECT_EQ(window->Rows().size(), 1u);
  EXPECT_EQ(plat::GetControl(window->Window(), kWeakScrollBar), plat::kNoWindow);
  EXPECT_FALSE(plat::IsWindowEnabled(plat::GetControl(window->Window(), kWeakPractiseButton)));
  const plat::WindowId shown = window->Window();
  plat::test::PressButton(plat::GetControl(shown, kWeakOkButton));
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
  EXPECT_TRUE(practised_.empty());
}

// A record may name pairs the TileSet lacks, or a pair confused with itself: neither is shown as the
// pair a row is most often confused with.
TEST_F(WeakSymbolsWindowTest, ShowsOnlyConfusionsWithOtherPairsOfTheTileSet) {
  PlayerRecord player{"Ann", {Counts(0, 5, 2), Counts(1, 4, 2), Counts(2, 3, 1)}};
  player.pairs[0].confusedWith = {{PairKey{0, 0}, 5}, {PairKey{40, 0}, 4}, {PairKey{0, 7}, 3}, {PairKey{2, 0}, 1}};
  player.pairs[1].confusedWith = {{PairKey{1, 0}, 2}, {PairKey{99, 3}, 2}};
  WeakSymbolsWindow* window = Open(player);
  ASSERT_EQ(window->Rows().size(), 3u);
  EXPECT_EQ(window->Rows()[0].confusedWith.size(), 1u);
  EXPECT_TRUE(window->Rows()[1].confusedWith.empty());
  // Row 0 shows its own faces and pair 2's; row 1 only its own, once.
  ASSERT_FALSE(faces_[2][0]->drawnAt.empty());
  EXPECT_TRUE(Inside(faces_[2][0]->drawnAt.front(), window->RowRect(0)));
  EXPECT_EQ(faces_[0][0]->drawnAt.size(), 1u) << "pair 0 is not drawn as its own confusion";
  EXPECT_EQ(faces_[1][0]->drawnAt.size(), 1u);
  EXPECT_EQ(player.pairs[0].confusedWith.size(), 4u) << "the record keeps what the window leaves out";
}

// Read and write cards share the list, each row marked with its direction: a symbol just written wrong
// comes first as "missed today". Each button hands on the pairs of its own direction, worst first.
TEST_F(WeakSymbolsWindowTest, BothDirectionsAreListedAndEachButtonTakesItsOwn) {
  PlayerRecord reading{"Ann", {Counts(0, 3, 1), Counts(1, 5, 1)}};
  PairCounts writtenWrong = Counts(3, 0, 0);
  writtenWrong.schedule.lastForgotten = true;
  PlayerRecord writing{"Ann", {Counts(2, 4, 0), writtenWrong}};
  struct Case {
    int button;
    std::vector<int32_t> handed;  // the groups the button's handler gets
  };
  for (const Case& c : {Case{kWeakPractiseButton, {1, 0}}, Case{kWeakWriteButton, {3, 2}},
                        Case{kWeakTypeButton, {1, 0}}}) {
    SCOPED_TRACE(c.button);
    auto* window = new WeakSymbolsWindow(owner_, &tileSet_, WeakPairs(reading, tileSet_, ReviewPolicy(), kNow),
                                         [this](const std::vector<PairKey>& pairs) { practised_.push_back(pairs); });
    window->SetNow(kNow);
    window->SetWriteRows(WeakPairs(writing, tileSet_, ReviewPolicy(), kNow));
    std::vector<std::vector<PairKey>> written, typed;
    window->SetWriteHandler([&written](const std::vector<PairKey>& pairs) { written.push_back(pairs); });
    window->SetTypeHandler([&typed](const std::vector<PairKey>& pairs) { typed.push_back(pairs); });
    ASSERT_TRUE(window->Build("Ann", "Kana.til"));
    std::vector<std::pair<int32_t, Direction>> rows;
    for (size_t i = 0; i < window->Rows().size(); ++i)
      rows.emplace_back(window->Rows()[i].pair.group, window->RowDirection(static_cast<int32_t>(i)));
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, Direction>>{
                        {3, Direction::Write}, {1, Direction::Read}, {2, Direction::Write}, {0, Direction::Read}}));
    EXPECT_EQ(window->RowText(window->Rows()[0]), "write: missed today, due in 2 days\r\nmissed 0, hinted 0");
    EXPECT_EQ(window->RowText(window->Rows()[1]).rfind("read: recall ", 0), 0u) << window->RowText(window->Rows()[1]);
    const plat::WindowId shown = window->Window();
    practised_.clear();
    plat::test::PressButton(plat::GetControl(shown, c.button));
    plat::ProcessPendingMessages();
    const std::vector<std::vector<PairKey>>& got =
        c.button == kWeakPractiseButton ? practised_ : c.button == kWeakWriteButton ? written : typed;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Groups(got[0]), c.handed);
    EXPECT_EQ(practised_.size() + written.size() + typed.size(), 1u) << "only the button's own handler";
    EXPECT_FALSE(plat::IsWindow(shown));
    EXPECT_TRUE(plat::IsWindowEnabled(owner_));
  }
  // Without weak write cards "W&rite These" is greyed; without a handler there is no such button.
  auto* window = new WeakSymbolsWindow(owner_, &tileSet_, WeakPairs(reading, tileSet_, ReviewPolicy(), kNow), nullptr);
  window->SetNow(kNow);
  window->SetWriteHandler([](const std::vector<PairKey>&) {});
  ASSERT_TRUE(window->Build("Ann", "Kana.til"));
  EXPECT_EQ(window->RowText(window->Rows()[0]).rfind("recall ", 0), 0u) << "no mark with read cards alone";
  ASSERT_NE(plat::GetControl(window->Window(), kWeakWriteButton), plat::kNoWindow);
  EXPECT_FALSE(plat::IsWindowEnabled(plat::GetControl(window->Window(), kWeakWriteButton)));
  EXPECT_EQ(plat::GetControl(window->Window(), kWeakTypeButton), plat::kNoWindow);
  plat::DestroyWindow(window->Window());
}

// The heading names the player and the TileSet whatever their length: it breaks into lines, and the
// list begins below it.
TEST_F(WeakSymbolsWindowTest, ALongHeadingBreaksIntoLinesAboveTheList) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 3, 1)}};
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

// The heading speaks to a player without a name as "you" and names the TileSet without its file ending.
TEST(WeakSymbolsHeading, NamesThePlayerOrYouAndTheTileSetWithoutItsEnding) {
  const struct {
    const char* player;
    const char* file;
    const char* heading;
  } cases[] = {
      {"Ann", "Kana.til", "Weak Symbols for player \"Ann\"\r\nof TileSet \"Kana\", lowest recall first:"},
      {"", "HiraDemo.TIL", "Weak Symbols for you\r\nof TileSet \"HiraDemo\", lowest recall first:"},
      {"", "notes.til.bak", "Weak Symbols for you\r\nof TileSet \"notes.til.bak\", lowest recall first:"},
  };
  for (const auto& c : cases) EXPECT_EQ(WeakSymbolsHeading(c.player, c.file), c.heading) << c.file;
}

// Escape and Return close the window as OK does, wherever the keyboard is in it, and hand on nothing.
TEST_F(WeakSymbolsWindowTest, EscapeAndReturnCloseItFromAnyButton) {
  PlayerRecord player{"Ann", {Counts(0, 3, 1), Counts(1, 4, 1), Counts(2, 5, 2)}};
  for (const int key : {0x1B, 0x0D}) {
    for (const int focus : {kWeakOkButton, kWeakPractiseButton}) {
      SCOPED_TRACE("key " + std::to_string(key) + ", focus on " + std::to_string(focus));
      WeakSymbolsWindow* window = Open(player);
      const plat::WindowId shown = window->Window();
      plat::SetFocus(plat::GetControl(shown, focus));
      plat::test::PressKey(shown, key);
      plat::ProcessPendingMessages();
      EXPECT_FALSE(plat::IsWindow(shown));
      EXPECT_TRUE(plat::IsWindowEnabled(owner_));
    }
  }
  EXPECT_TRUE(practised_.empty());
}

// The wheel scrolls the list a row a notch, over the rows and over the buttons, and the bar follows;
// it stops at either end.
TEST_F(WeakSymbolsWindowTest, TheWheelScrollsTheListByRows) {
  PlayerRecord player{"Ann", {}};
  for (int g = 0; g < 18; ++g) player.pairs.push_back(Counts(g, g + 3, 1));
  WeakSymbolsWindow* window = Open(player);
  const plat::WindowId shown = window->Window();
  ASSERT_NE(plat::GetControl(shown, kWeakScrollBar), plat::kNoWindow);
  const plat::Rect row = window->RowRect(0);
  const int32_t x = row.left + 10, y = row.top + 5;
  const struct {
    int notches;
    int32_t top;
  } turns[] = {{-1, 1}, {-3, 4}, {2, 2}, {-100, -1}, {100, 0}};
  const int32_t last = static_cast<int32_t>(window->Rows().size()) - 1;
  for (const auto& turn : turns) {
    plat::test::Wheel(shown, x, y, turn.notches);
    plat::ProcessPendingMessages();
    const int32_t expected = turn.top >= 0 ? turn.top : window->TopRow();
    EXPECT_EQ(window->TopRow(), expected) << turn.notches;
    EXPECT_LT(window->TopRow(), last) << "the last rows stay in view";
  }
  // Over a button the turn reaches the window too.
  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(plat::GetControl(shown, kWeakOkButton), &outer));
  const plat::Point origin = plat::ClientToScreen(shown, plat::Point{0, 0});
  plat::test::Wheel(shown, outer.left - origin.x + 5, outer.top - origin.y + 5, -2);
  plat::ProcessPendingMessages();
  EXPECT_EQ(window->TopRow(), 2);
  plat::DestroyWindow(shown);
}

// Long keywords make wide tiles: the window grows to hold every row's text between the pairs, where
// the fixed width clipped "most often confused with".
TEST(WeakSymbolsWindowLayout, ARowsTextFitsBetweenWideTiles) {
  TileSet tileSet;
  ProbeFace* faces[2][2] = {};
  for (int g = 0; g < 2; ++g) {
    auto* group = new MatchGroup(2);
    for (int side = 0; side < 2; ++side) group->AddFace(side, faces[g][side] = new ProbeFace(120));
    tileSet.AppendGroup(group);
  }
  const plat::WindowId owner = MakePlainWindow("Owner", 50, 50, 400, 300);
  PlayerRecord player{"Ann", {Counts(0, 5, 2), Counts(1, 4, 2)}};
  player.pairs[0].confusedWith = {{PairKey{1, 0}, 2}};
  auto* window = new WeakSymbolsWindow(owner, &tileSet, WeakPairs(player, tileSet, ReviewPolicy(), kNow), nullptr);
  window->SetNow(kNow);
  ASSERT_TRUE(window->Build("Ann", "Kana.til"));
  plat::UpdateWindow(window->Window());
  ASSERT_EQ(window->Rows()[0].pair.group, 0);

  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window->Window());
  int32_t widest = 0;
  for (const char* line : {"most often confused with", "recall 0%, due now"}) {
    plat::Rect area{0, 0, 0, 0};
    dc->DrawText(line, -1, &area, plat::kTextCalcRect);
    widest = std::max(widest, area.Width());
  }
  dc.reset();
  ASSERT_FALSE(faces[0][1]->drawnAt.empty());
  ASSERT_FALSE(faces[1][0]->drawnAt.empty());
  const int32_t ownRight = faces[0][1]->drawnAt.front().right;
  const int32_t confusedLeft = faces[1][0]->drawnAt.front().left;  // row 0 draws it first, at its right
  EXPECT_GE(confusedLeft - ownRight, widest) << "the text's column";
  EXPECT_GT(plat::GetClientRect(window->Window()).Width(), 640 - 16) << "wider than the fixed width";
  plat::DestroyWindow(window->Window());
  plat::DestroyWindow(owner);
  plat::ProcessPendingMessages();
}

}  // namespace
