// The program from start-up to scores, in-process and offscreen, through the real main window and the
// real "Game Start" dialog: clicks go through the window system, message boxes to a responder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/MainWindow.h"
#include "app/MistakeFeedback.h"
#include "app/GameFlow.h"
#include "app/Startup.h"
#include "app/ZoomOptions.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "game/Game.h"
#include "newgame/LevelDefaults.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "resources/MainResources.h"
#include "scores/LevelScores.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "support/LetterTiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"
#include "base/Utilities.h"
#include "support/TestFiles.h"

namespace {

uint32_t fakeTicks = 100000;

// Runs the loop until the condition holds or `ms` milliseconds of real time have passed.
template <typename Condition>
bool WaitFor(Condition condition, uint32_t ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    plat::test::RunLoopFor(20);
  }
  return true;
}
void SkipWait(uint32_t ms) { fakeTicks += ms; }

class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-app-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    plat::SetProfileDirectory(dir_ + "/config");
    plat::AtomicFileWriter file("Letters.til");
    ASSERT_EQ(LetterTileSet()->WriteTo(file), 0);
    ASSERT_TRUE(file.Commit());
    plat::WriteProfileString("Defaults", "TileSetForDemo", "Letters.til", "TESSORA.INI");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");

    plat::SetTickSource([] { return fakeTicks; });
    SetDelayHook(&SkipWait);
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      // Other test programs running at the same time count as another copy of the program.
      if (box.text == "'Tessora' is already running.") {
        ++alreadyRunningBoxes_;
        return plat::kIdOk;
      }
      boxes_.push_back(box);
      if (box.text.rfind("Would you like", 0) == 0) return acceptOffer_ ? plat::kIdYes : plat::kIdNo;
      return plat::kIdOk;
    });
    plat::SetDialogShownHook([this](plat::WindowId dialog) {
      ++dialogsShown_;
      gameWhileDialogOpen_ = App().game != nullptr;
      if (onDialog_) onDialog_(dialog);
    });
    plat::SetSoundObserver([this](const std::string& name, const std::string&) { sounds_.push_back(name); });
  }

  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    plat::SetSoundObserver(nullptr);
    SetDelayHook(nullptr);
    plat::SetTickSource(nullptr);
    EXPECT_EQ(chdir(oldDir_), 0);
    RemoveTree(dir_);
  }

  static void PressStart(plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 1)); }
  static void PressCancel(plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, 2)); }

  // Starts the program; the posted New Game command opens the dialog, which `onDialog_` answers.
  void Start() {
    ASSERT_NE(StartTessora(), plat::kNoWindow);
    plat::ProcessPendingMessages();
  }

  void ClickTile(const Tile* tile) {
    plat::Rect r = tile->GetRect();
    plat::test::Click(App().mainWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    fakeTicks += 1000;
    plat::ProcessPendingMessages();
  }

  // The live tile showing `text` on the current Screen.
  const Tile* Find(const char* text) {
    return LiveTileShowing(App().game ? App().game->CurrentScreen() : nullptr, text);
  }

  // Matches every pair on the current Screen.
  void SolveScreen() {
    for (const char* letters : {"a", "i", "u", "e"}) {
      const Tile* lower = Find(letters);
      std::string capital(1, static_cast<char>(letters[0] - 'a' + 'A'));
      const Tile* upper = Find(capital.c_str());
      if (!lower || !upper) continue;
      ClickTile(lower);
      ClickTile(Find(capital.c_str()));
    }
  }

  // One Game at level 3 with one mistake: the missed pairs come back on a second Screen.
  void PlayWithOneMistake() {
    ASSERT_NE(App().game, nullptr);
    ClickTile(Find("a"));
    ClickTile(Find("I"));  // a mistake
    EXPECT_EQ(App().game->TotalMistakes(), 1);
    ClickTile(Find("A"));  // the selection stayed on "a"
    SolveScreen();
    ASSERT_FALSE(App().game->IsFinished()) << "the missed pairs come back";
    EXPECT_EQ(App().game->CurrentScreenIndex(), 1);
    EXPECT_EQ(App().game->CurrentScreen()->Tiles().Count(), 4) << "two pairs are dealt again";
    SolveScreen();
    // An accepted offer reopens the dialog at once, which ends the finished Game.
    EXPECT_TRUE(App().game == nullptr || App().game->IsFinished());
  }

  // Every tile of the Screens still to be played lies inside the client area, clear of the clock's
  // line above 100 %; more than `least` of them are counted.
  void ExpectEveryTileOnTheBoard(const std::string& when, int least) {
    plat::Rect client = plat::GetClientRect(App().mainWindow);
    if (plat::GetWindowZoom(App().mainWindow) > 100) {
      plat::Size line;
      std::unique_ptr<plat::DrawContext> dc = plat::GetDC(App().mainWindow);
      ASSERT_TRUE(dc && dc->TextExtent("0", 1, &line));
      client.bottom -= line.height;
    }
    int tiles = 0;
    for (int32_t s = App().game->CurrentScreenIndex(); s >= 0 && s < App().game->screens.Count(); ++s) {
      const Screen* screen = App().game->screens.At(s);
      for (int32_t i = 0; screen != nullptr && i < screen->Tiles().Count(); ++i) {
        const Tile* tile = screen->Tiles().At(i);
        if (tile->IsRemoved()) continue;
        const plat::Rect r = tile->GetRect();
        ++tiles;
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << when << ": tile " << i << " of Screen " << s << " at " << r.left << "," << r.top << " on "
            << client.right << " x " << client.bottom << " at " << plat::GetWindowZoom(App().mainWindow) << " %";
      }
    }
    EXPECT_GT(tiles, least) << when;
  }

  std::string dir_;
  char oldDir_[4096];
  std::vector<plat::MessageBoxInfo> boxes_;
  std::vector<std::string> sounds_;
  std::function<void(plat::WindowId)> onDialog_ = &PressStart;
  int dialogsShown_ = 0;
  bool gameWhileDialogOpen_ = false;
  bool acceptOffer_ = false;
  int alreadyRunningBoxes_ = 0;
};

