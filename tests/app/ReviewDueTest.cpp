// Game › Review Due through the real main window, offscreen: the count in the item, the due pairs
// most overdue first and the day's new pairs after them, and the box when nothing is left for today.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/ReviewSettings.h"
#include "app/MainWindow.h"
#include "app/RecordTileSet.h"
#include "app/GameFlow.h"
#include "app/ProgressCommand.h"
#include "app/Startup.h"
#include "base/Utilities.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Text_TileTopper.h"
#include "game/Game.h"
#include "record/RecordKeeper.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "progress/ProgressWindow.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "resources/MainResources.h"
#include "scores/WorkDirFixture.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

constexpr int64_t kDay = 86400;
uint32_t fakeTicks = 700000;

// Twenty pairs: "a" to "t" in black against their capitals in red (a letter and a capital are not
// alike, so that picking one with the other can be wrong).
void WriteAlphabet(const char* path) {
  TileSet tileSet;
  for (char letter = 'a'; letter <= 't'; ++letter) {
    auto* group = new MatchGroup(2);
    for (int side = 0; side < 2; ++side) {
      auto* face = new Text_TileTopper();
      face->SetTextColor(side == 0 ? 0x000000 : 0x0000FF);
      face->SetText(std::string(1, side == 0 ? letter : static_cast<char>(letter - 'a' + 'A')).c_str());
      group->AddFace(side, face);
    }
    tileSet.AppendGroup(group);
  }
  plat::AtomicFileWriter file(path);
  ASSERT_EQ(tileSet.WriteTo(file), 0);
  ASSERT_TRUE(file.Commit());
}

class ReviewDueTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    ASSERT_TRUE(ParseIsoUtc("2026-12-26T15:00:00Z", &now_));
    App().SetClock([this] { return now_; });
    plat::SetTickSource([] { return fakeTicks; });
    setenv("TZ", "UTC", 1);
    tzset();
    plat::SetProfileDirectory(dir_ + "/config");
    plat::WriteProfileString("Defaults", "TileSetForDemo", "Alphabet.til", "TESSORA.INI");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");
    plat::WriteProfileString("Defaults", "NewPerDay", "3", "TESSORA.INI");
    WriteAlphabet("Alphabet.til");
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      if (box.text != "'Mozell' is already running.") texts_.push_back(box.text);
      return answer_;
    });
    // The New Game dialog at start-up is cancelled: Review Due needs no Game started first.
    plat::SetDialogShownHook(
        [](plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 2)); });
  }

  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    App().SetClock(nullptr);
    plat::SetTickSource(nullptr);
    unsetenv("TZ");
    tzset();
    WorkDirTest::TearDown();
  }

  // A pair of group `group` last reviewed `ago` seconds before now, due at `due` from now.
  std::string Reviewed(int group, int64_t ago, int64_t due, int reps = 2) const {
    return "{\"group\": " + std::to_string(group) +
           ", \"row\": 0, \"shown\": 3, \"matched\": 3, \"stability\": 4, " +
           "\"difficulty\": 5, \"lastReview\": \"" + IsoUtc(now_ - ago) + "\", \"due\": \"" +
           IsoUtc(now_ + due) + "\", \"reps\": " + std::to_string(reps) + ", \"lapses\": 0}";
  }
  void WriteRecord(const std::vector<std::string>& pairs) {
    std::string text = "{\"players\": [{\"name\": \"Ann\", \"pairs\": [";
    for (size_t i = 0; i < pairs.size(); ++i) text += (i ? ", " : "") + pairs[i];
    WriteText("Alphabet.stats.json", text + "]}]}");
  }

  void Start() {
    ASSERT_NE(StartTessora(), plat::kNoWindow);
    plat::ProcessPendingMessages();
    ASSERT_EQ(App().game, nullptr);
  }

  // The letters of the pairs the Game dealt, in the order they were dealt.
  static std::string Dealt() {
    std::string letters;
    for (int32_t i = 1; App().game != nullptr && i < App().game->tiles.Count(); i += 2) {
      auto* face = dynamic_cast<const Text_TileTopper*>(App().game->tiles.At(i)->Face());
      letters += face != nullptr && face->Text() != nullptr ? face->Text() : "?";
    }
    return letters;
  }

  std::string ItemText() const {
    plat::test::OpenBarMenu(App().mainWindow, 1);
    return plat::MenuItemText(plat::GetMenu(App().mainWindow), kCmdReviewDue);
  }

  int64_t now_ = 0;
  std::vector<std::string> texts_;
  int answer_ = plat::kIdOk;
};

