#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFocus.h"
#include "board/BoardTestSupport.h"

using boardtest::BoardWindow;
using boardtest::Cell;
using Direction = BoardFocus::Direction;

namespace {

constexpr int32_t kCell = 40;

// A board with a hole and a short last row, its tiles listed out of reading order:
//   A B C D
//   E F . G
//   H I
class BoardFocusTest : public ::testing::Test {
 protected:
  BoardFocusTest() : window_(400, 300) {
    game_.AttachWindow(window_.id());
    screen_.SetContext(&game_);
    window_.Route(&screen_);
    const struct {
      const char* name;
      int32_t column;
      int32_t row;
    } cells[] = {{"I", 1, 2}, {"D", 3, 0}, {"A", 0, 0}, {"G", 3, 1}, {"B", 1, 0},
                 {"E", 0, 1}, {"H", 0, 2}, {"C", 2, 0}, {"F", 1, 1}};
    for (const auto& cell : cells) {
      faces_.push_back(std::make_unique<boardtest::SizedFace>(kCell - 4, kCell - 4, 0, cell.name));
      Tile* tile = boardtest::NewTile(faces_.back().get());
      tile->SetRect(Cell(cell.column, cell.row, kCell, kCell));
      screen_.AddTile(tile);
      tiles_[cell.name] = tile;
    }
  }

  std::string NameOf(const Tile* tile) const {
    for (const auto& entry : tiles_)
      if (entry.second == tile) return entry.first;
    return tile == nullptr ? "(none)" : "(unknown)";
  }
  Tile* T(const char* name) { return tiles_.at(name); }
  int Draws(const char* name) { return static_cast<boardtest::SizedFace*>(T(name)->Face())->draws; }
  void Paint() {
    plat::InvalidateRect(window_.id(), nullptr, true);
    plat::UpdateWindow(window_.id());
  }