// A second copy of the program names itself when it finds the first one's lock taken.
TEST_F(GameFlowTest, ASecondCopySaysTessoraIsAlreadyRunning) {
  const std::string lock = dir_ + "/instance.lock";
  const int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  setenv("TESSORA_INSTANCE_LOCK", lock.c_str(), 1);
  onDialog_ = &PressCancel;
  Start();
  unsetenv("TESSORA_INSTANCE_LOCK");
  ::close(held);
  EXPECT_EQ(alreadyRunningBoxes_, 1);
}

TEST_F(GameFlowTest, AGameFromStartUpToScoresAndTheDeclinedOffer) {
  Start();
  EXPECT_EQ(dialogsShown_, 1) << "start-up opens Game Start at once";
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Letters'' -- Level 3");
  EXPECT_EQ(App().startButton, plat::kNoWindow) << "no start button while a Game is in play";

  PlayWithOneMistake();
  uint32_t seconds = App().game->seconds;
  ASSERT_GE(boxes_.size(), 2u);
  char expected[128];
  std::snprintf(expected, sizeof expected, "You completed the game at difficulty level 3 in %u seconds.\n",
                seconds);
  EXPECT_EQ(boxes_[0].text, expected) << "a first Game gets the completion box";
  EXPECT_EQ(boxes_[0].caption, "Tessora");
  EXPECT_EQ(boxes_[1].text, "Would you like to play on a higher level with MORE vocabulary?");
  EXPECT_NE(App().startButton, plat::kNoWindow) << "declining the offer shows the start button";

  // The score file holds the Game; the level file still marks the level as the automatic one.
  DiscardScoreTable();
  LoadScoreFile("Letters.til");
  PlayerScores* ann = FindOrAddPlayer("Ann");
  ASSERT_NE(ann, nullptr);
  LevelScores* level = ann->LevelFor(3);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->bestSeconds.Count(), 1);
  EXPECT_EQ(static_cast<uint32_t>(level->bestSeconds.At(0)), seconds);
  EXPECT_EQ(level->bestMistakes.At(0), 1);
  int autoLevel = 0;
  EXPECT_EQ(AccessLevelDefault("Ann", "Letters.til", 0, &autoLevel, kLevelLookupOnly), 3);
  EXPECT_EQ(autoLevel, 1);

  // A click on the finished Game repeats nothing.
  size_t shown = boxes_.size();
  plat::test::Click(App().mainWindow, 5, 5);
  plat::ProcessPendingMessages();
  EXPECT_EQ(boxes_.size(), shown);
}

