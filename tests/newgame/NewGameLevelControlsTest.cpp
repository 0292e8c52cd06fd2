// The level controls and the name box of the New Game dialog.

#include "newgame/NewGameDialogFixture.h"

namespace {

// Sets up a TileSet of 12 groups and a player without a stored level, so a dialog opened on it
// starts at level 3, with room to move towards both 1 and 12.
class NewGameLevelTest : public NewGameDialogTest {
 protected:
  void SetUp() override {
    NewGameDialogTest::SetUp();
    WriteTileSet("Twelve.til", 12);
    SetFileName("Twelve.til");
    SetPlayer("Ann");
  }

  // The box text is passed separately because it may differ from the level: after typing 99 the
  // level and the slider are at 12 while the box keeps 99.
  void ExpectLevelShown(plat::WindowId dialog, int level, const std::string& box) {
    EXPECT_EQ(setup_.level, level);
    EXPECT_EQ(plat::TrackbarGetPos(Item(dialog, kNewGameSlider)), level);
    EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), box);
  }
};

TEST_F(NewGameLevelTest, TypedLevelsAreBroughtIntoRangeWhileTheBoxKeepsTheText) {
  struct Case {
    const char* typed;
    int level;
    const char* box;
  };
  const std::vector<Case> cases = {
      {"7", 7, "7"},
      {"99", 12, "99"},
      {"0", 1, "0"},
      // Not a number: the box shows the level again, here the one the "5" typed before gave.
      {"5x", 5, "5"},
  };
  Run([&](plat::WindowId dialog) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // TypeText enters the text key by key in place of what was there, so a level is worked out
      // after each key: 99 passes through 9 before it stops at 12.
      plat::test::TypeText(Item(dialog, kNewGameLevelBox), c.typed);
      plat::ProcessPendingMessages();
      ExpectLevelShown(dialog, c.level, c.box);
    }
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_EQ(setup_.level, 5);
  EXPECT_EQ(LevelEntries("Twelve.DLE").at("ann"), 5);
}

TEST_F(NewGameLevelTest, TheSpinnerStopsAtBothEnds) {
  Run([&](plat::WindowId dialog) {
    const plat::WindowId spinner = Item(dialog, kNewGameSpinner);
    ExpectLevelShown(dialog, 3, "3");
    plat::test::ClickScrollArrow(spinner, true);
    ExpectLevelShown(dialog, 4, "4");
    plat::test::ClickScrollArrow(spinner, false);
    plat::test::ClickScrollArrow(spinner, false);
    ExpectLevelShown(dialog, 2, "2");

    // Typing jumps to an end of the range, and one more click past it must change nothing, neither
    // wrap round nor leave 1 to 12.
    plat::test::TypeText(Item(dialog, kNewGameLevelBox), "12");
    plat::test::ClickScrollArrow(spinner, true);
    ExpectLevelShown(dialog, 12, "12");
    plat::test::TypeText(Item(dialog, kNewGameLevelBox), "1");
    plat::test::ClickScrollArrow(spinner, false);
    ExpectLevelShown(dialog, 1, "1");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

TEST_F(NewGameLevelTest, TheSliderSetsTheLevel) {
  Run([&](plat::WindowId dialog) {
    plat::test::DragTrackbar(Item(dialog, kNewGameSlider), 9);
    ExpectLevelShown(dialog, 9, "9");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_EQ(LevelEntries("Twelve.DLE").at("ann"), 9);
}

TEST_F(NewGameLevelTest, TheSpinnerKeepsLevelOneWhenTheTileSetHasNoGroups) {
  SetFileName("Missing.til");
  Run([&](plat::WindowId dialog) {
    EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), "0");
    plat::test::ClickScrollArrow(Item(dialog, kNewGameSpinner), true);
    EXPECT_EQ(setup_.level, 1);
    // The click cannot raise the level, but it makes the box show the real level 1 in place of the
    // 0.
    EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), "1");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

// Each key pressed changes the player name and stores a default for it at once, so b, bo and bob
// all get entries, even though the dialog is then cancelled.
TEST_F(NewGameLevelTest, TypingANameGivesEveryPrefixItsOwnEntry) {
  Run([&](plat::WindowId dialog) {
    plat::test::TypeText(Item(dialog, kNewGameName), "Bob");
    EXPECT_STREQ(setup_.playerName, "Bob");
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
  const auto entries = LevelEntries("Twelve.DLE");
  for (const char* key : {"ann", "b", "bo", "bob"}) EXPECT_EQ(entries.count(key), 1u) << key;
  EXPECT_EQ(entries.at("bob"), 3 | kAutoLevelBit);
}

// The stored 8 has to win over the default 3 that the first letter alone gets. Two different
// levels are stored so that the entry loses its automatic mark.
TEST_F(NewGameLevelTest, TypingAKnownNameBringsBackThatPlayersLevel) {
  AccessLevelDefault("cy", "Twelve.til", 2, nullptr, kLevelStore);
  AccessLevelDefault("cy", "Twelve.til", 8, nullptr, kLevelStore);
  Run([&](plat::WindowId dialog) {
    ExpectLevelShown(dialog, 3, "3");
    plat::test::TypeText(Item(dialog, kNewGameName), "Cy");
    ExpectLevelShown(dialog, 8, "8");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_EQ(LevelEntries("Twelve.DLE").at("cy"), 8);
}

}  // namespace
