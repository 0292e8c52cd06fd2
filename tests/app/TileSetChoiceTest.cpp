// Choosing a TileSet as a new user does, through the real main window and the real "Game Start"
// dialog, in a play folder holding copies of the shipped TileSets: About TileSet while the dialog
// replaces the TileSet, TileSets that cannot be read, names in other letter case or with a folder,
// and settings, TileSets and side files that are no regular files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/GameFlow.h"
#include "app/Startup.h"
#include "game/Game.h"
#include "newgame/NewGameDialog.h"
#include "platform/ByteIO.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "resources/MainResources.h"
#include "resources/NewGameDialogTemplate.h"
#include "scores/ScoreFile.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"
#include "windows/AboutTileSetWin.h"

namespace {

namespace fs = std::filesystem;

const char kNoTileSetText[] = "There's no current TileSet for which to show ``About Text.''";

class TileSetChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-choice-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    previous_ = fs::current_path();
    fs::create_directory(dir_ + "/play");
    fs::current_path(dir_ + "/play");
    for (const char* name : {"HiraDemo.til", "Hiragana.til", "Katakana.til"})
      fs::copy_file(BuildDir() + "/play/" + name, name);
    plat::SetProfileDirectory(dir_ + "/config");
    Remember("HiraDemo.til");
    plat::WriteProfileString("Defaults", "PlayerName", "Ann", "TESSORA.INI");

    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      // Other test programs running at the same time count as another copy of the program.
      if (box.text != "'Tessora' is already running.") boxes_.push_back(box.text);
      return box.text.rfind("Would you like", 0) == 0 ? plat::kIdNo : plat::kIdOk;
    });
    plat::SetDialogShownHook([this](plat::WindowId dialog) {
      plat::ProcessPendingMessages();
      if (onDialog_) onDialog_(dialog);
    });
  }

  void TearDown() override {
    plat::SetDialogShownHook(nullptr);
    CloseTessora();
    plat::SetMessageBoxResponder(nullptr);
    plat::SetProfileDirectory("");
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static void Remember(const std::string& tileSet) {
    plat::WriteProfileString("Defaults", "TileSetForDemo", tileSet.c_str(), "TESSORA.INI");
  }
  static std::string Remembered() {
    std::string value;
    plat::ReadProfileString("Defaults", "TileSetForDemo", "(none)", &value, 263, "TESSORA.INI");
    return value;
  }
  std::string SettingsPath() const { return dir_ + "/config/TESSORA.INI"; }

  static plat::WindowId Item(plat::WindowId dialog, int id) { return plat::GetControl(dialog, id); }
  static std::string TextOf(plat::WindowId dialog, int id) { return plat::GetWindowText(Item(dialog, id)); }
  static void PressStart(plat::WindowId dialog) { plat::test::PressButton(Item(dialog, kNewGameStart)); }
  static void Pick(plat::WindowId dialog, const std::string& entry) {
    const plat::WindowId list = Item(dialog, kNewGameTileSetList);
    int index = -1;
    for (int i = 0; i < plat::ListGetCount(list); ++i)
      if (plat::ListGetText(list, i) == entry) index = i;
    ASSERT_GE(index, 0) << entry;
    plat::test::SelectListEntry(list, index);
    plat::ProcessPendingMessages();
  }

  // Starts the program; the posted New Game command opens the dialog, which `onDialog_` answers.
  void Start() {
    ASSERT_NE(StartTessora(), plat::kNoWindow);
    plat::ProcessPendingMessages();
  }
  void NewGame() { plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdNewGame, 0); }
  void AboutTileSet() {
    plat::SendMessage(App().mainWindow, plat::kMsgCommand, kCmdAboutTileSet, 0);
    plat::ProcessPendingMessages();
  }

  // The idle main window: no Game, the start button, the plain title.
  void ExpectIdle() {
    EXPECT_EQ(App().game, nullptr);
    EXPECT_NE(App().startButton, plat::kNoWindow);
    EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora");
  }

  std::string dir_;
  fs::path previous_;
  std::vector<std::string> boxes_;
  std::function<void(plat::WindowId)> onDialog_ = &PressStart;
};

// While the dialog is open it may replace and destroy the TileSet at any moment, so About TileSet
// finds none then; once the dialog has closed it shows the TileSet that was chosen.
TEST_F(TileSetChoiceTest, AboutTileSetNeverShowsATileSetTheDialogCanFree) {
  Start();
  ASSERT_NE(App().game, nullptr);
  const std::vector<std::function<void(plat::WindowId)>> ways = {
      [](plat::WindowId dialog) { plat::test::PressButton(Item(dialog, kNewGameCancel)); },
      &PressStart,
  };
  for (const auto& close : ways) {
    boxes_.clear();
    onDialog_ = [&](plat::WindowId dialog) {
      AboutTileSet();  // before the pick: an About window opened now would show a TileSet about to go
      Pick(dialog, "Katakana");
      AboutTileSet();  // after the pick: the TileSet of the last Game is gone
      EXPECT_TRUE(plat::IsWindowEnabled(App().mainWindow)) << "no About window opened";
      close(dialog);
    };
    NewGame();
    EXPECT_EQ(boxes_, (std::vector<std::string>{kNoTileSetText, kNoTileSetText}));
  }
  ASSERT_NE(App().game, nullptr);
  boxes_.clear();
  AboutTileSet();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(plat::IsWindowEnabled(App().mainWindow)) << "the About window for Katakana is open";
}