// At the last level the dialog's up arrow can go no higher, so there is nothing to offer.
TEST_F(GameFlowTest, NoHigherLevelIsOfferedAtTheLastLevel) {
  ASSERT_EQ(AccessLevelDefault("Ann", "Letters.til", 4, nullptr, kLevelLookUpAndFillIn), 4);
  Start();
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Letters'' -- Level 4");
  SolveScreen();
  ASSERT_TRUE(App().game != nullptr && App().game->IsFinished());
  ASSERT_FALSE(boxes_.empty());
  for (const plat::MessageBoxInfo& box : boxes_) EXPECT_EQ(box.text.rfind("Would you like", 0), std::string::npos);
  EXPECT_NE(App().startButton, plat::kNoWindow) << "the start button is shown as after a declined offer";
}

TEST_F(GameFlowTest, AcceptingTheOfferReopensTheDialogAfterEndingTheGame) {
  acceptOffer_ = true;
  Start();
  onDialog_ = &PressCancel;
  PlayWithOneMistake();
  plat::ProcessPendingMessages();  // the posted command reopens the dialog
  EXPECT_EQ(dialogsShown_, 2);
  EXPECT_FALSE(gameWhileDialogOpen_) << "the old Game is destroyed before the dialog opens";
  EXPECT_EQ(App().game, nullptr);
}

TEST_F(GameFlowTest, CancelAtStartUpLeavesTessoraIdleWithTheSettingsWritten) {
  onDialog_ = &PressCancel;
  // Only the TileSet is remembered: the name key appears when the dialog closes.
  FILE* ini = std::fopen((plat::ProfileDirectory() + "/TESSORA.INI").c_str(), "wb");
  ASSERT_NE(ini, nullptr);
  std::fputs("[Defaults]\nTileSetForDemo=Letters.til\n", ini);
  std::fclose(ini);
  Start();
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora");
  EXPECT_NE(App().startButton, plat::kNoWindow);
  EXPECT_EQ(App().choices.loadedTileSet, nullptr);
  std::string value;
  plat::ReadProfileString("Defaults", "TileSetForDemo", "(none)", &value, 263, "TESSORA.INI");
  EXPECT_EQ(value, "Letters.til");
  plat::ReadProfileString("Defaults", "PlayerName", "(none)", &value, 62, "TESSORA.INI");
  EXPECT_EQ(value, "") << "the empty name is written too";
}

TEST_F(GameFlowTest, NewGameWhileTheDialogIsOpenOnlyActivatesIt) {
  onDialog_ = [](plat::WindowId dialog) {
    plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNewGame, 0);
    PressCancel(dialog);
  };
  Start();
  EXPECT_EQ(dialogsShown_, 1);
}

TEST_F(GameFlowTest, AnUpperCaseTilEndingIsCutFromTheTitle) {
  ASSERT_EQ(std::rename("Letters.til", "Kana.TIL"), 0);
  plat::WriteProfileString("Defaults", "TileSetForDemo", "Kana.TIL", "TESSORA.INI");
  Start();
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Kana'' -- Level 3");
}

