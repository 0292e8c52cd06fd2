// The learning record through the real main window, offscreen: a Game left unfinished writes it,
// "Your &Weak Symbols..." shows it, and its practice Game is played to its end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/GameFlow.h"
#include "app/Startup.h"
#include "app/WeakSymbolsCommand.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Text_TileTopper.h"
#include "game/Game.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "progress/WeakSymbolsWindow.h"
#include "resources/MainResources.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreFile.h"
#include "scores/WorkDirFixture.h"
#include "support/LetterTiles.h"
#include "support/RecordReading.h"
#include "tileset/TileSet.h"
#include "base/Utilities.h"

namespace {

// Stands in for the system tick count, in milliseconds. It moves when a delay, a click or a test
// adds to it, so elapsed time does not depend on the speed of the machine. SetUp does not reset
// it: it runs on from one test to the next, and tests may rely on differences, not on its value.
uint32_t fakeClock = 500000;
// A delay takes no real time but moves the clock by its full length, so code that compares ticks
// before and after still sees the wait.
void PassAtOnce(uint32_t ms) { fakeClock += ms; }

class PracticeGameTest : public WorkDirTest {
 protected:
  // Settings, TileSet and hooks are put in place here, but StartTessora is left to each test,
  // which may first have to write a record file or clear startGame_.
  void SetUp() override {
    WorkDirTest::SetUp();
    plat::SetProfileDirectory(dir_ + "/config");
    plat::WriteProfileString("Defaults", "TileSetForDemo", "Letters.til", "TESSORA.INI");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");
    plat::AtomicFileWriter file("Letters.til");
    ASSERT_EQ(LetterTileSet()->WriteTo(file), 0);
    ASSERT_TRUE(file.Commit());

    plat::SetTickSource([] { return fakeClock; });
    SetDelayHook(&PassAtOnce);
    // Boxes are answered at once, since nobody is there to press a button: questions beginning
    // with "Would you like" get No, all others OK. The "already running" text is not collected, so
    // that a test can expect texts_ to be empty.
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      if (box.text != "'Tessora' is already running.") texts_.push_back(box.text);
      return box.text.rfind("Would you like", 0) == 0 ? plat::kIdNo : plat::kIdOk;
    });
    // Control 1 starts the Game and control 2 cancels. startGame_ is read when the dialog appears,
    // so a test can still change it after SetUp.
    plat::SetDialogShownHook([this](plat::WindowId dialog) {
      plat::test::PressButton(plat::GetControl(dialog, startGame_ ? 1 : 2));
    });
  }

  // The message box responder and the clock stay in place until CloseTessora is done, so a box
  // shown while closing is still answered. Both lambdas that capture this fixture must be gone
  // before it is destroyed.
  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    SetDelayHook(nullptr);
    plat::SetTickSource(nullptr);
    WorkDirTest::TearDown();
  }

  // The Screen is looked up anew at each call, because a Game moves on to another one between
  // clicks. Tests also use a null result to show that a letter was not dealt.
  Tile* Live(const std::string& text) const {
    return LiveTileShowing(App().game != nullptr ? App().game->CurrentScreen() : nullptr, text);
  }

  // A missing tile fails the test, but ASSERT_NE leaves only this helper: the calling test goes on
  // with its next line.
  void Click(const std::string& text) {
    Tile* tile = Live(text);
    ASSERT_NE(tile, nullptr) << text;
    const plat::Rect r = tile->GetRect();
    plat::test::Click(App().mainWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The clock moves before the messages are handled, so whatever they set off sees 700 ms gone
    // by since the click.
    fakeClock += 700;
    plat::ProcessPendingMessages();
  }

  // Takes every pair of the current Screen off, the letter first.
  void SolveScreen() {
    // Subtracting 32 turns an ASCII letter into its capital: 'a' is 97, 'A' is 65. Letters not on
    // the Screen are skipped, so this also serves a practice of fewer pairs. Pairs that come back
    // on a later Screen need another call.
    for (const char* letter : {"a", "i", "u", "e"}) {
      const std::string capital(1, static_cast<char>(letter[0] - 32));
      if (Live(letter) == nullptr) continue;
      Click(letter);
      Click(capital);
    }
  }

  // A player's pair's counts as the record on disk holds them now, as the older file wrote them (the
  // schedule aside).
  static std::string Stored(const char* name, int32_t group) {
    // Resetting the schedule keeps review dates, which change with the time of the run, out of the
    // compared text. A pair that was never written reads as zeros.
    PairCounts plain = PairOnDisk(*LetterTileSet(), "Letters.til", name, PairKey{group, 0});
    plain.schedule = ReviewState();
    return PairCountsJson(plain);
  }

  std::vector<std::string> texts_;
  // Has to be set before StartTessora, which opens the dialog that reads it.
  bool startGame_ = true;
};

