/*
 * Drives the scores command of the tool and checks the JSON it prints against the score file in
 * the working directory. Tool runs the command and keeps its output in output_, which Output then
 * parses, so Tool has to come first. The tests cover recording games, plain reads, refused
 * arguments and file naming. The last one also compares the printed names with what the game's own
 * text code decodes and draws.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/TextCodec.h"
#include "scores/WorkDirFixture.h"
#include "support/RunTool.h"
#include "support/TestPaths.h"

namespace {
const Bytes kAnnFile = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x03, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x03, 0x00,
                        0x00, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x6E, 0x6E};

class ScoresCommandTest : public WorkDirTest {
 protected:
  int Tool(const std::string& arguments) { return RunTool("scores " + arguments, &output_); }
  nlohmann::json Output() const { return nlohmann::json::parse(output_); }

  std::string output_;
};

TEST_F(ScoresCommandTest, RecordingAnnsGameWritesTheThirtyThreeByteFileAndPrintsIt) {
  ASSERT_EQ(Tool("Hira.TIL --record Ann 1 42 3"), 0);
  EXPECT_EQ(ReadFile("Hira.SC"), kAnnFile);
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"path": "Hira.SC", "players": [{"name": "Ann", "levels": [
      {"best": [[42, 3]], "lastSeconds": 42, "lastMistakes": 3, "maxEntries": 10}]}]})"));
}

TEST_F(ScoresCommandTest, RecordsApplyInOrderToTheLoadedFile) {
  WriteFile("Hira.SC", kAnnFile);
  // ANN and ann both count for the stored Ann, whose spelling stays. Best results are ordered by
  // seconds and then by mistakes, so (30, 1) comes before (30, 2) although it was recorded later.
  // The last result follows the order of recording instead, which gives 1 mistake.
  ASSERT_EQ(Tool("Hira --record ANN 1 30 2 --record ann 1 30 1 --record Bob 2 70 0"), 0);
  nlohmann::json out = Output();
  ASSERT_EQ(out["players"].size(), 2u);
  EXPECT_EQ(out["players"][0]["name"], "Ann");
  EXPECT_EQ(out["players"][0]["levels"][0]["best"], nlohmann::json::parse("[[30, 1], [30, 2], [42, 3]]"));
  EXPECT_EQ(out["players"][0]["levels"][0]["lastMistakes"], 1);
  // Bob played only level 2, so level 1 exists as a placeholder with -1 for its last seconds.
  EXPECT_EQ(out["players"][1]["levels"].size(), 2u);
  EXPECT_EQ(out["players"][1]["levels"][0]["lastSeconds"], -1);

  // A second run without records must print the same, which shows that the first run saved what it
  // printed.
  ASSERT_EQ(Tool("Hira.til"), 0);
  EXPECT_EQ(Output(), out);
}

TEST_F(ScoresCommandTest, WithoutRecordsNothingIsWrittenEvenForADamagedFile) {
  ASSERT_EQ(Tool("Hira.dat"), 0);
  // Unlike .til, the ending .dat is kept as part of the name.
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"path": "Hira.dat.SC", "players": []})"));
  EXPECT_TRUE(FileNames().empty());

  // Two bytes short, the file ends inside the last name. The command then shows no players but
  // still succeeds, and the damaged file stays as it was.
  const Bytes damaged(kAnnFile.begin(), kAnnFile.begin() + 31);
  WriteFile("Hira.SC", damaged);
  ASSERT_EQ(Tool("Hira.til"), 0);
  EXPECT_EQ(Output()["players"].size(), 0u);
  EXPECT_EQ(ReadFile("Hira.SC"), damaged);
}

TEST_F(ScoresCommandTest, AGameOnLevelZeroIsNotRecordedAndFailsTheCommand) {
  // The refused game does not stop the later one: Ann is listed without levels, Bob's game is
  // recorded, and the JSON is printed despite exit code 1.
  EXPECT_EQ(Tool("Hira.til --record Ann 0 42 3 --record Bob 1 42 3"), 1);
  nlohmann::json out = Output();
  ASSERT_EQ(out["players"].size(), 2u);
  EXPECT_EQ(out["players"][0]["levels"].size(), 0u);
  EXPECT_EQ(out["players"][1]["levels"][0]["best"], nlohmann::json::parse("[[42, 3]]"));
}

TEST_F(ScoresCommandTest, BadArgumentsAreRefusedWithoutTouchingTheFile) {
  WriteFile("Hira.SC", kAnnFile);
  // In turn: no tile set, a missing number, a word for a number, a number with trailing text and
  // an unknown option.
  for (const char* args : {"", "Hira.til --record Ann 1 42", "Hira.til --record Ann one 42 3",
                           "Hira.til --record Ann 1 42 3x", "Hira.til --played Ann 1 42 3"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Tool(args), 2);
    EXPECT_EQ(ReadFile("Hira.SC"), kAnnFile);
  }
}

// The score file may be named itself: "Hira.SC" reads Hira.SC, not Hira.SC.SC.
TEST_F(ScoresCommandTest, TheScoreFileItselfNamesItsTileSet) {
  WriteFile("Hira.SC", kAnnFile);
  for (const char* name : {"Hira.SC", "Hira.til", "Hira"}) {
    ASSERT_EQ(Tool(name), 0) << name;
    EXPECT_EQ(Output()["path"], "Hira.SC") << name;
    EXPECT_EQ(Output()["players"][0]["name"], "Ann") << name;
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.SC"});
}

// The black pixels of a text drawn by the game into a context of its own.
std::vector<bool> Drawn(const std::string& text) {
  auto dc = plat::CreateMemoryContext(160, 20);
  plat::Rect r{0, 0, 160, 20};
  // Without the prefix flag, an ampersand in a name would be taken as a shortcut mark and not
  // drawn as itself.
  dc->DrawText(text.data(), static_cast<int>(text.size()), &r, plat::kTextLeft | plat::kTextNoPrefix);
  std::vector<bool> black;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 160; ++x) black.push_back(dc->GetPixel(x, y) == 0);
  return black;
}

TEST_F(ScoresCommandTest, NamesPrintAsTheGameShowsThem) {
  struct Case {
    const char* bytes;
    const char* shown;  // UTF-8
  };
  // Bytes that are not valid UTF-8 as a whole are read one by one as Windows-1252. In caf\xE9, the
  // last byte becomes U+00E9, which prints as C3 A9; the incomplete pair E3 81 after Ann becomes
  // two characters.
  const Case cases[] = {
      {"Ann", "Ann"},
      {"\xE3\x81\x8B", "\xE3\x81\x8B"},  // valid UTF-8 stays as it is
      {"caf\xE9", "caf\xC3\xA9"},            // other bytes are Windows-1252
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
      // Not UTF-8: a surrogate, an overlong form, an overlong four-byte form, one above U+10FFFF, a
      // truncated sequence.
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},
      {"\xF0\x80\x80\x80", "\xC3\xB0\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"Ann\xE3\x81", "Ann\xC3\xA3\xC2\x81"},
      // The bytes Windows-1252 leaves unassigned stand for the control characters of the same value.
      {"\x81", "\xC2\x81"},
      {"\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
  };
  // One player for each name, without levels.
  Bytes file = {static_cast<uint8_t>(std::size(cases)), 0x00};
  for (const Case& c : cases) {
    const std::string name = c.bytes;
    // Two zero bytes stand for no levels, and the name's length follows in four bytes, lowest
    // first. The names here are short enough for the lowest byte alone.
    file.insert(file.end(), {0x00, 0x00, static_cast<uint8_t>(name.size()), 0x00, 0x00, 0x00});
    file.insert(file.end(), name.begin(), name.end());
  }
  WriteFile("Hira.SC", file);
  ASSERT_EQ(Tool("Hira.til"), 0);
  // This has to be a copy, since a reference into the temporary that Output returns would dangle.
  const nlohmann::json players = Output()["players"];
  ASSERT_EQ(players.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // PrintToString escapes the raw bytes, so a failure message stays readable for names that are
    // not UTF-8.
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(players[i]["name"].get<std::string>(), c.shown) << "the tool";
    EXPECT_EQ(plat::DisplayText(c.bytes, -1), c.shown) << "the game";
    EXPECT_EQ(Drawn(c.bytes), Drawn(c.shown)) << "the game draws the bytes as it draws what the tool prints";
  }
}
}  // namespace