TEST_F(GameFlowTest, SoundMenuChoosesTheMatchSound) {
  onDialog_ = &PressCancel;
  Start();
  plat::MenuId menu = plat::GetMenu(App().mainWindow);
  uint32_t state = 0;
  ASSERT_TRUE(plat::GetMenuItemState(menu, kCmdNoSound, &state));
  EXPECT_TRUE(state & plat::kMenuStateChecked) << "every run starts with No Sound";

  ASSERT_TRUE(plat::TriggerMenuCommand(menu, kCmdPopOnMatch));
  plat::ProcessPendingMessages();
  ASSERT_TRUE(plat::GetMenuItemState(menu, kCmdNoSound, &state));
  EXPECT_FALSE(state & plat::kMenuStateChecked);

  onDialog_ = &PressStart;
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNewGame, 0);
  ASSERT_NE(App().game, nullptr);
  sounds_.clear();
  ClickTile(Find("a"));
  ClickTile(Find("A"));
  EXPECT_NE(std::find(sounds_.begin(), sounds_.end(), "pop01.wav"), sounds_.end());

  // No Sound silences the Game in play at once.
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNoSound, 0);
  sounds_.clear();
  ClickTile(Find("i"));
  ClickTile(Find("I"));
  EXPECT_TRUE(sounds_.empty());
}

// Every run starts silent until the player makes a sound choice; from then on the choice is kept in the
// settings and ticked again at start-up, "No Sound" included.
TEST_F(GameFlowTest, TheSoundChoiceIsKeptOnceThePlayerMadeOne) {
  onDialog_ = &PressCancel;
  auto ticked = [] {
    plat::MenuId menu = plat::GetMenu(App().mainWindow);
    std::string marks;
    for (int command : {kCmdNoSound, kCmdPopOnMatch, kCmdSpeakSounds}) {
      uint32_t state = 0;
      const bool on = plat::GetMenuItemState(menu, command, &state) && (state & plat::kMenuStateChecked);
      marks += on ? '1' : '0';
    }
    return marks;
  };
  // As a new run of the program: everything of the last one goes, the settings stay.
  auto restart = [this] {
    CloseTessora();
    Start();
  };
  Start();
  EXPECT_EQ(ticked(), "100") << "a player who never chose starts with No Sound";
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdSpeakSounds, 0);
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdPopOnMatch, 0);
  restart();
  EXPECT_EQ(ticked(), "011");
  std::string value;
  plat::ReadProfileString("Defaults", "SoundForDemo", "", &value, 10, "TESSORA.INI");
  EXPECT_EQ(value, "0");
  // The kept choice is what a Game plays.
  onDialog_ = &PressStart;
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNewGame, 0);
  ASSERT_NE(App().game, nullptr);
  sounds_.clear();
  ClickTile(Find("a"));
  ClickTile(Find("A"));
  EXPECT_NE(std::find(sounds_.begin(), sounds_.end(), "pop01.wav"), sounds_.end());
  onDialog_ = &PressCancel;

  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdPopOnMatch, 0);  // untick: speak alone
  restart();
  EXPECT_EQ(ticked(), "001");
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNoSound, 0);
  restart();
  EXPECT_EQ(ticked(), "100") << "No Sound is a choice kept too";

  const std::pair<const char*, const char*> written[] = {
      {"loud", "100"}, {"", "100"}, {"speak", "001"}, {"pop,speak", "011"}, {"speakers", "100"}};
  for (const auto& c : written) {
    plat::WriteProfileString("Defaults", "Sounds", c.first, "TESSORA.INI");
    restart();
    EXPECT_EQ(ticked(), c.second) << "Sounds=" << c.first;
  }
}

}  // namespace

namespace {

TEST_F(GameFlowTest, ExitClosesTheMainWindowAndEndsTheLoopWithCodeZero) {
  onDialog_ = &PressCancel;
  Start();
  plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdExit, 0);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(App().mainWindow));
  EXPECT_EQ(plat::RunMessageLoop(), 0) << "the destroyed window asked the loop to end";
}

}  // namespace

