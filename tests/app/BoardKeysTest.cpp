// Playing by keyboard through the real main window, offscreen: keys go through the window system to
// the focused widget, message boxes to a responder, and the deal is fixed by the seed clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/GameFlow.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "board/BoardFocus.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Stroke.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "game/Game.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "scores/ScoreFile.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "base/Utilities.h"
#include "support/TestFiles.h"

namespace {

constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kSpace = 0x20;
constexpr int kReturn = 0x0D;
constexpr plat::Color kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Color kBlue = plat::Rgb(0, 0, 255);

uint32_t ticks = 5000;
std::function<void(uint32_t)> onWait;
void Wait(uint32_t ms) {
  if (onWait) onWait(ms);
  ticks += ms;
}
int64_t FixedSeedClock() { return 424242; }

Text_TileTopper* Text(const char* text, plat::Color color) {
  auto* face = new Text_TileTopper();
  face->SetText(text);
  face->SetTextColor(color);
  return face;
}

// Two black strokes in a 30 by 30 face.
Stroke_TileTopper* TwoStrokes() {
  auto* face = new Stroke_TileTopper();
  face->SetSize(30, 30);
  const int32_t lines[][4] = {{4, 8, 22, 0}, {15, 4, 0, 22}};
  for (const auto& line : lines) {
    auto* stroke = new Stroke();
    stroke->startX = line[0];
    stroke->startY = line[1];
    for (int i = 0; i < 11; ++i) stroke->AppendStep(line[2] / 11, line[3] / 11);
    stroke->ComputeEnd();
    face->AddStroke(stroke);
  }
  return face;
}

// "ka" against a stroke face, then "a" against "A" and "i" against "I", capitals in red: a small letter
// and a capital of another group are neither partners nor alike. Level 3 deals these three pairs.
void WriteKeysTileSet(const std::string& path) {
  TileSet tileSet;
  TileTopper* sides[][2] = {{Text("ka", 0), TwoStrokes()},
                            {Text("a", 0), Text("A", 0x0000FF)},
                            {Text("i", 0), Text("I", 0x0000FF)},
                            {Text("u", 0), Text("U", 0x0000FF)}};
  for (auto& pair : sides) {
    auto* group = new MatchGroup(2);
    group->AddFace(0, pair[0]);
    group->AddFace(1, pair[1]);
    tileSet.AppendGroup(group);
  }
  plat::AtomicFileWriter out(path);
  ASSERT_EQ(tileSet.WriteTo(out), 0);
  ASSERT_TRUE(out.Commit());
}

class BoardKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-keys-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    plat::SetProfileDirectory(dir_ + "/config");
    WriteKeysTileSet("Keys.til");
    plat::WriteProfileString("Defaults", "TileSetForDemo", "Keys.til", "TESSORA.INI");
    plat::WriteProfileString("Defaults", "PlayerName", "Kim", "TESSORA.INI");
    SetSeedClock(&FixedSeedClock);
    plat::SetTickSource([] { return ticks; });
    SetDelayHook(&Wait);
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      if (box.text != "'Tessora' is already running.") boxes_.push_back(box.text);
      return box.text.rfind("Would you like", 0) == 0 ? plat::kIdNo : plat::kIdOk;
    });
    plat::SetDialogShownHook(
        [](plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 1)); });

    ASSERT_NE(StartTessora(), plat::kNoWindow);
    plat::ProcessPendingMessages();
    ASSERT_NE(App().game, nullptr);
    ASSERT_EQ(App().game->CurrentScreen()->Tiles().Count(), 6) << "three pairs on one Screen";
  }

  void TearDown() override {
    onWait = nullptr;
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    SetDelayHook(nullptr);
    plat::SetTickSource(nullptr);
    SetSeedClock(nullptr);
    EXPECT_EQ(chdir(oldDir_), 0);
    RemoveTree(dir_);
  }

  static void Press(int key) {
    plat::test::PressKey(App().mainWindow, key);
    ticks += 700;  // the player takes a moment per key, so the clock counts
    plat::ProcessPendingMessages();
  }
  static Screen* Current() { return App().game->CurrentScreen(); }
  static Tile* Focused() { return App().game->Focus().FocusedTile(); }
  static plat::Color Pixel(int32_t x, int32_t y) { return plat::test::SurfacePixel(App().mainWindow, x, y); }

  // The live tile showing the text; for the stroke face, the one whose face is no text.
  static Tile* Find(const char* text) {
    const PtrVector<Tile>& tiles = Current()->Tiles();
    for (int32_t i = 0; i < tiles.Count(); ++i) {
      Tile* tile = tiles.At(i);
      auto* face = dynamic_cast<Text_TileTopper*>(tile->Face());
      const std::string shown = face != nullptr && face->Text() != nullptr ? face->Text() : "(strokes)";
      if (!tile->IsRemoved() && shown == text) return tile;
    }
    return nullptr;
  }

  // Walks the focus to the tile with the arrow keys, as a player would: first the row, then along it.
  static void WalkTo(const Tile* target) {
    ASSERT_NE(target, nullptr);
    for (int presses = 0; Focused() != target; ++presses) {
      ASSERT_LT(presses, 12) << "the arrows never reached the tile";
      const plat::Rect to = target->GetRect();
      const plat::Rect at = Focused() != nullptr ? Focused()->GetRect() : plat::Rect{};
      if (Focused() == nullptr)
        Press(kHome);
      else if (to.top != at.top)
        Press(to.top > at.top ? kDown : kUp);
      else
        Press(to.left > at.left ? kRight : kLeft);
    }
  }
  static void Choose(const char* text, int key = kSpace) {
    WalkTo(Find(text));
    Press(key);
  }

  std::string dir_;
  char oldDir_[4096];
  std::vector<std::string> boxes_;
};