// A TileSet that yields no tiles starts no Game and is not remembered; one that still deals tiles
// after damage plays under its own name.
TEST_F(TileSetChoiceTest, ATileSetThatCannotBeReadStartsNoGame) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile("Hiragana.til", &bytes));
  struct Case {
    const char* entry;
    size_t keep;  // bytes of Hiragana.til kept in the copy
    bool deleteAfterListing;
    bool plays;
  };
  const Case cases[] = {
      {"Cut", 40, false, false},
      {"Gone", bytes.size(), true, false},
      {"Damaged", bytes.size() - 3, false, true},
  };
  Start();
  ASSERT_NE(App().game, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string file = std::string(c.entry) + ".til";
    plat::AtomicFileWriter out(file);
    out.Write(bytes.data(), c.keep);
    ASSERT_TRUE(out.Commit());
    onDialog_ = [&](plat::WindowId dialog) {
      if (c.deleteAfterListing) fs::remove(file);
      Pick(dialog, c.entry);
      PressStart(dialog);
    };
    NewGame();
    if (c.plays) {
      ASSERT_NE(App().game, nullptr);
      EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Damaged'' -- Level 3");
      EXPECT_EQ(Remembered(), "Damaged.til");
    } else {
      ExpectIdle();
      EXPECT_EQ(Remembered(), "HiraDemo.til");
    }
    for (const std::string& path : FilesIn("."))
      EXPECT_EQ(path.find("ERROR"), std::string::npos) << "no side file is named after an error: " << path;
  }
}

// A remembered name in other letter case opens the file as it is spelled here, and is remembered so;
// a click on the highlighted entry loads it again.
TEST_F(TileSetChoiceTest, ANameInOtherLetterCaseOpensTheFile) {
  Remember("hiragana.TIL");
  std::vector<uint8_t> katakana;
  ASSERT_TRUE(plat::ReadWholeFile("Katakana.til", &katakana));
  std::string aboutHiragana;
  onDialog_ = [&](plat::WindowId dialog) {
    const plat::WindowId list = Item(dialog, kNewGameTileSetList);
    EXPECT_EQ(plat::ListGetText(list, plat::ListGetSelection(list)), "Hiragana");
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "Hiragana");
    EXPECT_EQ(App().choices.loadError, nullptr);
    aboutHiragana = TextOf(dialog, kNewGameAbout);
    EXPECT_NE(aboutHiragana, "?");

    // The same entry again, after the file changed on disk: its new content is loaded.
    plat::AtomicFileWriter out("Hiragana.til");
    out.Write(katakana.data(), katakana.size());
    ASSERT_TRUE(out.Commit());
    Pick(dialog, "Hiragana");
    EXPECT_NE(TextOf(dialog, kNewGameAbout), aboutHiragana);
    PressStart(dialog);
  };
  Start();
  ASSERT_NE(App().game, nullptr);
  EXPECT_GT(App().game->tiles.Count(), 0);
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Hiragana'' -- Level 3");
  EXPECT_EQ(Remembered(), "Hiragana.til");
  EXPECT_FALSE(fs::exists("hiragana.DLE")) << "side files are named by the file's own name";
}

// A remembered path stands for the file of that name in the play folder: nothing is read or made
// anywhere else.
TEST_F(TileSetChoiceTest, ARememberedPathKeepsOnlyItsFileName) {
  fs::create_directory(dir_ + "/elsewhere");
  fs::copy_file("HiraDemo.til", dir_ + "/elsewhere/Away.til");
  Remember(dir_ + "/elsewhere/Away.til");
  Start();
  ExpectIdle();
  EXPECT_EQ(FilesIn(dir_ + "/elsewhere"), (std::vector<std::string>{dir_ + "/elsewhere/Away.til"}));

  fs::rename(dir_ + "/elsewhere/Away.til", "Away.til");
  onDialog_ = [](plat::WindowId dialog) {
    Pick(dialog, "Away");
    PressStart(dialog);
  };
  NewGame();
  ASSERT_NE(App().game, nullptr);
  EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``Away'' -- Level 3");
  EXPECT_TRUE(FilesIn(dir_ + "/elsewhere").empty());
}

// A FIFO or a device where the settings, the remembered TileSet or a level file should be reads as a
// missing file: start-up goes on at once, and the next write puts a regular file in its place.
TEST_F(TileSetChoiceTest, FilesThatAreNoRegularFilesReadAsMissing) {
  struct Case {
    const char* what;
    std::string path;
    bool fifo;  // else a link to /dev/zero
    bool plays;
  };
  const Case cases[] = {
      {"settings FIFO", SettingsPath(), true, true},
      {"settings /dev/zero", SettingsPath(), false, true},
      {"level file FIFO", "HiraDemo.DLE", true, true},
      {"TileSet FIFO", "HiraDemo.til", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(c.path);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(c.path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(symlink("/dev/zero", c.path.c_str()), 0);
    }
    alarm(20);  // a blocking open would hang the test otherwise
    Start();
    alarm(0);
    if (c.plays) {
      ASSERT_NE(App().game, nullptr);
      EXPECT_EQ(plat::GetWindowText(App().mainWindow), "Tessora -- ``HiraDemo'' -- Level 3");
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.path)));
    } else {
      ExpectIdle();
    }
    CloseTessora();
  }
}

}  // namespace