namespace {

// The board's zoom through the real main window: the View menu's keys step the zoom, the setting
// keeps it, the Screen is laid out again with larger tiles, and clicks still find them.
TEST_F(GameFlowTest, ZoomInTwiceGivesLargerTilesThatClicksStillSelect) {
  Start();
  ASSERT_NE(App().game, nullptr);
  Screen* screen = App().game->CurrentScreen();
  ASSERT_NE(screen, nullptr);
  const double scaleBefore = plat::test::SurfaceScale(App().mainWindow);
  const plat::Rect before = screen->Tiles().At(0)->GetRect();
  const plat::Rect clientBefore = plat::GetClientRect(App().mainWindow);

  plat::test::PressShortcut(App().mainWindow, "Ctrl++");
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetWindowZoom(App().mainWindow), 125);
  plat::test::PressShortcut(App().mainWindow, "Ctrl++");
  plat::ProcessPendingMessages();
  ASSERT_EQ(plat::GetWindowZoom(App().mainWindow), 150);
  // The settings file is not rewritten for each step, only once the zooming stops.
  std::string value;
  plat::ReadProfileString("Defaults", "Zoom", "", &value, 16, "TESSORA.INI");
  EXPECT_EQ(value, "") << "written at a step";
  EXPECT_TRUE(WaitFor(
      [&] {
        plat::ReadProfileString("Defaults", "Zoom", "", &value, 16, "TESSORA.INI");
        return value == "150";
      },
      kZoomSaveDelayMs + 2000))
      << value;

  // The logical board shrinks by the zoom; each tile keeps its logical size, so on the device it is
  // 1.5 times as large.
  const plat::Rect client = plat::GetClientRect(App().mainWindow);
  EXPECT_EQ(client.Width(), clientBefore.Width() * 100 / 150);
  EXPECT_DOUBLE_EQ(plat::test::SurfaceScale(App().mainWindow), scaleBefore * 1.5);
  const plat::Rect after = screen->Tiles().At(0)->GetRect();
  EXPECT_EQ(after.Width(), before.Width());
  EXPECT_EQ(after.Height(), before.Height());
  for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
    const plat::Rect r = screen->Tiles().At(i)->GetRect();
    EXPECT_LE(r.right, client.right) << "every tile is laid out on the smaller board";
  }
  // The tile's white face covers 1.5 times its logical size in device pixels.
  plat::test::RunLoopFor(20);
  const double scale = plat::test::SurfaceScale(App().mainWindow);
  const int32_t centreY = static_cast<int32_t>((after.top + after.bottom) / 2 * scale);
  int white = 0;
  for (int32_t x = 0; x < static_cast<int32_t>(client.right * scale); ++x)
    white += plat::test::SurfaceDevicePixel(App().mainWindow, x, centreY) == 0xFFFFFF &&
             x >= static_cast<int32_t>(after.left * scale) && x < static_cast<int32_t>(after.right * scale);
  EXPECT_GE(white, static_cast<int>((after.Width() - 4) * scale * 0.5))
      << "the tile is painted at the new size";

  // A click at a tile's centre selects it; a click at its partner's centre removes both.
  const Tile* lower = Find("a");
  const Tile* upper = Find("A");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  ClickTile(lower);
  EXPECT_TRUE(lower->IsSelected());
  ClickTile(upper);
  EXPECT_TRUE(lower->IsRemoved());
  EXPECT_TRUE(upper->IsRemoved());

  plat::test::PressShortcut(App().mainWindow, "Ctrl+0");
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetWindowZoom(App().mainWindow), 100);
  EXPECT_EQ(plat::GetClientRect(App().mainWindow), clientBefore);
}

