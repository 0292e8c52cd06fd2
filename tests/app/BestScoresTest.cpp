/*
 * Checks what ShowBestScores puts on screen and on disk in three states: no score table loaded, a
 * new player on level 4, and level 0 with an empty name. The fixture gives each test a temporary
 * working directory, since score files are named relative to it, and a responder that collects
 * message boxes and answers OK. A test that needs a score table calls LoadScoreFile first.
 * ShowBestScores returns 0 in all three states, so the tests tell them apart by the boxes, the
 * main window's enabled state and the bytes of HiraDemo.SC.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "app/BestScoresCommand.h"
#include "support/TestWindows.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "scores/ScoreFile.h"

namespace fs = std::filesystem;

namespace {

plat::WindowId MakeMainWindow() { return MakePlainWindow("Tessora", 0, 0, 640, 440); }

class BestScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/tessora-bestscores-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    main_ = MakeMainWindow();
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box);
      return plat::kIdOk;
    });
    // A score table left over from an earlier test would make the case without a TileSet look as
    // if one were loaded.
    DiscardScoreTable();
    std::strcpy(App().choices.tileSetFileName, "HiraDemo.til");
    std::strcpy(App().choices.playerName, "Kim");
    App().choices.level = 4;
  }
  void TearDown() override {
    // The responder captures this fixture, so it must be gone before the fixture is.
    plat::SetMessageBoxResponder(nullptr);
    plat::DestroyWindow(main_);  // takes the scores window it owns along
    plat::ProcessPendingMessages();
    DiscardScoreTable();
    // Leave the temporary directory before deleting it, or the process would stand in a working
    // directory that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  fs::path previous_;
  fs::path dir_;
  plat::WindowId main_ = plat::kNoWindow;
  std::vector<plat::MessageBoxInfo> boxes_;
};

}  // namespace

TEST_F(BestScoresTest, BeforeTheFirstGameTheSorryBoxShowsAndNothingIsSaved) {
  EXPECT_EQ(ShowBestScores(main_), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "There's no current TileSet for which to show scores.");
  EXPECT_EQ(boxes_[0].caption, "Sorry");
  EXPECT_EQ(boxes_[0].owner, main_);
  EXPECT_TRUE(boxes_[0].flags & plat::kBoxTaskModal);
  EXPECT_TRUE(plat::IsWindowEnabled(main_));
  EXPECT_FALSE(fs::exists(dir_ / "HiraDemo.SC"));
}

TEST_F(BestScoresTest, ANewPlayerOnLevelFourGetsFourEmptyLevelRecordsSaved) {
  LoadScoreFile(App().choices.tileSetFileName);
  EXPECT_EQ(ShowBestScores(main_), 0);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(plat::IsWindowEnabled(main_)) << "the scores window disables the main window";

  // player count, level count, four empty level records, the name's length and bytes
  const uint8_t empty[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0};
  // Both counts take two bytes, low byte first: one player, four levels. The whole file comes to 4
  // + 4 * 14 + 4 + 3 = 67 bytes.
  std::vector<uint8_t> expected = {1, 0, 4, 0};
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), std::begin(empty), std::end(empty));
  expected.insert(expected.end(), {3, 0, 0, 0, 'K', 'i', 'm'});
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plat::ReadWholeFile("HiraDemo.SC", &saved));
  EXPECT_EQ(saved, expected);
}

TEST_F(BestScoresTest, LevelZeroShowsTheRestartBoxOpensNoWindowAndStillSaves) {
  LoadScoreFile(App().choices.tileSetFileName);
  App().choices.level = 0;
  App().choices.playerName[0] = '\0';
  EXPECT_EQ(ShowBestScores(main_), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Please exit program and restart computer.");
  EXPECT_EQ(boxes_[0].owner, plat::kNoWindow);
  EXPECT_TRUE(boxes_[0].defaultCaption);
  EXPECT_TRUE(plat::IsWindowEnabled(main_));
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plat::ReadWholeFile("HiraDemo.SC", &saved));
  EXPECT_EQ(saved, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));  // the empty name, no levels
}
