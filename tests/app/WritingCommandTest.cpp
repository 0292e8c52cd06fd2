// "W&rite the Symbols..." through the real main window, offscreen: greyed for a TileSet without stroke
// faces; for the kana, the symbols in review order, each written symbol graded into the record file,
// and "W&rite These" from Your Weak Symbols.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/WeakSymbolsCommand.h"
#include "app/TypingCommand.h"
#include "app/WritingCommand.h"
#include "base/Utilities.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "progress/WeakSymbolsWindow.h"
#include "resources/MainResources.h"
#include "scores/WorkDirFixture.h"
#include "support/LetterTiles.h"
#include "support/RecordReading.h"
#include "tileset/TileSetLoader.h"
#include "support/TestPaths.h"
#include "tileset/TileSetLoader.h"
#include "typing/TypingWindow.h"
#include "writing/WritingWindow.h"

namespace {

// Drives the writing window through the menu, key presses and pen drags, then reads the record
// file back to see how each symbol was graded. The fixture fixes the clock, cuts out delays and
// answers boxes and dialogs by itself, so due times can be compared exactly. Each test first puts
// its TileSet, settings and record into the work folder and only then starts the program, which
// picks them up from there. The helpers work on the global main window and on the last writing
// window opened.
constexpr int64_t kNow = 1798675200;  // 2027-01-01T00:00:00Z
constexpr int64_t kDay = 86400;
void NoWait(uint32_t) {}

class WritingCommandTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    plat::SetProfileDirectory(dir_ + "/config");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");
    SetDelayHook(&NoWait);
    App().SetClock([] { return kNow; });
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo& box) {
      return box.text.rfind("Would you like", 0) == 0 ? plat::kIdNo : plat::kIdOk;
    });
    plat::SetDialogShownHook(
        [](plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 1)); });
  }
  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    App().SetClock(nullptr);
    SetDelayHook(nullptr);
    WorkDirTest::TearDown();
  }

  // Must run before StartTessora, since the setting names the TileSet the program opens. False
  // means the copy failed, and the caller then skips its test.
  bool PlayHiragana() {
    if (!plat::CopyFileReplacing(BuildDir() + "/play/Hiragana.til", "Hiragana.til")) return false;
    plat::WriteProfileString("Defaults", "TileSetForDemo", "Hiragana.til", "TESSORA.INI");
    return true;
  }

  static bool Greyed() {
    uint32_t state = 0;
    EXPECT_TRUE(plat::GetMenuItemState(plat::GetMenu(App().mainWindow), kCmdWriteSymbols, &state));
    return (state & plat::kMenuStateGrayed) == plat::kMenuStateGrayed;
  }

  static WritingWindow* Open() {
    const plat::WindowId before = LastWritingWindow();
    plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWriteSymbols);
    plat::ProcessPendingMessages();
    if (LastWritingWindow() == before || !plat::IsWindow(LastWritingWindow())) return nullptr;
    return static_cast<WritingWindow*>(static_cast<ChildWin*>(plat::GetWindowData(LastWritingWindow())));
  }

  // Begins at the first stroke not yet written, so it can also finish a symbol begun earlier. It
  // makes one drag per stroke without checking that the stroke was accepted; a refused one shows
  // up in the caller's checks of the grade.
  static void WriteEveryStroke(WritingWindow* window) {
    for (size_t i = window->Attempt().Written(); i < window->Attempt().Strokes().size(); ++i) {
      std::vector<plat::Point> points;
      // The model stroke itself is the pen's path, moved 3 right and 2 down so that the writing is
      // close to the model but not identical.
      for (const PenPoint& p : ResampleByArcLength(window->Attempt().Strokes()[i], 20))
        points.push_back(plat::Point{static_cast<int32_t>(p.x + 3), static_cast<int32_t>(p.y + 2)});
      plat::test::Drag(window->Window(), points.data(), static_cast<int>(points.size()));
    }
  }

  static TileSet& Hiragana() {
    static TileSet tileSet;
    if (tileSet.GroupCount() == 0) LoadTileSetFile(BuildDir() + "/play/Hiragana.til", &tileSet);
    return tileSet;
  }
  // The schedule of the group's write card as the record on disk holds it.
  static ReviewState Stored(int32_t group, Direction direction = Direction::Write) {
    return PairOnDisk(Hiragana(), "Hiragana.til", "Ann", PairKey{group, 0}, direction).schedule;
  }
};

