// Opening, picking, loading and closing the New Game dialog.

#include "newgame/NewGameDialogFixture.h"

namespace {

// Calls OpenNewGameDialog directly, because Run expects its hook to have run. A dialog that opens
// all the same is ended by this hook, so the failure shows in `shown` and the test does not hang.
TEST_F(NewGameDialogTest, RefusesToOpenWithoutOwnerOrChoices) {
  bool shown = false;
  plat::SetDialogShownHook([&shown](plat::WindowId dialog) {
    shown = true;
    plat::EndDialog(dialog, 0);
  });
  EXPECT_EQ(OpenNewGameDialog(plat::kNoWindow, &setup_, false), kNewGameNoOwner);
  EXPECT_EQ(OpenNewGameDialog(owner_, nullptr, false), kNewGameNoChoices);
  EXPECT_FALSE(shown);
}

// The second call comes from inside the first dialog's hook, on the same setup_. When refused it
// has to leave the window id and the TileSet pointer of the running dialog alone.
TEST_F(NewGameDialogTest, ASecondOpenWhileOneIsOpenIsRefused) {
  WriteTileSet("Hira.til", 5);
  SetFileName("Hira.til");
  Run([&](plat::WindowId dialog) {
    TileSet* loaded = setup_.loadedTileSet;
    EXPECT_EQ(OpenNewGameDialog(owner_, &setup_, false), kNewGameAlreadyOpen);
    EXPECT_EQ(setup_.newGameDialog, dialog);
    EXPECT_EQ(setup_.loadedTileSet, loaded);
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

// The files are written out of alphabetical order and with both spellings of the ending, so the
// list has to sort them, accept .TIL and drop the ending. No level is stored for Ann, so she
// starts at 3.
TEST_F(NewGameDialogTest, OpensWithTheSetupsTileSetSelectedAndLoaded) {
  WriteTileSet("Hira.til", 5);
  WriteTileSet("Kata.TIL", 4, "Katakana\nthe angular kana");
  WriteTileSet("Kanji.til", 2);
  SetFileName("Kata.TIL");
  SetPlayer("Ann");
  plat::WindowId seen = plat::kNoWindow;
  const int status = Run([&](plat::WindowId dialog) {
    seen = dialog;
    EXPECT_EQ(setup_.newGameDialog, dialog);
    EXPECT_EQ(plat::GetWindowText(dialog), "Game Start");
    const plat::WindowId list = Item(dialog, kNewGameTileSetList);
    ASSERT_EQ(plat::ListGetCount(list), 3);
    EXPECT_EQ(plat::ListGetText(list, 0), "Hira");
    EXPECT_EQ(plat::ListGetText(list, 1), "Kanji");
    EXPECT_EQ(plat::ListGetText(list, 2), "Kata");
    EXPECT_EQ(plat::ListGetSelection(list), 2);
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "Kata");
    EXPECT_EQ(TextOf(dialog, kNewGameName), "Ann");
    EXPECT_EQ(TextOf(dialog, kNewGameAbout), "Katakana\nthe angular kana");
    // An ASSERT in this lambda leaves just the lambda, not the test; Run then ends the dialog and
    // the checks after Run still take place.
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    EXPECT_EQ(setup_.loadedTileSet->GroupCount(), 4);
    EXPECT_EQ(setup_.level, 3);
    EXPECT_EQ(TextOf(dialog, kNewGameHighest), "4");
    EXPECT_EQ(TextOf(dialog, kNewGameLowest), "1");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_EQ(status, kNewGameClosed);
  EXPECT_EQ(setup_.newGameDialog, plat::kNoWindow);
  EXPECT_FALSE(plat::IsWindow(seen));
  ASSERT_NE(setup_.loadedTileSet, nullptr);
  EXPECT_STREQ(setup_.tileSetFileName, "Kata.TIL");
  // The player's key is the name in lower case. Ann did not choose level 3 herself, so it is
  // stored with kAutoLevelBit set.
  EXPECT_EQ(LevelEntries("Kata.DLE").at("ann"), 3 | kAutoLevelBit);
}

// The preloaded TileSet is empty while Hira.til holds five groups, so a highest level of 0 proves
// that the file was not read over it.
TEST_F(NewGameDialogTest, KeepsATileSetThatIsAlreadyLoaded) {
  WriteTileSet("Hira.til", 5);
  SetFileName("Hira.til");
  auto* loaded = new TileSet();
  setup_.loadedTileSet = loaded;
  Run([&](plat::WindowId dialog) {
    EXPECT_EQ(setup_.loadedTileSet, loaded);
    // An empty TileSet offers no level above 1, and its about text is missing.
    EXPECT_EQ(TextOf(dialog, kNewGameHighest), "0");
    EXPECT_EQ(setup_.level, 1);
    EXPECT_EQ(TextOf(dialog, kNewGameAbout), "?");
    // Enter works as START GAME; Cancel would drop the TileSet.
    plat::test::PressKey(dialog, 0x0D);
  });
  EXPECT_EQ(setup_.loadedTileSet, loaded);
}

// The default level for a new player is 3, or the highest level when there are fewer: 12 groups
// give 3, 2 groups give 2, 1 group gives 1.
TEST_F(NewGameDialogTest, PickingLoadsTheTileSetAtThePlayersDefaultLevel) {
  struct Case {
    int groups;
    int level;
  };
  for (const Case& c : std::vector<Case>{{12, 3}, {2, 2}, {1, 1}}) {
    SCOPED_TRACE(c.groups);
    // The round before stored a level for "newcomer" in this file, and a pick would bring that
    // level back instead of working out the default.
    std::remove("Big.DLE");
    WriteTileSet("Small.til", 5);
    WriteTileSet("Big.til", c.groups, "lots of groups");
    // From the second round on, setup_ still holds the Big TileSet that START GAME kept, so the
    // dialog opens on that one under the name Small.til and the pick has to replace it.
    SetFileName("Small.til");
    SetPlayer("Newcomer");
    Run([&](plat::WindowId dialog) {
      Pick(dialog, "Big");
      EXPECT_STREQ(setup_.tileSetFileName, "Big.til");
      EXPECT_EQ(TextOf(dialog, kNewGameSelected), "Big");
      EXPECT_EQ(TextOf(dialog, kNewGameAbout), "lots of groups");
      ASSERT_NE(setup_.loadedTileSet, nullptr);
      EXPECT_EQ(setup_.loadedTileSet->GroupCount(), c.groups);
      EXPECT_EQ(setup_.level, c.level);
      const plat::WindowId slider = Item(dialog, kNewGameSlider);
      EXPECT_EQ(plat::TrackbarGetMin(slider), 1);
      EXPECT_EQ(plat::TrackbarGetMax(slider), c.groups);
      EXPECT_EQ(plat::TrackbarGetPos(slider), c.level);
      EXPECT_EQ(TextOf(dialog, kNewGameHighest), std::to_string(c.groups));
      EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), std::to_string(c.level));
      plat::test::PressButton(Item(dialog, kNewGameStart));
    });
    EXPECT_EQ(LevelEntries("Big.DLE"), (std::map<std::string, int32_t>{{"newcomer", c.level | kAutoLevelBit}}));
  }
}

// In a TileSet of row pairs a group holds several rows, and every row is a level of its own.
TEST_F(NewGameDialogTest, TheLevelsOfATileSetOfRowPairsAreItsRows) {
  // Two groups of three rows, a1 to a3 and a4 to a6, give six levels, not two.
  WriteFile("Families.til", TileSetBytes(2, "", 3));
  WriteTileSet("Small.til", 5);
  SetFileName("Small.til");
  SetPlayer("Newcomer");
  Run([&](plat::WindowId dialog) {
    Pick(dialog, "Families");
    EXPECT_EQ(plat::TrackbarGetMax(Item(dialog, kNewGameSlider)), 6);
    EXPECT_EQ(TextOf(dialog, kNewGameHighest), "6");
    plat::test::TypeText(Item(dialog, kNewGameLevelBox), "6");
    EXPECT_EQ(setup_.level, 6) << "the last row is a level too";
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

TEST_F(NewGameDialogTest, PickingUsesThePlayersStoredLevel) {
  WriteTileSet("Hira.til", 12);
  WriteTileSet("Kata.til", 12);
  SetFileName("Hira.til");
  SetPlayer("Ann");
  // Ann chose level 7 for Kata before: storing a second, different level drops the automatic mark.
  AccessLevelDefault("ann", "Kata.til", 8, nullptr, kLevelStore);
  AccessLevelDefault("ann", "Kata.til", 7, nullptr, kLevelStore);
  ASSERT_EQ(LevelEntries("Kata.DLE").at("ann"), 7);
  Run([&](plat::WindowId dialog) {
    Pick(dialog, "Kata");
    EXPECT_EQ(setup_.level, 7);
    EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), "7");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_EQ(LevelEntries("Kata.DLE").at("ann"), 7);
}

// Cancel undoes a pick just in part: the loaded TileSet is given up and the pointer cleared, while
// tileSetFileName stays at the picked Kata.til and does not go back to Hira.til.
TEST_F(NewGameDialogTest, CancelAfterAPickLeavesNoTileSetButThePickedName) {
  WriteTileSet("Hira.til", 5);
  WriteTileSet("Kata.til", 4);
  SetFileName("Hira.til");
  const int status = Run([&](plat::WindowId dialog) {
    Pick(dialog, "Kata");
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
  EXPECT_EQ(status, kNewGameClosed);
  EXPECT_EQ(setup_.loadedTileSet, nullptr);
  EXPECT_STREQ(setup_.tileSetFileName, "Kata.til");
  EXPECT_EQ(setup_.newGameDialog, plat::kNoWindow);
}

TEST_F(NewGameDialogTest, EscapeAndTheCloseBoxCancel) {
  WriteTileSet("Hira.til", 5);
  SetFileName("Hira.til");
  // 0x1B is the Escape key. Both ways have to end like the Cancel button, with loadedTileSet
  // cleared.
  const std::vector<std::function<void(plat::WindowId)>> ways = {
      [](plat::WindowId dialog) { plat::test::PressKey(dialog, 0x1B); },
      [](plat::WindowId dialog) { plat::SendMessage(dialog, plat::kMsgClose, 0, 0); },
  };
  for (size_t i = 0; i < ways.size(); ++i) {
    SCOPED_TRACE(i);
    Run([&](plat::WindowId dialog) {
      ASSERT_NE(setup_.loadedTileSet, nullptr);
      ways[i](dialog);
    });
    EXPECT_EQ(setup_.loadedTileSet, nullptr);
  }
}

TEST_F(NewGameDialogTest, StartGameStoresTheNameAndTheChosenLevel) {
  WriteTileSet("Hira.til", 12);
  SetFileName("Hira.til");
  SetPlayer("Ann");
  Run([&](plat::WindowId dialog) {
    // The name is typed before the level because a name brings in that player's own level, which
    // would replace a 6 typed earlier.
    plat::test::TypeText(Item(dialog, kNewGameName), "Cy");
    plat::test::TypeText(Item(dialog, kNewGameLevelBox), "6");
    plat::test::PressKey(dialog, 0x0D);
  });
  ASSERT_NE(setup_.loadedTileSet, nullptr);
  EXPECT_STREQ(setup_.playerName, "Cy");
  EXPECT_EQ(setup_.level, 6);
  const auto entries = LevelEntries("Hira.DLE");
  EXPECT_EQ(entries.at("cy"), 6);
  // Opening the dialog already gave Ann her automatic entry, and the 6 typed under the new name
  // must not reach it.
  EXPECT_EQ(entries.at("ann"), 3 | kAutoLevelBit);
}

// A failed load keeps the file's own name and says why in loadError; the box names the file, and tells
// why when the dialog opens again on the TileSet it kept.
TEST_F(NewGameDialogTest, AFailedOpenKeepsTheNameAndTellsWhy) {
  SetFileName("Missing.til");
  Run([&](plat::WindowId dialog) {
    EXPECT_STREQ(setup_.loadError, kTileSetCannotOpenText);
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "Missing");
    EXPECT_EQ(plat::ListGetCount(Item(dialog, kNewGameTileSetList)), 0);
    // The empty TileSet stays: no groups, the boxes show 0 while the level is 1.
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    EXPECT_EQ(setup_.loadedTileSet->GroupCount(), 0);
    EXPECT_EQ(setup_.level, 1);
    EXPECT_EQ(TextOf(dialog, kNewGameHighest), "0");
    EXPECT_EQ(TextOf(dialog, kNewGameLevelBox), "0");
    EXPECT_EQ(TextOf(dialog, kNewGameAbout), "?");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  ASSERT_NE(setup_.loadedTileSet, nullptr);
  EXPECT_STREQ(setup_.tileSetFileName, "Missing.til");
  EXPECT_STREQ(setup_.loadError, "COULDN'T OPEN FILE: ERROR");
  Run([&](plat::WindowId dialog) {
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "COULDN'T OPEN FILE: ERROR");
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(NewGameDialogTest, ADamagedFileKeepsTheGroupsReadBeforeTheDamage) {
  WriteTileSet("Good.til", 3);
  Bytes damaged = TileSetBytes(6);
  // Cutting three bytes off the end breaks the sixth group, and the five before it stay readable.
  damaged.resize(damaged.size() - 3);
  WriteFile("Damaged.til", damaged);
  SetFileName("Good.til");
  Run([&](plat::WindowId dialog) {
    Pick(dialog, "Damaged");
    EXPECT_STREQ(setup_.tileSetFileName, "Damaged.til");
    EXPECT_STREQ(setup_.loadError, kTileSetLoadErrorText);
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "Damaged");
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    EXPECT_EQ(setup_.loadedTileSet->GroupCount(), 5);
    EXPECT_EQ(TextOf(dialog, kNewGameHighest), "5");
    // Picking a readable TileSet clears the error.
    Pick(dialog, "Good");
    EXPECT_EQ(setup_.loadError, nullptr);
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  // Level defaults files are named after the TileSet file, as Hira.DLE is after Hira.til, so a
  // failed load must not lead to a file named after an error.
  EXPECT_FALSE(Exists("LOAD ERROR.DLE"));
}

TEST_F(NewGameDialogTest, AListedFileIsOpenedUnderItsOwnSpellingOfTheEnding) {
  WriteTileSet("Hira.til", 5);
  WriteTileSet("Kata.TIL", 4);
  SetFileName("Hira.til");
  Run([&](plat::WindowId dialog) {
    Pick(dialog, "Kata");
    // The list shows "Kata" without its ending, so the file's own ending has to be found again. A
    // fixed .til would name no file where names are case-sensitive.
    EXPECT_STREQ(setup_.tileSetFileName, "Kata.TIL");
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    EXPECT_EQ(setup_.loadedTileSet->GroupCount(), 4);
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

TEST_F(NewGameDialogTest, AFullDiskIsToldOnce) {
  WriteTileSet("Hira.til", 12);
  SetFileName("Hira.til");
  SetPlayer("Ann");
  // From here on no byte can be written, and opening, typing a name and starting each try to store
  // a level. One box has to do for all of them.
  plat::SetWriteFailureAfter(0);
  Run([&](plat::WindowId dialog) {
    plat::test::TypeText(Item(dialog, kNewGameName), "Cy");
    plat::test::TypeText(Item(dialog, kNewGameLevelBox), "6");
    plat::test::PressKey(dialog, 0x0D);
  });
  // The limit is global, so it is lifted before the checks, one of which can leave the test early.
  plat::SetWriteFailureAfter(SIZE_MAX);
  EXPECT_EQ(setup_.level, 6);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Your hard drive is full.", 0), 0u) << boxes_[0];
}

// A file name that is not UTF-8 is listed and shown decoded, and opened and named by its own bytes.
TEST_F(NewGameDialogTest, AFileNameThatIsNotUtf8IsOpenedByItsBytes) {
  WriteTileSet("Hira.til", 5);
  // The hex escape ends at the dot. A digit or a letter from a to f right after \xe9 would be read
  // as part of it.
  WriteTileSet("caf\xe9.til", 4, "coffee");
  SetFileName("Hira.til");
  Run([&](plat::WindowId dialog) {
    Pick(dialog, "caf\xe9");
    // Byte E9 alone is not valid UTF-8. The box shows it as é, which UTF-8 writes as C3 A9, while
    // the file name checked below keeps the single byte.
    EXPECT_EQ(TextOf(dialog, kNewGameSelected), "caf\xc3\xa9");
    EXPECT_EQ(setup_.loadError, nullptr);
    ASSERT_NE(setup_.loadedTileSet, nullptr);
    EXPECT_EQ(setup_.loadedTileSet->GroupCount(), 4);
    EXPECT_EQ(TextOf(dialog, kNewGameAbout), "coffee");
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
  EXPECT_STREQ(setup_.tileSetFileName, "caf\xe9.til");
  EXPECT_TRUE(Exists("caf\xe9.DLE"));
}

}  // namespace