// Zooming in during a Game stops where the Screen's tiles would no longer fit on the board, so no
// tile runs off it; the setting keeps the zoom that was reached.
TEST_F(GameFlowTest, ZoomInStopsWhereTheTilesInPlayWouldRunOffTheBoard) {
  // Six full-size stroke and text tiles (a new player's level 3 of the demo set).
  ASSERT_TRUE(plat::CopyFileReplacing(BuildDir() + "/play/HiraDemo.til", "HiraDemo.til"));
  plat::WriteProfileString("Defaults", "TileSetForDemo", "HiraDemo.til", "TESSORA.INI");
  Start();
  ASSERT_NE(App().game, nullptr);
  const Screen* screen = App().game->CurrentScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Tiles().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    plat::test::PressShortcut(App().mainWindow, "Ctrl++");
    plat::ProcessPendingMessages();
  }
  const int zoom = plat::GetWindowZoom(App().mainWindow);
  EXPECT_GT(zoom, 100);
  EXPECT_LT(zoom, 400) << "six tiles cannot all stand on an 800 x 600 window at 400 %";
  const plat::Rect client = plat::GetClientRect(App().mainWindow);
  plat::Size line;
  {
    std::unique_ptr<plat::DrawContext> dc = plat::GetDC(App().mainWindow);
    ASSERT_TRUE(dc && dc->TextExtent("0", 1, &line));
  }
  for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
    const plat::Rect r = screen->Tiles().At(i)->GetRect();
    EXPECT_LE(r.bottom, client.bottom - line.height) << "tile " << i << " clear of the clock's line";
    EXPECT_LE(r.right, client.right) << "tile " << i;
  }
  // Zoom In is refused there without touching the window: no zoom there and back, which would wipe
  // the board's picture and send two size messages.
  plat::test::RunLoopFor(20);
  const plat::Rect first = screen->Tiles().At(0)->GetRect();
  const double scale = plat::test::SurfaceScale(App().mainWindow);
  const auto centre = [&] {
    return plat::test::SurfaceDevicePixel(App().mainWindow, static_cast<int32_t>((first.left + first.right) / 2 * scale),
                                          static_cast<int32_t>((first.top + first.bottom) / 2 * scale));
  };
  const plat::Color before = centre();
  ASSERT_NE(before, kBoardGreen);
  ZoomCommand(App().mainWindow, kCmdZoomIn);
  EXPECT_EQ(plat::GetWindowZoom(App().mainWindow), zoom);
  EXPECT_EQ(centre(), before) << "the picture stays";
  // The zoom reached is kept when the window goes, before its saving timer ran.
  plat::DestroyWindow(App().mainWindow);
  std::string value;
  plat::ReadProfileString("Defaults", "Zoom", "", &value, 16, "TESSORA.INI");
  EXPECT_EQ(value, std::to_string(zoom));
}

// The kept zoom applies at start-up; a damaged or out-of-range value reads as 100.
TEST_F(GameFlowTest, TheZoomSettingIsReadAtStartUp) {
  onDialog_ = &PressCancel;
  const std::pair<const char*, int> cases[] = {
      {"200", 200}, {"abc", 100}, {"20", 100}, {"900", 100}, {"150%", 100}};
  for (const auto& c : cases) {
    plat::WriteProfileString("Defaults", "Zoom", c.first, "TESSORA.INI");
    Start();
    EXPECT_EQ(plat::GetWindowZoom(App().mainWindow), c.second) << c.first;
    plat::DestroyWindow(App().mainWindow);
    plat::ProcessPendingMessages();
  }
}

// A saved zoom under which a Game's tiles would not all stand on the board deals the Game at the
// largest zoom that fits, and keeps the setting; resizing the window lays the board out again, at a
// zoom that fits the new size.
TEST_F(GameFlowTest, ASavedZoomDealsEveryTileOnTheBoardAndAResizeLaysItOutAgain) {
  ASSERT_TRUE(plat::CopyFileReplacing(BuildDir() + "/play/Hiragana.til", "Hiragana.til"));
  plat::WriteProfileString("Defaults", "TileSetForDemo", "Hiragana.til", "TESSORA.INI");
  plat::WriteProfileString("Defaults", "Zoom", "200", "TESSORA.INI");
  int autoLevel = 0;
  ASSERT_EQ(AccessLevelDefault("Ann", "Hiragana.til", 20, &autoLevel, kLevelStore), 20);
  Start();
  ASSERT_NE(App().game, nullptr);
  const auto everyTileOnTheBoard = [&](const std::string& when) { ExpectEveryTileOnTheBoard(when, 20); };
  const int dealtAt = plat::GetWindowZoom(App().mainWindow);
  EXPECT_GE(dealtAt, 100);
  EXPECT_LT(dealtAt, 200) << "the Game does not fit at 200 %";
  everyTileOnTheBoard("dealt");
  std::string value;
  plat::ReadProfileString("Defaults", "Zoom", "", &value, 16, "TESSORA.INI");
  EXPECT_EQ(value, "200") << "the setting stays the player's choice";

  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(App().mainWindow, &outer));
  plat::MoveWindow(App().mainWindow, outer.left, outer.top, 640, 440, true);
  plat::ProcessPendingMessages();
  EXPECT_LE(plat::GetWindowZoom(App().mainWindow), dealtAt);
  everyTileOnTheBoard("smaller");
  // The window gets no smaller than it may start.
  plat::MoveWindow(App().mainWindow, outer.left, outer.top, 200, 120, true);
  plat::ProcessPendingMessages();
  plat::Rect least;
  ASSERT_TRUE(plat::GetWindowRect(App().mainWindow, &least));
  EXPECT_GE(least.Width(), 640);
  EXPECT_GE(least.Height(), 440);
  everyTileOnTheBoard("at the least");
  // Sizes between: the board is laid out again at each, and the tiles keep clear of the clock.
  for (int32_t height = 440; height <= outer.Height(); height += 8) {
    plat::MoveWindow(App().mainWindow, outer.left, outer.top, outer.Width(), height, true);
    plat::ProcessPendingMessages();
    everyTileOnTheBoard(("height " + std::to_string(height)).c_str());
  }
  plat::MoveWindow(App().mainWindow, outer.left, outer.top, outer.Width(), outer.Height(), true);
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetWindowZoom(App().mainWindow), dealtAt) << "the old size, the old zoom";
  everyTileOnTheBoard("larger again");
}