TEST_F(WritingCommandTest, GreyedForATileSetWithoutStrokeFaces) {
  plat::AtomicFileWriter file("Letters.til");
  ASSERT_EQ(LetterTileSet()->WriteTo(file), 0);
  ASSERT_TRUE(file.Commit());
  plat::WriteProfileString("Defaults", "TileSetForDemo", "Letters.til", "TESSORA.INI");
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  std::string text;
  for (const auto& item : MainMenuTemplate().items[1].items)
    if (item.command == kCmdWriteSymbols) text = item.text;
  EXPECT_EQ(text, "W&rite the Symbols...");
  EXPECT_TRUE(Greyed());
  const plat::WindowId before = LastWritingWindow();
  EXPECT_EQ(Open(), nullptr);
  ShowWriting(App().mainWindow, nullptr);  // asked for all the same, nothing opens
  EXPECT_EQ(LastWritingWindow(), before);
}

TEST_F(WritingCommandTest, SymbolsComeDueThenWeakThenNewAndEachIsGradedIntoTheRecord) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  // Group 3 is due since yesterday; group 5 was forgotten at its last review two days ago and is due
  // tomorrow;
  // group 7 was missed in a Game; the rest are new.
  PlayerRecord ann{"Ann", {}};
  auto scheduled = [](int32_t group, int64_t last, int64_t due, bool forgotten) {
    PairCounts counts;
    counts.pair = PairKey{group, 0};
    counts.shown = 1;
    counts.schedule.stability = 2;
    counts.schedule.difficulty = 5;
    counts.schedule.lastReview = last;
    counts.schedule.due = due;
    counts.schedule.reps = forgotten ? 2 : 1;
    counts.schedule.lapses = forgotten ? 1 : 0;
    counts.schedule.lastForgotten = forgotten;
    return counts;
  };
  ann.pairs.push_back(scheduled(3, kNow - 3 * kDay, kNow - kDay, false));
  ann.pairs.push_back(scheduled(5, kNow - 2 * kDay, kNow + kDay, true));
  PairCounts missed;
  missed.pair = PairKey{7, 0};
  missed.shown = 2;
  missed.missed = 2;
  ann.pairs.push_back(missed);
  // The writing's own schedules: the write cards.
  SeedRecord(Hiragana(), "Hiragana.til", ann, Direction::Write);

  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(Greyed());
  // A tile of the Game in play: hidden while the window is open, for its face is an answer.
  ASSERT_NE(App().game, nullptr);
  const Tile* tile = App().game->CurrentScreen()->Tiles().At(0);
  ASSERT_NE(tile, nullptr);
  const plat::Point onTile{(tile->GetRect().left + tile->GetRect().right) / 2, tile->GetRect().top + 3};
  ASSERT_NE(plat::test::SurfacePixel(App().mainWindow, onTile.x, onTile.y), kBoardGreen);
  // With Shift held the new symbols come from every level, not only the Game's.
  plat::SetKeyStateForTest(plat::kKeyShift, 1);
  WritingWindow* window = Open();
  plat::SetKeyStateForTest(plat::kKeyShift, -1);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(plat::IsWindowEnabled(App().mainWindow));
  plat::UpdateWindow(App().mainWindow);
  EXPECT_EQ(plat::test::SurfacePixel(App().mainWindow, onTile.x, onTile.y), kBoardGreen);
  // Ten symbols, of which the eight never reviewed are each traced first: eighteen turns.
  ASSERT_EQ(window->SymbolCount(), kSymbolsPerSitting + 8);
  EXPECT_EQ(window->Symbol().pair, (PairKey{3, 0}));

  // The due symbol written clean: a review graded Good, saved at once.
  WriteEveryStroke(window);
  ASSERT_TRUE(window->Attempt().Recalled());
  EXPECT_EQ(Stored(3).reps, 2);
  EXPECT_EQ(Stored(3).lastReview, kNow);
  EXPECT_FALSE(Stored(3).lastForgotten);
  EXPECT_GT(Stored(3).due, kNow + kDay);

  // The weak one next, written with a hint: graded Again.
  plat::test::PressKey(window->Window(), 0x0D);
  EXPECT_EQ(window->Symbol().pair, (PairKey{5, 0}));
  plat::test::PressKey(window->Window(), 'H');
  WriteEveryStroke(window);
  EXPECT_EQ(Stored(5).reps, 3);
  EXPECT_TRUE(Stored(5).lastForgotten);
  EXPECT_EQ(Stored(5).lapses, 2);

  // Then the pair missed in play (never reviewed), then the new ones in the TileSet's order: each
  // traced (t), ungraded, then written from memory (w) after the turn that follows.
  std::string rest;
  while (window->SymbolIndex() + 1 < window->SymbolCount()) {
    plat::test::PressKey(window->Window(), 0x0D);
    rest += (window->Tracing() ? "t" : "w") + std::to_string(window->Symbol().pair.group) + " ";
    const bool traced = window->Tracing();
    const int32_t group = window->Symbol().pair.group;
    WriteEveryStroke(window);
    if (traced) {
      EXPECT_EQ(Stored(group).reps, 0) << "traced " << group;
    }
  }
  EXPECT_EQ(rest, "t7 t0 w7 t1 w0 t2 w1 t4 w2 t6 w4 t8 w6 t9 w8 w9 ");
  EXPECT_EQ(window->Status(), "Done: 9 of 10 symbols written clean.");
  EXPECT_EQ(Stored(0).reps, 1);  // a new symbol written from memory is its first review
  plat::test::PressKey(window->Window(), 0x0D);
  plat::ProcessPendingMessages();
  EXPECT_TRUE(plat::IsWindowEnabled(App().mainWindow));
  plat::UpdateWindow(App().mainWindow);
  EXPECT_NE(plat::test::SurfacePixel(App().mainWindow, onTile.x, onTile.y), kBoardGreen);
}