TEST_F(ReviewDueTest, DealsTheDuePairsMostOverdueFirstThenTheDaysNewPairs) {
  // d, b and h are due (5, 3 and 1 days ago), k tomorrow; m was new today, so two new pairs are left.
  WriteRecord({Reviewed(1, 6 * kDay, -3 * kDay), Reviewed(3, 8 * kDay, -5 * kDay),
               Reviewed(7, 4 * kDay, -kDay), Reviewed(10, kDay, kDay), Reviewed(12, 3600, 3 * kDay, 1)});
  Start();
  EXPECT_EQ(ItemText(), "Review &Due (3 due, 2 new)...");
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  EXPECT_TRUE(texts_.empty()) << texts_.front();
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Alphabet'' -- Review");
  EXPECT_EQ(Dealt(), "dbhac");

  // With a larger day's limit the new pairs stop once the deal holds a Screen of thirteen pairs, the
  // rest of its thirty tiles being kept for decoys.
  plat::WriteProfileString("Defaults", "NewPerDay", "40", "TESSORA.INI");
  ReloadReviewPolicy();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  EXPECT_EQ(Dealt(), "dbhacefgijlno");
}

TEST_F(ReviewDueTest, WithNothingLeftForTodayABoxTellsWhenAndOffersMore) {
  // Three new pairs were learned today (the day's limit); the next pair falls due the day after tomorrow.
  WriteRecord(
      {Reviewed(0, 3600, 2 * kDay + 3600, 1), Reviewed(1, 7200, 3 * kDay, 1), Reviewed(2, 60, 4 * kDay, 1)});
  Start();
  EXPECT_EQ(ItemText(), "Review &Due (0 due, 0 new)...");
  answer_ = plat::kIdNo;
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0],
            "Nothing is due for review. The next pair falls due on 2026-12-28 at 16:00.\n\n"
            "You have played today's 3 new pairs. Would you like to keep going with 13 more?");
  EXPECT_EQ(App().game, nullptr);

  answer_ = plat::kIdYes;
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(Dealt(), "defghijklmnop");
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Alphabet'' -- Review");
}

// With no new pairs a day, a learner with nothing due is still offered more, and gets them.
TEST_F(ReviewDueTest, WithNoNewPairsADayNothingDueStillOffersMore) {
  plat::WriteProfileString("Defaults", "NewPerDay", "0", "TESSORA.INI");
  WriteRecord({Reviewed(0, 3600, 2 * kDay + 3600, 1)});
  Start();
  answer_ = plat::kIdYes;
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0],
            "Nothing is due for review. The next pair falls due on 2026-12-28 at 16:00.\n\n"
            "Would you like to keep going with 13 more?");
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(Dealt().size(), 13u);
  EXPECT_EQ(Dealt().find('a'), std::string::npos) << "the pair just learned is not among them";
}