// At 400 % with missed pairs, every deal, the first and the one of the missed pairs, is counted and laid
// out at the one zoom that keeps all its tiles on the board: the Game can always end.
TEST_F(GameFlowTest, AtZoom400EveryScreenDealtTheMissedPairsTooKeepsItsTilesOnTheBoard) {
  ASSERT_TRUE(plat::CopyFileReplacing(BuildDir() + "/play/Hiragana.til", "Hiragana.til"));
  plat::WriteProfileString("Defaults", "TileSetForDemo", "Hiragana.til", "TESSORA.INI");
  plat::WriteProfileString("Defaults", "Zoom", "400", "TESSORA.INI");
  int autoLevel = 0;
  ASSERT_EQ(AccessLevelDefault("Ann", "Hiragana.til", 46, &autoLevel, kLevelStore), 46);
  Start();
  ASSERT_NE(App().game, nullptr);
  ExpectEveryTileOnTheBoard("dealt", 1);
  EXPECT_EQ(App().startButton, plat::kNoWindow) << "no start button over a Game dealt at another zoom";
  const int32_t dealtTiles = App().game->tiles.Count();

  // Three wrong picks on the first Screen: a stroke face against answers that are not its own.
  const Screen* first = App().game->CurrentScreen();
  const Tile* symbol = nullptr;
  for (int32_t i = 0; symbol == nullptr && i < first->Tiles().Count(); ++i)
    if (first->Tiles().At(i)->Face()->TypeCode() == kTypeCodeStroke) symbol = first->Tiles().At(i);
  ASSERT_NE(symbol, nullptr);
  ClickTile(symbol);
  for (int32_t i = 0, wrong = 0; wrong < 3 && i < first->Tiles().Count(); ++i) {
    const Tile* other = first->Tiles().At(i);
    if (other->IsPartnerOf(symbol) || other->IsSameStyleAs(symbol) || other == symbol) continue;
    ClickTile(other);
    ++wrong;
  }
  ASSERT_GE(App().game->TotalMistakes(), 2);
  ClickTile(symbol);  // deselects

  int played = 0;
  while (App().game != nullptr && !App().game->IsFinished() && played < 200) {
    const Screen* screen = App().game->CurrentScreen();
    ExpectEveryTileOnTheBoard("Screen " + std::to_string(App().game->CurrentScreenIndex()), 1);
    EXPECT_EQ(App().startButton, plat::kNoWindow);
    if (HasFailure()) break;
    for (int32_t i = 0; App().game->CurrentScreen() == screen && i < screen->Tiles().Count(); ++i) {
      const Tile* tile = screen->Tiles().At(i);
      ASSERT_FALSE(tile->IsDecoy()) << "a Game of a level has no decoys";
      if (tile->IsRemoved()) continue;
      const Tile* partner = screen->FindLivePartner(tile);
      ASSERT_NE(partner, nullptr);
      ClickTile(tile);
      ClickTile(partner);
      i = -1;
    }
    ++played;
  }
  EXPECT_GT(App().game->tiles.Count(), dealtTiles) << "the missed pairs were dealt again";
  EXPECT_TRUE(App().game->IsFinished());
}