// The due symbols come first, most overdue first, before the weak ones not due, those missed most in
// Games and the new ones.
TEST_F(WritingCommandTest, TheDueSymbolsAreAskedFirst) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  TileSet hiragana;
  ASSERT_EQ(LoadTileSetFile("Hiragana.til", &hiragana), 0);
  auto card = [](int32_t group, int64_t dueIn, int32_t missed, bool forgotten, double stability) {
    PairCounts counts;
    counts.pair = PairKey{group, 0};
    counts.shown = 6;
    counts.missed = missed;
    counts.schedule.stability = stability;
    counts.schedule.difficulty = 5;
    counts.schedule.reps = 3;
    counts.schedule.lastReview = kNow - 2 * kDay;
    counts.schedule.due = kNow + dueIn;
    counts.schedule.lastForgotten = forgotten;
    return counts;
  };
  PlayerRecord ann{"Ann", {card(3, 30 * kDay, 5, false, 400),   // missed most in Games, well known
                           card(4, 2 * kDay, 0, true, 3),        // forgotten at its last review: weak
                           card(5, -kDay, 0, false, 3),          // due yesterday
                           card(6, -3 * kDay, 0, false, 3)}};    // due three days ago
  std::vector<int32_t> order;
  for (const PairKey& pair : WritingOrder(ann, hiragana, kNow, ReviewPolicy(), -1)) order.push_back(pair.group);
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 5), (std::vector<int32_t>{6, 5, 4, 3, 0}));
}