  BoardWindow window_;
  Game game_;
  Screen screen_;
  std::vector<std::unique_ptr<boardtest::SizedFace>> faces_;
  std::map<std::string, Tile*> tiles_;
};

TEST_F(BoardFocusTest, TheKeysWalkTheRowsAndColumnsAndStayAtTheEdges) {
  EXPECT_EQ(NameOf(BoardFocus::TopLeftTile(screen_)), "A") << "the first in reading order, not in the list";
  const struct {
    const char* from;
    Direction direction;
    const char* to;
  } moves[] = {
      {"A", Direction::kRight, "B"},
      {"B", Direction::kLeft, "A"},
      {"A", Direction::kLeft, "A"},
      {"A", Direction::kUp, "A"},
      {"D", Direction::kRight, "D"},
      {"F", Direction::kRight, "G"},
      {"D", Direction::kDown, "G"},
      {"I", Direction::kUp, "F"},
      {"H", Direction::kDown, "H"},
      // No tile below G in its column: the nearest lower one by distance between centres.
      {"G", Direction::kDown, "I"},
      // None below C in its column: F and G are as near, and the tie goes to the first in reading order.
      {"C", Direction::kDown, "F"},
  };
  for (const auto& move : moves) {
    Tile* next = BoardFocus::NextTile(screen_, *T(move.from), move.direction);
    EXPECT_EQ(next == nullptr ? move.from : NameOf(next), move.to)
        << move.from << " moving " << static_cast<int>(move.direction);
  }
  // Removed tiles are passed over.
  T("B")->Remove(window_.id());
  EXPECT_EQ(NameOf(BoardFocus::NextTile(screen_, *T("A"), Direction::kRight)), "C");
}

TEST_F(BoardFocusTest, AfterAMatchTheFocusStaysAtItsPlaceOrGoesToTheNearestTile) {
  BoardFocus focus;
  focus.MoveHome(&screen_, window_.id());
  focus.Move(&screen_, Direction::kRight, window_.id());
  ASSERT_EQ(NameOf(focus.FocusedTile()), "B");

  // B goes, C slides into its place: the focus is on C.
  T("B")->Remove(window_.id());
  T("C")->MoveBy(window_.id(), -kCell, 0);
  focus.Follow(&screen_, window_.id());
  EXPECT_EQ(NameOf(focus.FocusedTile()), "C");

  // G goes and nothing takes its place: D, right above, is nearest.
  focus.Move(&screen_, Direction::kDown, window_.id());
  focus.Move(&screen_, Direction::kRight, window_.id());
  ASSERT_EQ(NameOf(focus.FocusedTile()), "G");
  T("G")->Remove(window_.id());
  focus.Follow(&screen_, window_.id());
  EXPECT_EQ(NameOf(focus.FocusedTile()), "D");

  // Another Screen: its top-left tile; none at all once the Game is over.
  Screen next;
  boardtest::SizedFace face(36, 36);
  Tile* first = boardtest::NewTile(&face);
  first->SetRect(Cell(2, 3, kCell, kCell));
  next.AddTile(first);
  focus.Follow(&next, window_.id());
  EXPECT_EQ(focus.FocusedTile(), first);
  focus.Follow(nullptr, window_.id());
  EXPECT_EQ(focus.FocusedTile(), nullptr);
}

TEST_F(BoardFocusTest, TheFrameShowsOnlyOnceShownAndRepaintsOnlyWhereItMoves) {
  BoardFocus focus;
  focus.MoveHome(&screen_, window_.id());
  Paint();
  const plat::Rect a = T("A")->GetRect();
  EXPECT_NE(window_.Pixel(a.left + 1, a.top + 1), kFocusFrameColor) << "not before a key showed it";

  focus.Show(window_.id());
  plat::ProcessPendingMessages();
  // Two pixels just inside the border on every side; inside them the tile is white again.
  const int32_t midX = (a.left + a.right) / 2;
  const int32_t midY = (a.top + a.bottom) / 2;
  for (plat::Point p :
       {plat::Point{a.left + 1, midY}, plat::Point{a.left + 2, midY}, plat::Point{midX, a.top + 2},
        plat::Point{a.right - 3, midY}, plat::Point{a.right - 4, midY}, plat::Point{midX, a.bottom - 3}})
    EXPECT_EQ(window_.Pixel(p.x, p.y), kFocusFrameColor) << p.x << "," << p.y;
  EXPECT_EQ(window_.Pixel(a.left + 3, midY), plat::Rgb(255, 255, 255));
  EXPECT_EQ(window_.Pixel(a.right - 2, midY), plat::Rgb(129, 129, 129)) << "the shadow stays";

  // A selected tile keeps its blue inside the frame, and the frame's colour is none of its own.
  T("A")->Select(window_.id());
  plat::ProcessPendingMessages();
  EXPECT_EQ(window_.Pixel(a.left + 1, midY), kFocusFrameColor);
  EXPECT_EQ(window_.Pixel(a.left + 4, a.top + 4), plat::Rgb(0, 0, 255));
  for (plat::Color own :
       {plat::Rgb(255, 255, 255), plat::Rgb(0, 0, 0), plat::Rgb(129, 129, 129), plat::Rgb(121, 121, 255),
        plat::Rgb(0, 0, 255), plat::Rgb(255, 255, 0), plat::Rgb(0, 128, 0)})
    EXPECT_EQ(ColorsDifferInEveryChannel(kFocusFrameColor, own), 1) << std::hex << own;

  // Moving repaints the tile left and the tile reached, no other.
  const int drawsOfC = Draws("C");
  const int drawsOfA = Draws("A");
  const int drawsOfB = Draws("B");
  focus.Move(&screen_, Direction::kRight, window_.id());
  plat::ProcessPendingMessages();
  EXPECT_EQ(Draws("C"), drawsOfC);
  EXPECT_GT(Draws("A"), drawsOfA);
  EXPECT_GT(Draws("B"), drawsOfB);
  EXPECT_NE(window_.Pixel(a.left + 1, midY), kFocusFrameColor);
  const plat::Rect b = T("B")->GetRect();
  EXPECT_EQ(window_.Pixel(b.left + 1, midY), kFocusFrameColor);
}

}  // namespace