// A review Game's Screens carry two or three decoys, capitals whose letter is not dealt there. A decoy
// picked with a letter forgets that letter alone, and a Screen ends when only its decoys are left; the
// decoys' pairs get nothing in the record.
TEST_F(ReviewDueTest, EveryReviewScreenHasDecoysAndEndsWhenOnlyTheyAreLeft) {
  SetDelayHook([](uint32_t ms) { fakeTicks += ms; });
  WriteRecord({Reviewed(1, 6 * kDay, -3 * kDay), Reviewed(3, 8 * kDay, -5 * kDay)});
  Start();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  ASSERT_EQ(Dealt(), "dbace");
  const auto click = [](const Tile* tile) {
    const plat::Rect r = tile->GetRect();
    plat::test::Click(App().mainWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    fakeTicks += 700;
    plat::ProcessPendingMessages();
  };
  std::string decoyLetters;
  // The Screen's decoys, none of a letter dealt on it (`dealt`, in capitals).
  const auto decoysOf = [&decoyLetters](const Screen* screen, const std::string& dealt) {
    std::vector<const Tile*> decoys;
    for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
      const Tile* tile = screen->Tiles().At(i);
      if (!tile->IsDecoy()) continue;
      decoys.push_back(tile);
      const std::string text = static_cast<const Text_TileTopper*>(tile->Face())->Text();
      EXPECT_EQ(dealt.find(text), std::string::npos) << text << " beside its letter";
      decoyLetters += text;
    }
    return decoys;
  };
  const auto letter = [](const Screen* screen, const std::string& text) -> const Tile* {
    for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
      const Tile* tile = screen->Tiles().At(i);
      auto* face = static_cast<const Text_TileTopper*>(tile->Face());
      if (!tile->IsRemoved() && text == face->Text()) return tile;
    }
    return nullptr;
  };

  const Screen* first = App().game->CurrentScreen();
  std::vector<const Tile*> decoys = decoysOf(first, "DBACE");
  ASSERT_GE(decoys.size(), 2u);
  ASSERT_LE(decoys.size(), 3u);
  click(letter(first, "d"));
  click(decoys[0]);
  for (const char* text : {"D", "b", "B", "a", "A", "e", "E", "c", "C"}) click(letter(first, text));
  EXPECT_TRUE(first->IsSolved());
  // d comes back alone, with fresh decoys.
  const Screen* second = App().game->CurrentScreen();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  decoys = decoysOf(second, "D");
  EXPECT_GE(decoys.size(), 2u);
  EXPECT_EQ(second->Tiles().Count(), 2 + static_cast<int32_t>(decoys.size()));
  click(letter(second, "d"));
  click(letter(second, "D"));
  ASSERT_TRUE(App().game->IsFinished());
  ASSERT_FALSE(texts_.empty());
  EXPECT_EQ(texts_.back().rfind("You completed the review in ", 0), 0u) << texts_.back();

  RecordKeeper reader;
  reader.Open(DefaultRecordPath(), ".");
  const PlayerRecord record = reader.RecordOf(*App().tileSet, "Alphabet.til", "Ann", Direction::Read);
  const PlayerRecord* ann = &record;
  const PairCounts* d = ann->Find(PairKey{3, 0});
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->schedule.lastForgotten) << "the decoy picked with d";
  EXPECT_EQ(d->missed, 1);
  for (const char capital : decoyLetters) {
    SCOPED_TRACE(std::string(1, capital));
    if (std::string("DBACE").find(capital) != std::string::npos) continue;
    const PairCounts* counts = ann->Find(PairKey{capital - 'A', 0});
    EXPECT_TRUE(counts == nullptr || (counts->shown == 0 && counts->missed == 0 && counts->schedule.IsNew()));
  }
  SetDelayHook(nullptr);
}

// A returning learner with pairs due: the empty board says so under the start button, in white, and
// Ctrl+R starts the review; a Game in play takes the line away.
TEST_F(ReviewDueTest, TheEmptyBoardTellsOfDuePairsAndCtrlROpensTheReview) {
  WriteRecord({Reviewed(1, 6 * kDay, -3 * kDay), Reviewed(3, 8 * kDay, -5 * kDay), Reviewed(7, 4 * kDay, 3600),
               Reviewed(10, kDay, kDay)});
  Start();
  EXPECT_EQ(BoardDueLine(), "3 reviews due: Game \u203A Review Due") << "due at 16:00 today counts";
  plat::UpdateWindow(App().mainWindow);
  const plat::Rect client = plat::GetClientRect(App().mainWindow);
  const int32_t lineTop = (client.top + client.bottom - 30) / 2 + 30 + 10;
  int32_t white = 0;
  for (int32_t y = lineTop; y < lineTop + 24; ++y)
    for (int32_t x = client.left; x < client.right; ++x)
      if ((plat::test::SurfacePixel(App().mainWindow, x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
  EXPECT_GT(white, 50) << "the line is drawn in white on the board";

  plat::test::PressShortcut(App().mainWindow, "Ctrl+R");
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(Dealt(), "dbhace");
  EXPECT_EQ(BoardDueLine(), "");
  EXPECT_EQ(DueLineText(1), "1 review due: Game \u203A Review Due");
  EXPECT_EQ(DueLineText(0), "");
}

// Past [Defaults] ReviewsPerSitting the sitting deals the most overdue and says how many are left.
TEST_F(ReviewDueTest, ASittingDealsAtMostItsLimitAndSaysHowManyRemain) {
  plat::WriteProfileString("Defaults", "ReviewsPerSitting", "4", "TESSORA.INI");
  std::vector<std::string> due;
  for (int group = 0; group < 7; ++group) due.push_back(Reviewed(group, 9 * kDay, -(group + 1) * kDay));
  WriteRecord(due);
  Start();
  EXPECT_EQ(ItemText(), "Review &Due (7 due, 3 new)...");
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "This sitting reviews 4 pairs. 3 more are due: Review Due again deals them.");
  EXPECT_EQ(Dealt(), "gfed");
}

// A record dated ahead of the clock is kept whole and told once.
TEST_F(ReviewDueTest, AClockBehindTheRecordIsToldOnceAndLosesNothing) {
  WriteRecord({Reviewed(0, -8 * kDay - 3600, 11 * kDay), Reviewed(1, 6 * kDay, -3 * kDay)});
  Start();
  EXPECT_EQ(ItemText(), "Review &Due (1 due, 3 new)...");
  answer_ = plat::kIdOk;
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0],
            "The clock of this computer is 8 days behind your last review. The schedule waits until it catches up.");
  EXPECT_EQ(Dealt(), "bcde") << "the pair from the future is neither due nor new";
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  EXPECT_EQ(texts_.size(), 1u) << "told once";
  const std::string record = Text("Alphabet.stats.json");
  EXPECT_NE(record.find(IsoUtc(now_ + 8 * kDay + 3600)), std::string::npos) << record;
}