TEST_F(WritingCommandTest, NewSymbolsComeOnlyFromTheDealtLevelsUnlessAllAreAsked) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  TileSet hiragana;
  ASSERT_EQ(LoadTileSetFile("Hiragana.til", &hiragana), 0);
  // Group 20 is due: it was dealt at a higher level once, and stays asked for.
  PlayerRecord ann{"Ann", {}};
  PairCounts due;
  due.pair = PairKey{20, 0};
  due.shown = 1;
  due.schedule.stability = 2;
  due.schedule.difficulty = 5;
  due.schedule.lastReview = kNow - 3 * kDay;
  due.schedule.due = kNow - kDay;
  due.schedule.reps = 1;
  ann.pairs.push_back(due);
  auto groups = [&](int32_t dealtRows) {
    std::vector<int32_t> out;
    for (const PairKey& pair : WritingOrder(ann, hiragana, kNow, ReviewPolicy(), dealtRows)) out.push_back(pair.group);
    return out;
  };
  EXPECT_EQ(groups(3), (std::vector<int32_t>{20, 0, 1, 2}));
  EXPECT_EQ(groups(-1), (std::vector<int32_t>{20, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Nothing new left in the dealt levels and nothing due: every dealt symbol, in order.
  PlayerRecord known{"Bo", {}};
  for (int32_t g = 0; g < 2; ++g) {
    PairCounts counts;
    counts.pair = PairKey{g, 0};
    counts.shown = 1;
    counts.schedule.stability = 400;
    counts.schedule.difficulty = 3;
    counts.schedule.lastReview = kNow - kDay;
    counts.schedule.due = kNow + 300 * kDay;
    counts.schedule.reps = 5;
    known.pairs.push_back(counts);
  }
  std::vector<int32_t> out;
  for (const PairKey& pair : WritingOrder(known, hiragana, kNow, ReviewPolicy(), 2)) out.push_back(pair.group);
  EXPECT_EQ(out, (std::vector<int32_t>{0, 1}));
}

// "W&rite These" writes the weak write cards, worst first; the weak read cards stay in the list for
// the other buttons.
TEST_F(WritingCommandTest, WriteTheseStartsFromTheWeakSymbols) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  PlayerRecord read{"Ann", {}};
  PairCounts readWeak;
  readWeak.pair = PairKey{7, 0};
  readWeak.shown = 2;
  readWeak.missed = 2;
  readWeak.schedule.stability = 1;
  readWeak.schedule.difficulty = 5;
  readWeak.schedule.reps = 2;
  readWeak.schedule.lastReview = App().Now() - 9 * 86400;
  readWeak.schedule.due = readWeak.schedule.lastReview + 86400;
  read.pairs.push_back(readWeak);
  SeedRecord(Hiragana(), "Hiragana.til", read, Direction::Read);
  PlayerRecord ann{"Ann", {}};
  for (int32_t group : {4, 2}) {
    PairCounts counts;
    counts.pair = PairKey{group, 0};
    counts.shown = 2;
    counts.missed = group;
    // Both weak, group 4 the longer unreviewed: first.
    counts.schedule.stability = 2;
    counts.schedule.difficulty = 5;
    counts.schedule.reps = 2;
    counts.schedule.lastReview = App().Now() - (group + 4) * 86400;
    counts.schedule.due = counts.schedule.lastReview + 2 * 86400;
    ann.pairs.push_back(counts);
  }
  SeedRecord(Hiragana(), "Hiragana.til", ann, Direction::Write);
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  const plat::WindowId weak = LastWeakSymbolsWindow();
  ASSERT_TRUE(plat::IsWindow(weak));
  const auto* list = static_cast<WeakSymbolsWindow*>(static_cast<ChildWin*>(plat::GetWindowData(weak)));
  ASSERT_EQ(list->Rows().size(), 3u) << "the read card listed with the write cards";
  const plat::WindowId before = LastWritingWindow();
  plat::test::PressButton(plat::GetControl(weak, kWeakWriteButton));
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(weak));
  ASSERT_NE(LastWritingWindow(), before);
  auto* window =
      static_cast<WritingWindow*>(static_cast<ChildWin*>(plat::GetWindowData(LastWritingWindow())));
  // The Game in play counts its Screen's pairs as shown: they follow the two missed ones.
  ASSERT_GE(window->SymbolCount(), 2u);
  EXPECT_EQ(window->Symbol().pair, (PairKey{4, 0}));
  WriteEveryStroke(window);
  plat::test::PressKey(window->Window(), 0x0D);
  EXPECT_EQ(window->Symbol().pair, (PairKey{2, 0}));
  EXPECT_FALSE(plat::IsWindowEnabled(App().mainWindow));
}

