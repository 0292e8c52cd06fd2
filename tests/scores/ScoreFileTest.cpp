/*
 * Runs the score file through load, record and save in a work folder, checking both the table in
 * memory and the files on disk. One current table is shared by the free functions: LoadScoreFile
 * replaces it and fixes the file it belongs to, FindOrAddPlayer works on it, and SaveScoreFile
 * writes it. Several tests load again after saving, so that they see what reached the disk and not
 * what was still in memory. The rest make reading or writing fail and check that neither the
 * earlier file nor the table is lost.
 */
#include <gtest/gtest.h>

#include "platform/ByteIO.h"
#include "scores/ScoreFile.h"
#include "scores/WorkDirFixture.h"

namespace {
const Bytes kAnnFile = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x03, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x03, 0x00,
                        0x00, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x6E, 0x6E};

class ScoreFileTest : public WorkDirTest {
 protected:
  // The write limit and the current table outlive a test, so both are reset here; one test counts
  // on finding no table at its start. GoogleTest calls only this override, so the base class has
  // to be called by hand.
  void TearDown() override {
    plat::SetWriteFailureAfter(SIZE_MAX);
    DiscardScoreTable();
    WorkDirTest::TearDown();
  }
};

TEST_F(ScoreFileTest, ThePathDropsOnlyAFinalTilEnding) {
  // The ending matches in either case and is dropped once, so "Hira.til.til" keeps its first one.
  // Other endings stay and get .SC added.
  const std::pair<const char*, const char*> cases[] = {
      {"Hira.TIL", "Hira.SC"},     {"Hira.til", "Hira.SC"}, {"Hira", "Hira.SC"},
      {"Hira.dat", "Hira.dat.SC"}, {".til", ".SC"},         {"Hira.til.til", "Hira.til.SC"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreFilePath(c.first), c.second) << c.first;

  for (const char* name : {"Hira.TIL", "Hira"}) {
    SCOPED_TRACE(name);
    LoadScoreFile(name);
    FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
    ASSERT_EQ(SaveScoreFile(), kScoreOk);
    EXPECT_EQ(ReadFile("Hira.SC"), kAnnFile);
    // Without this the second name, which leads to the same file, would load Ann's Game and add
    // another, and the bytes would differ.
    std::filesystem::remove("Hira.SC");
  }
}

TEST_F(ScoreFileTest, NoTableBeforeTheFirstLoadAndAMissingFileGivesAnEmptyOne) {
  EXPECT_EQ(CurrentScoreTable(), nullptr);
  EXPECT_EQ(FindOrAddPlayer("Ann"), nullptr);
  // Saving with no table is a success that writes nothing.
  EXPECT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_TRUE(FileNames().empty());

  LoadScoreFile("Hira.til");
  ASSERT_NE(CurrentScoreTable(), nullptr);
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 0);
  EXPECT_FALSE(Exists("Hira.SC"));
}

TEST_F(ScoreFileTest, AGameRecordedAndSavedIsThereAtTheNextLoad) {
  LoadScoreFile("Hira.til");
  PlayerScores* ann = FindOrAddPlayer("Ann");
  ASSERT_EQ(RecordGame(ann, 3, 50, 2), kScoreOk);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);

  LoadScoreFile("Hira.til");
  // The name is found whatever its case and keeps its first spelling, so no second player appears.
  // Recording on level 3 also created levels 1 and 2, which come back empty.
  PlayerScores* again = FindOrAddPlayer("ANN");
  EXPECT_EQ(again->name, "Ann");
  EXPECT_EQ(again->LevelCount(), 3);
  EXPECT_EQ(again->levels.At(2)->SecondsAt(0), 50);
  EXPECT_EQ(again->levels.At(0)->EntryCount(), 0);
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 1);
}

TEST_F(ScoreFileTest, ATableIsSavedToTheFileItWasLoadedFor) {
  LoadScoreFile("Kata.til");
  FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_EQ(ReadFile("Kata.SC"), kAnnFile);
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Kata.SC"});
}

TEST_F(ScoreFileTest, ACutFileKeepsItsWholePlayersAndStaysBesideTheNextSave) {
  // Three players, the file cut by its last byte: only the last player's name is hit.
  LoadScoreFile("Hira.til");
  FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  FindOrAddPlayer("Bob")->RecordGame(2, 50, 0);
  FindOrAddPlayer("Cyd")->RecordGame(1, 61, 1);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  Bytes cut = ReadFile("Hira.SC");
  // The name length still says 3 while two letters are left, so Cyd is dropped and Ann and Bob
  // stay.
  cut.pop_back();
  WriteFile("Hira.SC", cut);

  LoadScoreFile("Hira.til");
  ASSERT_EQ(CurrentScoreTable()->PlayerCount(), 2);
  EXPECT_EQ(CurrentScoreTable()->players.At(1)->name, "Bob");
  EXPECT_EQ(ReadFile("Hira.SC"), cut) << "loading changes nothing";

  FindOrAddPlayer("Dan")->RecordGame(1, 70, 2);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  // The damaged file is set aside at the first save, not at the load, so a player who only looks
  // changes nothing on disk.
  EXPECT_EQ(ReadFile("Hira.SC.damaged"), cut) << "what the file held is kept beside it";
  LoadScoreFile("Hira.til");
  ASSERT_EQ(CurrentScoreTable()->PlayerCount(), 3);
  EXPECT_EQ(CurrentScoreTable()->players.At(0)->name, "Ann");
  EXPECT_EQ(CurrentScoreTable()->players.At(2)->name, "Dan");

  // A whole file leaves the copy alone; the next damaged one replaces it.
  FindOrAddPlayer("Eve")->RecordGame(1, 80, 0);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_EQ(ReadFile("Hira.SC.damaged"), cut);
  // Twenty bytes end inside Ann's only level, so this time no player is kept.
  const Bytes cutAgain(kAnnFile.begin(), kAnnFile.begin() + 20);
  WriteFile("Hira.SC", cutAgain);
  LoadScoreFile("Hira.til");
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 0);
  FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_EQ(ReadFile("Hira.SC"), kAnnFile);
  EXPECT_EQ(ReadFile("Hira.SC.damaged"), cutAgain);
  // The exact list also shows that no working file of a save is left behind.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Hira.SC", "Hira.SC.damaged"}));
}

