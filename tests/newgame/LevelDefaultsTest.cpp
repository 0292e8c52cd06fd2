/*
 * Exercises AccessLevelDefault, which looks up or stores a player's level for a tile set, against
 * real files in a work folder. Most tests prepare a .DLE file or let a call create one, make
 * further calls, then compare the returned level, the automatic mark and the bytes left on disk.
 * The fixture answers message boxes itself and records them, so a test can also check what the
 * user was told. Calls within a test build on the file left by the earlier ones, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "newgame/LevelDefaults.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "scores/WorkDirFixture.h"

namespace {
// One record in little-endian form: a 16-bit count of 1, a 32-bit name length of 3, "bob", then
// the 32-bit value 0x00010003. The low 16 bits of the value are level 3 and bit 16 is the
// automatic mark. That makes 2 + 4 + 3 + 4 = 13 bytes.
const Bytes kBobFile = {0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x62, 0x6F, 0x62, 0x03, 0x00, 0x01, 0x00};
// Compared character for character, so the double spaces between sentences count.
const char kDiskFull[] =
    "Your hard drive is full.  Some default settings for Tessora may be lost.  If you have some old files "
    "that you don't want, you might consider deleting them.";

class LevelDefaultsTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    // Answers OK at once, so no test waits for a user, and keeps a copy of the box for later
    // checks.
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box);
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    // The write limit and the responder are set outside the fixture and would outlast it. The
    // responder also captures this, so it has to be removed before the fixture is destroyed.
    plat::SetWriteFailureAfter(SIZE_MAX);
    plat::SetMessageBoxResponder(nullptr);
    WorkDirTest::TearDown();
  }

  struct Entry {
    std::string key;
    int32_t value;
    bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
  };
  // Parses the file through LevelDefaults directly, because AccessLevelDefault may write the file
  // back and so change what is being checked. Values come back raw, with the automatic mark still
  // in them.
  static std::vector<Entry> Entries(const std::string& file) {
    Bytes bytes = ReadFile(file);
    plat::MemorySource source(bytes);
    LevelDefaults defaults;
    defaults.ReadFrom(source);
    std::vector<Entry> entries;
    for (int32_t i = 0; i < defaults.Count(); ++i)
      entries.push_back({defaults.At(i)->key, defaults.At(i)->value});
    return entries;
  }

  std::vector<plat::MessageBoxInfo> boxes_;
};

TEST_F(LevelDefaultsTest, ThePathDropsOnlyAFinalTilEndingOfTheFirst264Characters) {
  const std::string longName(262, 'a');
  // The cut to 264 characters comes before the ending is examined. With 262 letters, ".til" is cut
  // to ".t", which is no ending to drop and stays; with 260 letters the whole name is exactly 264
  // long and ".til" is replaced.
  const std::pair<std::string, std::string> cases[] = {
      {"Hira.TIL", "Hira.DLE"},
      {"Hira", "Hira.DLE"},
      {"Hira.dat", "Hira.dat.DLE"},
      {longName + ".til", longName + ".t.DLE"},
      {longName.substr(0, 260) + ".til", longName.substr(0, 260) + ".DLE"},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelDefaultsPath(c.first), c.second);

  AccessLevelDefault("Bob", "Hira.TIL", 3, nullptr, kLevelLookUpAndFillIn);
  EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
}

TEST_F(LevelDefaultsTest, ALookupForAnUnknownPlayerGivesTheDefaultAndWritesTheEntriesBack) {
  int autoLevel = 0;
  EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 4, &autoLevel, kLevelLookupOnly), 4);
  EXPECT_EQ(autoLevel, 1);
  // Even a lookup that finds nothing creates the file, here with just a zero count.
  EXPECT_EQ(ReadFile("Hira.DLE"), (Bytes{0x00, 0x00}));

  WriteFile("Hira.DLE", kBobFile);
  EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 2, &autoLevel, kLevelLookupOnly), 2);
  EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(LevelDefaultsTest, FillingInForBobAndThenBobMakesOneAutomaticEntry) {
  int autoLevel = 0;
  EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 3, &autoLevel, kLevelLookUpAndFillIn), 3);
  EXPECT_EQ(autoLevel, 1);
  // Keys are stored in lower case, so "bob" finds the entry made for "Bob". Filling in leaves an
  // existing entry alone: the 7 is ignored and 3 is returned.
  EXPECT_EQ(AccessLevelDefault("bob", "Hira.til", 7, &autoLevel, kLevelLookUpAndFillIn), 3);
  EXPECT_EQ(autoLevel, 1);
  EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
  EXPECT_EQ(AccessLevelDefault("BOB", "Hira.til", 9, nullptr, kLevelLookupOnly), 3);
}

TEST_F(LevelDefaultsTest, TheAutomaticMarkLastsUntilAnotherLevelIsStored) {
  struct Step {
    int mode;
    int32_t level;
    int expectedResult;
    // The mark as it stood before the step's own change, or 1 when the player had no entry.
    // Storing 5 over an automatic 4 therefore still reports 1, and the next lookup reports 0.
    int expectedAutoBefore;
    int32_t expectedValue;
  };
  const Step steps[] = {
      {kLevelStore, 4, 4, 1, 4 | kAutoLevelBit},  // a new entry is automatic
      {kLevelStore, 4, 4, 1, 4 | kAutoLevelBit},  // the same level keeps the mark
      {kLevelLookupOnly, 0, 4, 1, 4 | kAutoLevelBit},
      {kLevelStore, 5, 5, 1, 5},  // another level drops it
      {kLevelLookupOnly, 0, 5, 0, 5},
      {kLevelStore, 4, 4, 0, 4},  // and it never comes back
      {kLevelLookUpAndFillIn, 3, 4, 0, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    // Starts at a value that is neither 0 nor 1, so a call that fails to set it is noticed.
    int autoLevel = -1;
    EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", s.level, &autoLevel, s.mode), s.expectedResult);
    EXPECT_EQ(autoLevel, s.expectedAutoBefore);
    EXPECT_EQ(Entries("Hira.DLE"), (std::vector<Entry>{{"ann", s.expectedValue}}));
  }
}

TEST_F(LevelDefaultsTest, NamesAgreeingInTheirFirst254CharactersShareAnEntry) {
  const std::string stem(254, 'N');
  AccessLevelDefault(stem + "ancy", "Hira.til", 6, nullptr, kLevelStore);
  EXPECT_EQ(AccessLevelDefault(stem + "ORBERT", "Hira.til", 1, nullptr, kLevelLookupOnly), 6);
  // With 253 letters the key is one shorter than the stored one, so it is a different player and
  // gets the default.
  EXPECT_EQ(AccessLevelDefault(stem.substr(0, 253), "Hira.til", 1, nullptr, kLevelLookupOnly), 1);
  std::vector<Entry> entries = Entries("Hira.DLE");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, std::string(254, 'n'));
  EXPECT_EQ(ReadFile("Hira.DLE").size(), 2u + 4u + 254u + 4u);
}

TEST_F(LevelDefaultsTest, TheLastOfTwoEqualKeysCountsAndLevelsAreTheLow16Bits) {
  // "ann" at 2, "ann" at 65535 with the mark and a stray high bit, "cy" at 9.
  WriteFile("Hira.DLE", {0x03, 0x00,                                                      //
                         0x03, 0x00, 0x00, 0x00, 'a', 'n', 'n',  0x02, 0x00, 0x00, 0x00,  //
                         0x03, 0x00, 0x00, 0x00, 'a', 'n', 'n',  0xFF, 0xFF, 0x01, 0x40,  //
                         0x02, 0x00, 0x00, 0x00, 'c', 'y', 0x09, 0x00, 0x00, 0x00});
  int autoLevel = 0;
  // The second "ann" holds 0x4001FFFF: its low 16 bits give 65535, bit 16 is the mark, and the
  // stray bit 30 does not reach the result.
  EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 1, &autoLevel, kLevelLookupOnly), 65535);
  EXPECT_EQ(autoLevel, 1);
  // Storing changes the last "ann" and leaves the first at 2. The new value is a plain 8, without
  // the mark or the stray bit.
  EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 8, nullptr, kLevelStore), 8);
  EXPECT_EQ(Entries("Hira.DLE"), (std::vector<Entry>{{"ann", 2}, {"ann", 8}, {"cy", 9}}));
}

TEST_F(LevelDefaultsTest, ADamagedFileKeepsTheRecordsBeforeTheDamage) {
  // Skips the two count bytes, leaving Bob's record to be placed behind a different count.
  const Bytes bob(kBobFile.begin() + 2, kBobFile.end());
  struct Damage {
    const char* what;
    Bytes tail;
  };
  const Damage damages[] = {
      {"cut name length", {0x05, 0x00}},
      {"negative name length", {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}},
      {"name longer than the file", {0xFF, 0xFF, 0xFF, 0x7F, 'x'}},
      {"cut value", {0x01, 0x00, 0x00, 0x00, 'x', 0x01, 0x00}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // The count promises five records, so reading goes on past Bob's whole record into the damaged
    // tail.
    Bytes file = {0x05, 0x00};
    file.insert(file.end(), bob.begin(), bob.end());
    file.insert(file.end(), d.tail.begin(), d.tail.end());
    WriteFile("Hira.DLE", file);
    EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 1, nullptr, kLevelLookupOnly), 3);
    EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
    // The copy from the previous pass is still in the folder, so newly found damage has to replace
    // it.
    EXPECT_EQ(ReadFile("Hira.DLE.damaged"), file) << "the damaged file is kept beside the new one";
  }
  // No usable count: an empty file, half a count, and 0x8000, which is -32768 as a signed 16-bit
  // number.
  for (const Bytes& count : {Bytes{}, Bytes{0x01}, Bytes{0x00, 0x80}}) {
    WriteFile("Hira.DLE", count);
    EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 2, nullptr, kLevelLookupOnly), 2);
    EXPECT_EQ(ReadFile("Hira.DLE"), (Bytes{0x00, 0x00}));
  }
}

TEST_F(LevelDefaultsTest, AFlippedBitInANameLengthCostsNothingThatWasStored) {
  for (const char* name : {"Ann", "Bob", "Cyd"})
    AccessLevelDefault(name, "Hira.til", 4, nullptr, kLevelStore);
  const Bytes whole = ReadFile("Hira.DLE");
  Bytes damaged = whole;
  // Ann's record takes 4 + 3 + 4 = 11 bytes after the 2-byte count, so Bob's length starts at
  // offset 13 and its high byte is at 16.
  damaged[2 + 11 + 3] ^= 0x80;  // the high byte of Bob's name length: negative
  WriteFile("Hira.DLE", damaged);

  // Cyd's record lies behind the damage, so the lookup gives the default; the record survives in
  // the .damaged copy alone.
  EXPECT_EQ(AccessLevelDefault("Cyd", "Hira.til", 2, nullptr, kLevelLookupOnly), 2);
  EXPECT_EQ(Entries("Hira.DLE"), (std::vector<Entry>{{"ann", 4 | kAutoLevelBit}}));
  EXPECT_EQ(ReadFile("Hira.DLE.damaged"), damaged);
  // The copy is made once, before the damaged file is replaced; later saves leave it.
  AccessLevelDefault("Dan", "Hira.til", 5, nullptr, kLevelStore);
  EXPECT_EQ(ReadFile("Hira.DLE.damaged"), damaged);
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Hira.DLE", "Hira.DLE.damaged"}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(LevelDefaultsTest, AFileTooLargeToReadIsKeptBesideTheNewOne) {
  WriteFile("Hira.DLE", kBobFile);
  // Growing the file keeps Bob's valid record at its start, so getting the default 2 instead of 3
  // shows that the size alone rules the file out.
  std::filesystem::resize_file("Hira.DLE", kMaxLevelDefaultsFileBytes + 1);
  EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 2, nullptr, kLevelLookupOnly), 2);
  EXPECT_EQ(ReadFile("Hira.DLE"), (Bytes{0x00, 0x00}));
  EXPECT_EQ(std::filesystem::file_size("Hira.DLE.damaged"), kMaxLevelDefaultsFileBytes + 1);
}

TEST_F(LevelDefaultsTest, AnUnchangedFileIsNotRewritten) {
  WriteFile("Hira.DLE", kBobFile);
  const auto before = std::filesystem::last_write_time("Hira.DLE");
  // Moving the time back a day makes a rewrite visible even where file times are coarse. It is
  // then read back, since the file system may round it.
  std::filesystem::last_write_time("Hira.DLE", before - std::chrono::hours(24));
  const auto old = std::filesystem::last_write_time("Hira.DLE");
  EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 1, nullptr, kLevelLookupOnly), 3);
  // Storing the level already held keeps the mark too, so the contents are identical and no write
  // is needed.
  EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 3, nullptr, kLevelStore), 3);
  EXPECT_EQ(std::filesystem::last_write_time("Hira.DLE"), old);
  EXPECT_EQ(AccessLevelDefault("Bob", "Hira.til", 4, nullptr, kLevelStore), 4);
  EXPECT_NE(std::filesystem::last_write_time("Hira.DLE"), old);
  EXPECT_EQ(Entries("Hira.DLE"), (std::vector<Entry>{{"bob", 4}}));
}

TEST_F(LevelDefaultsTest, AFailedWriteShowsTheMessageOnceAndKeepsThePreviousFile) {
  // Bob's and Ann's records together need 2 + 11 + 11 = 24 bytes, so the largest limit, 13 + 5 =
  // 18, is still too small for the save to finish.
  for (size_t failAfter : {size_t{0}, size_t{1}, size_t{7}, kBobFile.size() + 5}) {
    SCOPED_TRACE(failAfter);
    AccessLevelDefault("Bob", "Hira.til", 3, nullptr, kLevelLookUpAndFillIn);
    ASSERT_EQ(ReadFile("Hira.DLE"), kBobFile);
    boxes_.clear();
    plat::SetWriteFailureAfter(failAfter);
    int autoLevel = 0;
    EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 6, &autoLevel, kLevelStore), 6);
    EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 7, &autoLevel, kLevelStore), 7);
    EXPECT_EQ(AccessLevelDefault("Cyd", "Hira.til", 3, &autoLevel, kLevelLookUpAndFillIn), 3);
    plat::SetWriteFailureAfter(SIZE_MAX);
    // Ann's failed saves left no trace in the file and Cyd is new as well, so the last call
    // reports the mark of a new entry.
    EXPECT_EQ(autoLevel, 1);
    EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.DLE"});
    ASSERT_EQ(boxes_.size(), 1u) << "one full disk, one box";
    EXPECT_EQ(boxes_[0].text, kDiskFull);
    EXPECT_EQ(boxes_[0].caption, "Tessora");
    EXPECT_EQ(boxes_[0].owner, plat::kNoWindow);
    EXPECT_NE(boxes_[0].flags & plat::kBoxTaskModal, 0u);
    // Once a save succeeds, the next failure is told again.
    EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 6, nullptr, kLevelStore), 6);
    // The successful save added Ann; the next pass needs a file that holds Bob alone.
    std::filesystem::remove("Hira.DLE");
  }
}

TEST_F(LevelDefaultsTest, AFolderInTheFilesPlaceSaysSo) {
  std::filesystem::create_directory("Hira.DLE");
  EXPECT_EQ(AccessLevelDefault("Ann", "Hira.til", 4, nullptr, kLevelStore), 4);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(
      boxes_[0].text,
      "Some default settings for Tessora cannot be saved, because \"Hira.DLE\" is a folder.  Move or rename "
      "that folder to keep them.");
  EXPECT_TRUE(std::filesystem::is_directory("Hira.DLE"));
}

// The .DLE name is 244 characters long. Comparing the whole folder listing also shows that saving
// leaves no other file behind.
TEST_F(LevelDefaultsTest, ATileSetNameNearTheNameLimitSavesItsLevels) {
  const std::string name(240, 'k');
  EXPECT_EQ(AccessLevelDefault("Ann", name + ".til", 4, nullptr, kLevelStore), 4);
  EXPECT_EQ(Entries(name + ".DLE"), (std::vector<Entry>{{"ann", 4 | kAutoLevelBit}}));
  EXPECT_EQ(FileNames(), std::vector<std::string>{name + ".DLE"});
  EXPECT_TRUE(boxes_.empty());
}

// The folder "missing" does not exist. Unlike a full disk or a folder in the file's place, this
// failure is silent, and the level asked for is still returned.
TEST_F(LevelDefaultsTest, AFileThatCannotBeOpenedForWritingStillGivesTheResultWithoutAMessage) {
  EXPECT_EQ(AccessLevelDefault("Ann", "missing/Hira.til", 3, nullptr, kLevelStore), 3);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(FileNames().empty());
}

}  // namespace
