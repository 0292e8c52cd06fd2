/*
 * Writes and reads a settings file of sections and keys in a temporary folder of its own for each
 * test. WriteFile and ReadFile work on the raw bytes, while Read and WriteProfileString go through
 * the code under test. Comparing the two sides shows both the values found and exactly which bytes
 * a write changed. SetUp must point the profile directory at the folder before any profile call,
 * and TearDown removes the folder again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "platform/System.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessora-profile-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable array, and base_ is
    // copied only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    // The settings folder does not exist yet: the first write makes it.
    plat::SetProfileDirectory(base_ + "/config/tessora");
  }
  // Goes from the file outwards, as rmdir removes only empty folders. Results are ignored because
  // a test need not have created them all.
  void TearDown() override {
    std::remove(Path().c_str());
    rmdir((base_ + "/config/tessora").c_str());
    rmdir((base_ + "/config").c_str());
    rmdir(base_.c_str());
    plat::SetProfileDirectory("");
  }
  std::string Path() const { return base_ + "/config/tessora/TESSORA.INI"; }
  // Creates the folders one level at a time, since mkdir makes no parents; one that exists already
  // is left alone. Binary mode replaces the old content.
  void WriteFile(const std::string& text) {
    mkdir((base_ + "/config").c_str(), 0700);
    mkdir((base_ + "/config/tessora").c_str(), 0700);
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string ReadFile() const {
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(Path(), &bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  // Also checks on each call that the returned count is the length of the text. The default "none"
  // tells a missing key from an empty value.
  std::string Read(const char* section, const char* key, const char* def = "none", int limit = 80) {
    std::string out;
    const int n = plat::ReadProfileString(section, key, def, &out, limit, "TESSORA.INI");
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return out;
  }

  std::string base_;
};

TEST_F(ProfileTest, MissingFileGivesTheDefaultAndTheFirstWriteCreatesIt) {
  EXPECT_EQ(Read("Defaults", "PlayerName", "Player"), "Player");
  // A null default reads as empty text.
  EXPECT_EQ(Read("Defaults", "PlayerName", nullptr), "");
  ASSERT_TRUE(plat::WriteProfileString("Defaults", "PlayerName", "Aiko", "TESSORA.INI"));
  EXPECT_EQ(ReadFile(), "[Defaults]\nPlayerName=Aiko\n");
  EXPECT_EQ(Read("Defaults", "PlayerName"), "Aiko");
}

TEST_F(ProfileTest, SectionsAndKeysIgnoreLetterCase) {
  // The spaces around the equals sign and after the value are not part of either: " Ken " reads as
  // "Ken".
  WriteFile("[defaults]\nplayername = Ken \ntilesetfordemo=Kana.til\n");
  EXPECT_EQ(Read("Defaults", "PlayerName"), "Ken");
  EXPECT_EQ(Read("DEFAULTS", "TileSetForDemo"), "Kana.til");
  EXPECT_EQ(Read("Other", "PlayerName"), "none");
  // The write finds the key in spite of its case and replaces the line where it stands, with the
  // new spelling and no spaces. The section header keeps its own spelling.
  ASSERT_TRUE(plat::WriteProfileString("Defaults", "PLAYERNAME", "Mei", "TESSORA.INI"));
  EXPECT_EQ(ReadFile(), "[defaults]\nPLAYERNAME=Mei\ntilesetfordemo=Kana.til\n");
}

TEST_F(ProfileTest, WritingKeepsEveryOtherLine) {
  WriteFile(
      "; my settings\r\n[Window]\r\nx=5\r\n\r\n[Defaults]\r\nSoundForDemo=1\r\nodd "
      "line\r\n\r\n[Last]\r\nk=v\r\n");
  // A new key goes after the last line of its section that is not blank, here "odd line", and
  // before the blank line. A new section goes to the end, and added lines use the file's CR LF
  // endings.
  ASSERT_TRUE(plat::WriteProfileString("Defaults", "PlayerName", "Aiko", "TESSORA.INI"));
  ASSERT_TRUE(plat::WriteProfileString("New", "Key", "1", "TESSORA.INI"));
  EXPECT_EQ(ReadFile(),
            "; my settings\r\n[Window]\r\nx=5\r\n\r\n[Defaults]\r\nSoundForDemo=1\r\nodd "
            "line\r\nPlayerName=Aiko\r\n"
            "\r\n[Last]\r\nk=v\r\n[New]\r\nKey=1\r\n");
  // A null value removes the key, a null key the section.
  ASSERT_TRUE(plat::WriteProfileString("Defaults", "SoundForDemo", nullptr, "TESSORA.INI"));
  // Removing the section takes its header, its key and the blank line after them.
  ASSERT_TRUE(plat::WriteProfileString("Window", nullptr, nullptr, "TESSORA.INI"));
  EXPECT_EQ(ReadFile(),
            "; my settings\r\n[Defaults]\r\nodd "
            "line\r\nPlayerName=Aiko\r\n\r\n[Last]\r\nk=v\r\n[New]\r\nKey=1\r\n");
}

TEST_F(ProfileTest, FileSavedWithAByteOrderMarkStillReads) {
  // The three leading bytes are the UTF-8 byte order mark. The header after them must still be
  // recognised, and a write must keep them.
  WriteFile("\xEF\xBB\xBF[Defaults]\nPlayerName=Ken\n");
  EXPECT_EQ(Read("Defaults", "PlayerName"), "Ken");
  ASSERT_TRUE(plat::WriteProfileString("Defaults", "PlayerName", "Mei", "TESSORA.INI"));
  EXPECT_EQ(ReadFile(), "\xEF\xBB\xBF[Defaults]\nPlayerName=Mei\n");
}

TEST_F(ProfileTest, ReadsAtMostLimitMinusOneCharacters) {
  WriteFile("[Defaults]\nPlayerName=Alexandra\n");
  struct Case {
    int limit;
    const char* expected;
  };
  // "Alexandra" has 9 characters: limit 10 leaves room for all, 9 for 8 of them, and both 1 and 0
  // for none.
  const Case cases[] = {{80, "Alexandra"}, {10, "Alexandra"}, {9, "Alexandr"}, {2, "A"}, {1, ""}, {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(Read("Defaults", "PlayerName", "x", c.limit), c.expected) << c.limit;
  // The default is cut in the same way: limit 4 leaves 3 characters.
  EXPECT_EQ(Read("Defaults", "Missing", "Default", 4), "Def");
}

TEST_F(ProfileTest, ValueWithALineBreakCannotAddKeys) {
  ASSERT_TRUE(
      plat::WriteProfileString("Defaults", "PlayerName", "Bob\nTileSetForDemo=../../x.til", "TESSORA.INI"));
  // The line break was stored as a space, so the rest stayed within the player's name.
  EXPECT_EQ(Read("Defaults", "TileSetForDemo"), "none");
  EXPECT_EQ(Read("Defaults", "PlayerName"), "Bob TileSetForDemo=../../x.til");
  // An equals sign would end the key early, and a closing bracket the section name, so both are
  // refused.
  EXPECT_FALSE(plat::WriteProfileString("Defaults", "Key=1", "x", "TESSORA.INI"));
  EXPECT_FALSE(plat::WriteProfileString("Def]aults", "Key", "x", "TESSORA.INI"));
}

// A settings file that is no regular file reads as missing at once and is replaced by the first write;
// one too large to read whole is left as it is.
TEST_F(ProfileTest, OnlyARegularFileOfSaneSizeIsReadOrRewritten) {
  // Needed for the folders it creates; the loop removes the empty file at once.
  WriteFile("");
  for (const char* kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    std::remove(Path().c_str());
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
    } else {
      ASSERT_EQ(symlink("/dev/zero", Path().c_str()), 0);
    }
    alarm(10);  // a blocking open would hang the test otherwise
    EXPECT_EQ(Read("Defaults", "PlayerName", "Player"), "Player");
    ASSERT_TRUE(plat::WriteProfileString("Defaults", "PlayerName", "Aiko", "TESSORA.INI"));
    // Cancels the alarm, whose signal would otherwise end the whole test program.
    alarm(0);
    EXPECT_EQ(ReadFile(), "[Defaults]\nPlayerName=Aiko\n");
  }
  // 2 << 20 is 2097152 bytes of filler. The key stands at the very top, so getting the default
  // shows that not even the start is used.
  const std::string huge = "[Defaults]\nPlayerName=Ken\n" + std::string(2 << 20, ';');
  WriteFile(huge);
  EXPECT_EQ(Read("Defaults", "PlayerName", "Player"), "Player");
  EXPECT_FALSE(plat::WriteProfileString("Defaults", "PlayerName", "Aiko", "TESSORA.INI"));
  EXPECT_EQ(ReadFile().size(), huge.size());
}

}  // namespace