TEST_F(ScoreFileTest, ADamagedFileIsNotReplacedWhenItsCopyCannotBeKept) {
  const Bytes cut(kAnnFile.begin(), kAnnFile.end() - 1);
  WriteFile("Hira.SC", cut);
  // A folder under the copy's name keeps the copy from being made. The save must then fail rather
  // than overwrite the only remains of the old scores.
  std::filesystem::create_directory("Hira.SC.damaged");
  LoadScoreFile("Hira.til");
  FindOrAddPlayer("Bob")->RecordGame(1, 30, 0);
  EXPECT_EQ(SaveScoreFile(), kScoreReadWriteFailure);
  EXPECT_EQ(ReadFile("Hira.SC"), cut);

  std::filesystem::remove("Hira.SC.damaged");
  // No load comes in between: the table and the knowledge that the file was damaged both survive
  // the failed save.
  ASSERT_EQ(SaveScoreFile(), kScoreOk) << "the next save tries again";
  EXPECT_EQ(ReadFile("Hira.SC.damaged"), cut);
}

TEST_F(ScoreFileTest, AFileTooLargeToReadIsKeptBesideTheFirstSave) {
  WriteFile("Hira.SC", kAnnFile);
  // Growing the file keeps its first 33 bytes, which alone would read as Ann. The empty table
  // below therefore shows that the size decides, not the content.
  std::filesystem::resize_file("Hira.SC", kMaxScoreFileBytes + 1);
  LoadScoreFile("Hira.til");
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 0);
  FindOrAddPlayer("Bob")->RecordGame(1, 30, 0);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_EQ(std::filesystem::file_size("Hira.SC.damaged"), kMaxScoreFileBytes + 1);
  LoadScoreFile("Hira.til");
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 1);
}

TEST_F(ScoreFileTest, ATileSetNameNearTheNameLimitSavesItsScores) {
  // With .SC the name has 243 bytes, 12 short of the 255 that Linux file systems commonly allow,
  // so a longer working name for the save could fail here.
  const std::string name(240, 'k');
  LoadScoreFile(name + ".til");
  FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  EXPECT_EQ(ReadFile(name + ".SC"), kAnnFile);
  EXPECT_EQ(FileNames(), std::vector<std::string>{name + ".SC"});
}

TEST_F(ScoreFileTest, ASaveThatFailsHalfWayKeepsThePreviousFile) {
  WriteFile("Hira.SC", kAnnFile);
  // With Bob's two levels the file would be 33 + 45 = 78 bytes, so the last point, 46, lies past
  // Ann's record and inside Bob's.
  for (size_t failAfter : {size_t{0}, size_t{1}, size_t{26}, kAnnFile.size() + 13}) {
    SCOPED_TRACE(failAfter);
    // Loading again drops the Bob of the pass before, so each pass starts from Ann alone.
    LoadScoreFile("Hira.til");
    FindOrAddPlayer("Bob")->RecordGame(2, 30, 1);
    plat::SetWriteFailureAfter(failAfter);
    EXPECT_EQ(SaveScoreFile(), kScoreReadWriteFailure);
    // Lifted at once, so that only the save above meets the limit.
    plat::SetWriteFailureAfter(SIZE_MAX);
    EXPECT_EQ(ReadFile("Hira.SC"), kAnnFile);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.SC"});
    // The table in memory is kept, and the next save tries again.
    EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 2);
  }
  // Saves the table left by the last failed pass, without loading or recording again.
  ASSERT_EQ(SaveScoreFile(), kScoreOk);
  LoadScoreFile("Hira.til");
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 2);
}

TEST_F(ScoreFileTest, AFolderThatCannotBeWrittenLeavesTheTableAndWritesNothing) {
  LoadScoreFile("missing/Hira.til");
  FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  // The save does not create the missing folder; it fails and the Game stays in memory.
  EXPECT_EQ(SaveScoreFile(), kScoreReadWriteFailure);
  EXPECT_TRUE(FileNames().empty());
  EXPECT_EQ(CurrentScoreTable()->PlayerCount(), 1);
}
}  // namespace