TEST_F(PracticeGameTest, WeakSymbolsPractiseTheMissedPairsInAGameThatIsRecordedButNotScored) {
  // Groups 0 to 3 are a, i, u and e. The player is "ann" here and "Ann" in the settings, yet both
  // must reach the same record. Bob's entry is there to show that saving Ann's counts keeps other
  // players.
  WriteText("Letters.stats.json",
            R"({"players": [{"name": "Bob", "pairs": [{"group": 3, "row": 0, "shown": 1, "missed": 1}]},
      {"name": "ann", "pairs": [{"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 1, "hinted": 0},
                                {"group": 2, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 1, "stability": 2, "difficulty": 5, "lastReview": "2026-01-01T00:00:00Z", "due": "2026-01-03T00:00:00Z", "reps": 1, "lapses": 0}]}]})");
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  ASSERT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Letters'' -- Level 3");
  Click("a");
  Click("I");  // a mistake from a's pair, confused with i's

  const plat::MenuTemplate& menu = MainMenuTemplate();
  // Checked with ASSERT because the next two lines index into the items.
  ASSERT_GE(menu.items[1].items.size(), 3u);
  EXPECT_EQ(menu.items[1].items[1].text, "&Your Best Scores...");
  EXPECT_EQ(menu.items[1].items[2].text, "Your &Weak Symbols...");
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  const plat::WindowId weak = LastWeakSymbolsWindow();
  ASSERT_TRUE(plat::IsWindow(weak));
  EXPECT_FALSE(plat::IsWindowEnabled(App().mainWindow));
  plat::test::PressButton(plat::GetControl(weak, kWeakPractiseButton));
  plat::ProcessPendingMessages();

  // The level Game was left: its counts are in the file, beside Bob's record.
  EXPECT_EQ(
      Stored("Ann", 0),
      R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[1, 0, 1]]})");

  // The practice deals the three weak pairs: u's, long unreviewed, then a's and i's, just forgotten.
  EXPECT_FALSE(plat::IsWindow(weak));
  EXPECT_TRUE(plat::IsWindowEnabled(App().mainWindow));
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Letters'' -- Practice");
  EXPECT_EQ(App().game->tiles.Count(), 6);
  // The pair of e is missed in Bob's record alone, so it must not enter Ann's practice.
  EXPECT_EQ(Live("e"), nullptr);
  Click("u");
  Click("A");  // a mistake: the pairs of both tiles come back
  SolveScreen();
  ASSERT_FALSE(App().game->IsFinished());
  // Only u and a come back, two pairs of two tiles; i was matched without a mistake and is done.
  EXPECT_EQ(App().game->CurrentScreen()->Tiles().Count(), 4);
  SolveScreen();
  ASSERT_TRUE(App().game->IsFinished());

  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(),
            "You completed the practice in " + std::to_string(App().game->seconds) + " seconds.\n");
  for (const std::string& text : texts_)
    EXPECT_EQ(text.rfind("Would you like", 0), std::string::npos) << text;
  EXPECT_NE(App().startButton, plat::kNoWindow);

  // Shown once in the level Game and twice in the practice makes 3, and both matches are from the
  // practice. Each confusedWith entry reads group, row, times.
  EXPECT_EQ(
      Stored("Ann", 0),
      // A miss counts for both pairs of the wrong pick: the practice's 2 -> 0 slip too.
      R"({"group": 0, "row": 0, "shown": 3, "matched": 2, "missed": 2, "hinted": 0, "confusedWith": [[1, 0, 1], [2, 0, 1]]})");
  // The counts add to those in the file: shown 2 + 1 in the level Game + 2 in the practice = 5,
  // matched 2 + 2 = 4. The hint is the one already stored.
  EXPECT_EQ(
      Stored("Ann", 2),
      R"({"group": 2, "row": 0, "shown": 5, "matched": 4, "missed": 1, "hinted": 1, "confusedWith": [[0, 0, 1]]})");
  EXPECT_EQ(
      Stored("Bob", 3),
      R"({"group": 3, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": []})");

  // The score file holds levels only: the practice entered nothing.
  DiscardScoreTable();
  // With the table in memory discarded, the levels come from disk. FindOrAddPlayer may just have
  // added Ann, so it is the level count that proves something.
  LoadScoreFile("Letters.til");
  ASSERT_NE(FindOrAddPlayer("Ann"), nullptr);
  EXPECT_EQ(FindOrAddPlayer("Ann")->LevelCount(), 0);
}