TEST_F(BoardKeysTest, SpaceSelectsAndDeselectsAndTheArrowsMoveTheFrame) {
  Tile* first = BoardFocus::TopLeftTile(*Current());
  const plat::Rect r = first->GetRect();
  EXPECT_NE(Pixel(r.left + 1, r.top + 1), kFocusFrameColor) << "no frame before a key";

  Press(kHome);
  EXPECT_EQ(Focused(), first);
  EXPECT_EQ(Pixel(r.left + 1, r.top + 1), kFocusFrameColor);
  Press(kSpace);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_EQ(Pixel(r.left + 4, r.top + 4), kBlue) << "the selection's own blue, inside the frame";
  Press(kSpace);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(Pixel(r.left + 4, r.top + 4), kWhite);

  Press(kRight);
  Tile* second = Focused();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetRect().top, r.top) << "the next tile in the same row";
  EXPECT_EQ(second->GetRect().left, r.right);
  EXPECT_NE(Pixel(r.left + 1, r.top + 1), kFocusFrameColor) << "the frame left the first tile";
  EXPECT_EQ(Pixel(second->GetRect().left + 1, r.top + 1), kFocusFrameColor);
  Press(kReturn);
  EXPECT_TRUE(second->IsSelected()) << "Return does what Space does";
}

TEST_F(BoardKeysTest, AHeldSpaceActsOnceWhileHeldArrowsKeepMoving) {
  Press(kHome);
  Tile* first = Focused();
  Press(kSpace);
  ASSERT_TRUE(first->IsSelected());
  // The key's own repeats while it is held: three of them would deselect and select again.
  for (int i = 0; i < 3; ++i) plat::SendMessage(App().mainWindow, plat::kMsgKeyDown, kSpace, plat::kKeyRepeated);
  plat::ProcessPendingMessages();
  EXPECT_TRUE(first->IsSelected()) << "a held Space is one press";
  EXPECT_EQ(App().game->TotalMistakes(), 0);
  plat::SendMessage(App().mainWindow, plat::kMsgKeyDown, kRight, plat::kKeyRepeated);
  plat::ProcessPendingMessages();
  EXPECT_NE(Focused(), first) << "a held arrow moves on";
}

TEST_F(BoardKeysTest, HShowsThePartnersFaceForTheHintsTimeAndDDrawsTheStrokes) {
  // H on "a": while the hint waits, the tile shows what its partner "A" shows.
  Tile* small = Find("a");
  Tile* capital = Find("A");
  TileTopper* own = small->Face();
  WalkTo(small);
  const plat::Rect s = small->GetRect();
  const plat::Rect c = capital->GetRect();
  std::vector<uint32_t> waits;
  int differing = -1;
  onWait = [&](uint32_t ms) {
    waits.push_back(ms);
    differing = 0;
    // Inside the frame, pixel for pixel.
    for (int32_t y = 4; y < s.Height() - 5; ++y)
      for (int32_t x = 4; x < s.Width() - 5; ++x)
        if (Pixel(s.left + x, s.top + y) != Pixel(c.left + x, c.top + y)) ++differing;
  };
  Press('H');
  EXPECT_EQ(waits, std::vector<uint32_t>{1500});
  EXPECT_EQ(differing, 0) << "the partner's face during the hint";
  EXPECT_EQ(small->Face(), own) << "its own face again";
  EXPECT_TRUE(Current()->MissedTiles().Contains(small));
  EXPECT_EQ(App().game->TotalMistakes(), 0);

  // D on the stroke tile: the strokes come one after another, the tile is left unselected.
  Tile* strokes = Find("(strokes)");
  WalkTo(strokes);
  const plat::Rect t = strokes->GetRect();
  std::vector<int> inkAtWaits;
  waits.clear();
  onWait = [&](uint32_t ms) {
    waits.push_back(ms);
    int ink = 0;
    for (int32_t y = t.top + 3; y < t.bottom - 3; ++y)
      for (int32_t x = t.left + 3; x < t.right - 3; ++x)
        if (Pixel(x, y) == plat::Rgb(0, 0, 0)) ++ink;
    inkAtWaits.push_back(ink);
  };
  Press('D');
  onWait = nullptr;
  ASSERT_GE(waits.size(), 3u);
  EXPECT_EQ(waits.front(), Stroke_TileTopper::kFirstStrokeWait);
  EXPECT_EQ(inkAtWaits.front(), 0) << "the drawing starts from a blank tile";
  EXPECT_GT(inkAtWaits.back(), inkAtWaits[inkAtWaits.size() / 2]);
  EXPECT_FALSE(strokes->IsSelected());
  EXPECT_EQ(Focused(), strokes);
  EXPECT_EQ(Pixel(t.left + 1, t.top + 1), kFocusFrameColor) << "the board is painted again, frame and all";
}