// "T&ype These" hands the weak read cards, worst first, to Type the Answers; the weak write card is not
// among them.
TEST_F(WritingCommandTest, TypeTheseTypesTheWeakReadCards) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  auto weakCard = [](int32_t group, int64_t daysAgo) {
    PairCounts counts;
    counts.pair = PairKey{group, 0};
    counts.shown = 2;
    counts.missed = 1;
    counts.schedule.stability = 2;
    counts.schedule.difficulty = 5;
    counts.schedule.reps = 2;
    counts.schedule.lastReview = App().Now() - daysAgo * 86400;
    counts.schedule.due = counts.schedule.lastReview + 2 * 86400;
    return counts;
  };
  SeedRecord(Hiragana(), "Hiragana.til", PlayerRecord{"Ann", {weakCard(5, 6), weakCard(7, 9)}}, Direction::Read);
  SeedRecord(Hiragana(), "Hiragana.til", PlayerRecord{"Ann", {weakCard(4, 20)}}, Direction::Write);
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  const plat::WindowId weak = LastWeakSymbolsWindow();
  ASSERT_TRUE(plat::IsWindow(weak));
  const plat::WindowId type = plat::GetControl(weak, kWeakTypeButton);
  ASSERT_NE(type, plat::kNoWindow);
  const plat::WindowId before = LastTypingWindow();
  plat::test::PressButton(type);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(weak));
  ASSERT_NE(LastTypingWindow(), before);
  ASSERT_TRUE(plat::IsWindow(LastTypingWindow()));
  auto* window = static_cast<TypingWindow*>(static_cast<ChildWin*>(plat::GetWindowData(LastTypingWindow())));
  ASSERT_EQ(window->Count(), 2u);
  EXPECT_EQ(window->Card().pair, (PairKey{7, 0}));
  plat::DestroyWindow(LastTypingWindow());
}

}  // namespace

// After a cancelled Game Start no TileSet is current: the command writes the one the settings name,
// as the record's other windows show it, and opening it starts no Game.
TEST_F(WritingCommandTest, AfterACancelledStartItWritesTheTileSetTheSettingsName) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  plat::SetDialogShownHook(
      [](plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 2)); });
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_EQ(App().tileSet, nullptr);
  plat::test::OpenBarMenu(App().mainWindow, 1);  // the Game menu
  plat::ProcessPendingMessages();
  EXPECT_FALSE(Greyed()) << "the Game menu looked at the TileSet the settings name";
  WritingWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(App().game, nullptr);
  EXPECT_EQ(plat::GetWindowText(window->Window()).rfind("Write the Symbols -- ", 0), 0u);
}

namespace {
// Type the Answers over a Game in play: the board is hidden (its tiles are the answers) and the Game's
// time stands still while the window is open; both come back when it closes.
TEST_F(WritingCommandTest, TypeTheAnswersHidesTheBoardAndStopsTheGamesTimeWhileOpen) {
  if (!PlayHiragana()) GTEST_SKIP() << "the build's play folder has no Hiragana.til";
  uint32_t ticks = 1000;
  plat::SetTickSource([&ticks] { return ticks; });
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  const Tile* tile = App().game->CurrentScreen()->Tiles().At(0);
  const plat::Point onTile{(tile->GetRect().left + tile->GetRect().right) / 2, tile->GetRect().top + 3};
  const uint32_t startTick = App().game->startTick;
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdTypeAnswers));
  plat::ProcessPendingMessages();
  const plat::WindowId typing = App().windows.typing;
  ASSERT_TRUE(plat::IsWindow(typing));
  plat::UpdateWindow(App().mainWindow);
  EXPECT_EQ(plat::test::SurfacePixel(App().mainWindow, onTile.x, onTile.y), kBoardGreen);
  ticks += 60000;  // a minute at the window
  plat::test::PressKey(typing, 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(typing));
  EXPECT_EQ(App().game->startTick, startTick + 60000) << "the minute at the window does not count";
  plat::UpdateWindow(App().mainWindow);
  EXPECT_NE(plat::test::SurfacePixel(App().mainWindow, onTile.x, onTile.y), kBoardGreen);
  plat::SetTickSource(nullptr);
}
}  // namespace