// A wrong pick shows: both tiles wear the mistake frame for a moment, then look as before, and the
// clock counts the mistake. "ShowMistakes=0" in the settings shows nothing of it, as before.
TEST_F(GameFlowTest, AWrongPickFlashesItsTilesUnlessTheSettingsSayNot) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    if (!shown) plat::WriteProfileString("Defaults", "ShowMistakes", "0", "TESSORA.INI");
    Start();
    ASSERT_NE(App().game, nullptr);
    plat::test::RunLoopFor(20);
    const Tile* a = Find("a");
    const Tile* i = Find("I");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(i, nullptr);
    // The frame's colour on the tile's left edge, just inside the selection line.
    const auto framed = [&](const Tile* tile) {
      const plat::Rect r = tile->GetRect();
      return plat::test::SurfacePixel(App().mainWindow, r.left + 2, (r.top + r.bottom) / 2) == kMistakeFrameColor;
    };
    ClickTile(a);
    ClickTile(i);
    ASSERT_EQ(App().game->TotalMistakes(), 1);
    EXPECT_EQ(framed(a), shown);
    EXPECT_EQ(framed(i), shown);
    EXPECT_EQ(App().game->showMistakes, shown);
    EXPECT_EQ(App().game->TimeText(12, nullptr), shown ? "12 seconds, 1 mistake" : "12 seconds");
    EXPECT_TRUE(WaitFor([&] { return !framed(a) && !framed(i); }, kMistakeFlashMs + 2000))
        << "the flash ends";
    EXPECT_TRUE(a->IsSelected()) << "the selection stays on the first tile";
    CloseTessora();
  }
}

// A wrong pick taken back (its second press makes it a double click, which asks for the strokes)
// loses its frame at once, before the flash would end, and the clock's line no longer counts it.
TEST_F(GameFlowTest, AWithdrawnMistakeLosesItsFrameAndTheClockItsCountAtOnce) {
  Start();
  ASSERT_NE(App().game, nullptr);
  plat::test::RunLoopFor(20);
  const Tile* a = Find("a");
  const Tile* i = Find("I");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(i, nullptr);
  const auto framed = [&](const Tile* tile) {
    const plat::Rect r = tile->GetRect();
    return plat::test::SurfacePixel(App().mainWindow, r.left + 2, (r.top + r.bottom) / 2) == kMistakeFrameColor;
  };
  // How far left the clock's text reaches on the board's bottom line.
  const auto clockLeft = [] {
    const plat::Rect client = plat::GetClientRect(App().mainWindow);
    const double scale = plat::test::SurfaceScale(App().mainWindow);
    const auto width = static_cast<int32_t>(client.right * scale);
    const auto bottom = static_cast<int32_t>(client.bottom * scale);
    int32_t left = width;
    for (int32_t y = bottom - 16; y < bottom; ++y)
      for (int32_t x = width / 2; x < left; ++x)
        if (plat::test::SurfaceDevicePixel(App().mainWindow, x, y) != kBoardGreen) left = x;
    return left;
  };
  ClickTile(a);
  // The clock as it reads now without a mistake (the ticks stand still from here on).
  App().game->ShowTime(plat::TickCount(), nullptr);
  const int32_t clean = clockLeft();
  const plat::Rect r = i->GetRect();
  plat::test::DoubleClick(App().mainWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  plat::ProcessPendingMessages();
  EXPECT_EQ(App().game->TotalMistakes(), 0);
  EXPECT_FALSE(framed(i)) << "no waiting for the flash to end";
  EXPECT_FALSE(framed(a));
  EXPECT_EQ(clockLeft(), clean) << "the clock counts no mistake";
}

}  // namespace