// A Game of the player's choice tells it too, before its deal, and only once.
TEST_F(ReviewDueTest, AGameStartedWithTheClockBehindTellsItOnce) {
  WriteRecord({Reviewed(2, -3 * kDay, 4 * kDay)});
  Start();
  AdoptRecordTileSet();
  ASSERT_NE(App().tileSet, nullptr);
  StartGame(App().mainWindow);
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0],
            "The clock of this computer is 3 days behind your last review. The schedule waits until it catches up.");
  EndCurrentGame();
  StartGame(App().mainWindow);
  plat::ProcessPendingMessages();
  EXPECT_EQ(texts_.size(), 1u);
}

// The Progress window pictures the record the settings name without a Game; over a Game in play it
// stops the Game's time until it closes.
TEST_F(ReviewDueTest, YourProgressShowsTheRecordAndPausesTheGame) {
  WriteRecord(
      {Reviewed(1, 6 * kDay, -3 * kDay), Reviewed(3, 2 * kDay, 3600), Reviewed(7, 4 * kDay, 2 * kDay)});
  Start();
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdProgress));
  plat::ProcessPendingMessages();
  const plat::WindowId shown = LastProgressWindow();
  ASSERT_TRUE(plat::IsWindow(shown));
  EXPECT_EQ(App().game, nullptr);
  EXPECT_FALSE(plat::IsWindowEnabled(App().mainWindow));
  auto* window = static_cast<ProgressWindow*>(plat::GetWindowData(shown));
  ASSERT_NE(window, nullptr);
  const ProgressFigures& figures = window->Figures();
  ASSERT_EQ(figures.pairs.size(), 20u);
  EXPECT_EQ(figures.newPairs, 17);
  EXPECT_EQ(figures.learning, 3);
  EXPECT_EQ(figures.dueToday, 2);
  EXPECT_EQ(figures.dueThisWeek, 3);
  const plat::Rect newTile = window->TileRect(0);
  EXPECT_EQ(plat::test::SurfacePixel(shown, newTile.left + 1, newTile.top + 1), kTintNew);
  plat::test::PressKey(shown, 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(shown));
  EXPECT_TRUE(plat::IsWindowEnabled(App().mainWindow));

  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdReviewDue));
  plat::ProcessPendingMessages();
  ASSERT_NE(App().game, nullptr);
  auto tick = [] {
    GameTimerProc(plat::kNoWindow, plat::kMsgTimer, App().game->timerId, plat::TickCount());
  };
  fakeTicks += 4000;
  tick();
  ASSERT_EQ(App().game->seconds, 4u);
  ASSERT_TRUE(plat::TriggerMenuCommand(plat::GetMenu(App().mainWindow), kCmdProgress));
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::IsWindow(LastProgressWindow()));
  fakeTicks += 64000;
  tick();
  EXPECT_EQ(App().game->seconds, 4u);
  plat::test::PressButton(plat::GetControl(LastProgressWindow(), kProgressOkButton));
  plat::ProcessPendingMessages();
  fakeTicks += 1000;
  tick();
  EXPECT_EQ(App().game->seconds, 5u);
}

}  // namespace