// Start-up ends in a cancelled New Game dialog: the record the settings name is shown all the same,
// without a Game that would count a Screen as shown, and its practice starts from that TileSet.
TEST_F(PracticeGameTest, AfterACancelledStartTheWindowShowsTheRememberedRecord) {
  const std::string stored =
      R"({"players": [{"name": "ann", "pairs": [{"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 1, "stability": 2, "difficulty": 5, "lastReview": "2026-01-01T00:00:00Z", "due": "2026-01-03T00:00:00Z", "reps": 1, "lapses": 0},
                                             {"group": 2, "row": 0, "shown": 2, "matched": 2, "hinted": 1, "stability": 2, "difficulty": 5, "lastReview": "2026-01-01T00:00:00Z", "due": "2026-01-03T00:00:00Z", "reps": 1, "lapses": 0}]}]})";
  WriteText("Letters.stats.json", stored);
  startGame_ = false;
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_EQ(App().game, nullptr);
  ASSERT_EQ(App().tileSet, nullptr);

  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(texts_.empty()) << texts_.front();
  const plat::WindowId weak = LastWeakSymbolsWindow();
  ASSERT_TRUE(plat::IsWindow(weak));
  EXPECT_EQ(App().game, nullptr);
  plat::test::PressButton(plat::GetControl(weak, kWeakOkButton));
  plat::ProcessPendingMessages();
  // Comparing the whole text also catches a rewrite that keeps the counts but spells them
  // differently.
  EXPECT_EQ(Text("Letters.stats.json"), stored) << "the older record stays as it was";
  EXPECT_EQ(Stored("ann", 1), R"({"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 1, "hinted": 0, "confusedWith": []})")
      << "nothing was counted";

  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::IsWindow(LastWeakSymbolsWindow()));
  plat::test::PressButton(plat::GetControl(LastWeakSymbolsWindow(), kWeakPractiseButton));
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Letters'' -- Practice");
  EXPECT_EQ(App().game->tiles.Count(), 4);
}

// The Game's time stands still while the window covers the board (4 s of play, a minute of reading).
TEST_F(PracticeGameTest, TheClockPausesWhileTheWindowIsOpen) {
  WriteText("Letters.stats.json",
            R"({"players": [{"name": "Ann", "pairs": [{"group": 1, "row": 0, "shown": 2, "missed": 1, "stability": 2, "difficulty": 5, "lastReview": "2026-01-01T00:00:00Z", "due": "2026-01-03T00:00:00Z", "reps": 1, "lapses": 0}]}]})");
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  // Calls the timer procedure directly instead of waiting for a real timer. It needs a Game, whose
  // timerId it reads.
  auto tick = [] { GameTimerProc(plat::kNoWindow, plat::kMsgTimer, App().game->timerId, plat::TickCount()); };
  fakeClock += 4000;
  tick();
  ASSERT_EQ(App().game->seconds, 4u);

  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdWeakSymbols));
  plat::ProcessPendingMessages();
  const plat::WindowId weak = LastWeakSymbolsWindow();
  ASSERT_TRUE(plat::IsWindow(weak));
  fakeClock += 64000;
  tick();
  EXPECT_EQ(App().game->seconds, 4u);
  plat::test::PressButton(plat::GetControl(weak, kWeakOkButton));
  plat::ProcessPendingMessages();
  // One more second must give 5. Had the 64 seconds merely been held back until the window closed,
  // this tick would show 69.
  fakeClock += 1000;
  tick();
  EXPECT_EQ(App().game->seconds, 5u);
}

TEST_F(PracticeGameTest, WithNothingRecordedTheCommandShowsABox) {
  startGame_ = false;
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  // SendMessage returns after the command has been handled, so the box is already in texts_
  // without processing messages.
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdWeakSymbols, 0);
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back(), "No games played yet with this TileSet.");
}

TEST_F(PracticeGameTest, ClosingTheWindowWritesTheGameInPlay) {
  ASSERT_NE(StartTessora(), plat::kNoWindow);
  plat::ProcessPendingMessages();
  Tile* tile = Live("u");
  ASSERT_NE(tile, nullptr);
  const plat::Rect r = tile->GetRect();
  plat::test::RightClick(App().mainWindow, r.left + 2, r.top + 2);  // a hint
  plat::ProcessPendingMessages();
  // Even the showing of the Screen is still 0 here: the counts of a Game in play are not on disk
  // yet.
  EXPECT_EQ(Stored("Ann", 2), R"({"group": 2, "row": 0, "shown": 0, "matched": 0, "missed": 0, "hinted": 0, "confusedWith": []})")
      << "written when the Game ends or is left";
  plat::SendMessage(App().mainWindow, plat::kMsgClose, 0, 0);
  EXPECT_FALSE(plat::IsWindow(App().mainWindow));

  EXPECT_EQ(
      Stored("Ann", 2),
      R"({"group": 2, "row": 0, "shown": 1, "matched": 0, "missed": 0, "hinted": 1, "confusedWith": []})");
}

}  // namespace