TEST_F(BoardKeysTest, DPressesAndDoubleClicksQueuedWhileTheFaceDrawsAreDropped) {
  Tile* strokes = Find("(strokes)");
  WalkTo(strokes);
  const plat::Rect t = strokes->GetRect();
  const plat::LParam centre = MousePosition((t.left + t.right) / 2, (t.top + t.bottom) / 2);
  int drawings = 0;
  int waits = 0;
  onWait = [&](uint32_t ms) {
    ++waits;
    if (ms != Stroke_TileTopper::kFirstStrokeWait) return;
    if (++drawings > 1) return;
    // While the first drawing waits, the player presses D nineteen times more and double-clicks the
    // tile: all of it queues up behind the drawing.
    for (int i = 0; i < 19; ++i) plat::PostMessage(App().mainWindow, plat::kMsgKeyDown, 'D', 0);
    for (uint32_t message : {plat::kMsgLButtonDown, plat::kMsgLButtonUp, plat::kMsgLButtonDblClk, plat::kMsgLButtonUp})
      plat::PostMessage(App().mainWindow, message, 0, centre);
  };
  Press('D');
  const int oneDrawing = waits;
  EXPECT_EQ(drawings, 1) << "the queued presses are handled within the one drawing";
  EXPECT_FALSE(strokes->IsSelected());
  EXPECT_EQ(App().game->TotalMistakes(), 0);
  EXPECT_EQ(Pixel(t.left + 1, t.top + 1), kFocusFrameColor) << "the tile is painted as after one D";

  // A press that comes after the drawing draws it again, and so does a double click.
  Press('D');
  EXPECT_EQ(drawings, 2);
  EXPECT_EQ(waits, 2 * oneDrawing);
  plat::test::DoubleClick(App().mainWindow, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
  plat::ProcessPendingMessages();
  EXPECT_EQ(drawings, 3);
  onWait = nullptr;
  EXPECT_FALSE(strokes->IsSelected());
}

TEST_F(BoardKeysTest, AGameWithOneMistakePlayedByKeysToItsCompletionBox) {
  Choose("a");
  Choose("I");  // a mistake: the selection stays on "a"
  EXPECT_EQ(App().game->TotalMistakes(), 1);
  Tile* capital = Find("A");
  const plat::Rect place = capital->GetRect();
  Choose("A");
  ASSERT_TRUE(capital->IsRemoved());
  // The focus stays where "A" stood: on the tile that slid there, else on the nearest one.
  Tile* there = Current()->TileAt((place.left + place.right) / 2, (place.top + place.bottom) / 2);
  if (there != nullptr) {
    EXPECT_EQ(Focused(), there);
  } else {
    EXPECT_EQ(Focused(), BoardFocus::TileNearest(*Current(), place));
  }
  EXPECT_NE(Focused(), nullptr);

  Choose("i");
  Choose("I");
  Choose("ka");
  Choose("(strokes)");
  ASSERT_FALSE(App().game->IsFinished()) << "the missed pairs come back";
  ASSERT_EQ(App().game->CurrentScreenIndex(), 1);
  EXPECT_EQ(Current()->Tiles().Count(), 4);
  EXPECT_EQ(Focused(), BoardFocus::TopLeftTile(*Current())) << "a new Screen starts at its top-left";
  const plat::Rect r = Focused()->GetRect();
  EXPECT_EQ(Pixel(r.left + 1, r.top + 1), kFocusFrameColor);
  EXPECT_TRUE(boxes_.empty());

  Choose("a");
  Choose("A");
  Choose("I");
  Choose("i");
  ASSERT_TRUE(App().game->IsFinished());
  ASSERT_EQ(boxes_.size(), 2u);
  char expected[128];
  std::snprintf(expected, sizeof expected, "You completed the game at difficulty level 3 in %u seconds.\n",
                App().game->seconds);
  EXPECT_EQ(boxes_[0], expected);
  EXPECT_EQ(boxes_[1].rfind("Would you like", 0), 0u);

  // With the Game over, the keys do nothing.
  Press(kHome);
  Press(kSpace);
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(Focused(), nullptr);
}

}  // namespace
