/*
 * Drives the levels command of the tool and checks both the JSON it prints and the level file it
 * leaves in the working directory. Tool runs the command and keeps its output in output_, which
 * Output then parses, so Tool has to come first. The tests follow one file through a series of
 * operations, then check plain reads, refused arguments and the ways to name the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "scores/WorkDirFixture.h"
#include "support/RunTool.h"
#include "support/TestPaths.h"

namespace {
const Bytes kBobFile = {0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x62, 0x6F, 0x62, 0x03, 0x00, 0x01, 0x00};

class LevelsCommandTest : public WorkDirTest {
 protected:
  int Tool(const std::string& arguments) { return RunTool("levels " + arguments, &output_); }
  nlohmann::json Output() const { return nlohmann::json::parse(output_); }

  std::string output_;
};

TEST_F(LevelsCommandTest, EachModeReportsItsResultTheMarkBeforeTheCallAndTheEntries) {
  struct Step {
    const char* args;
    const char* expected;
  };
  // The steps share one Hira.DLE and depend on their order. A lookup of an unknown name returns
  // the given level and stores nothing; a fill adds a missing entry but keeps an existing one, so
  // BOB with 7 still gives 3. Storing 5 over bob's filled 3 clears his mark, yet that step reports
  // auto 1, the mark from before the call; the next lookup reports 0.
  const Step steps[] = {
      {"Hira.TIL --lookup Bob 2", R"({"result": 2, "auto": 1, "entries": []})"},
      {"Hira.TIL --fill Bob 3",
       R"({"result": 3, "auto": 1, "entries": [{"key": "bob", "level": 3, "auto": true}]})"},
      {"Hira --fill BOB 7",
       R"({"result": 3, "auto": 1, "entries": [{"key": "bob", "level": 3, "auto": true}]})"},
      {"Hira --store Ann 4", R"({"result": 4, "auto": 1, "entries": [{"key": "bob", "level": 3, "auto": true},
                                                                     {"key": "ann", "level": 4, "auto": true}]})"},
      {"Hira --store bob 5",
       R"({"result": 5, "auto": 1, "entries": [{"key": "bob", "level": 5, "auto": false},
                                                                     {"key": "ann", "level": 4, "auto": true}]})"},
      {"Hira --lookup Bob 1",
       R"({"result": 5, "auto": 0, "entries": [{"key": "bob", "level": 5, "auto": false},
                                                                      {"key": "ann", "level": 4, "auto": true}]})"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.args);
    ASSERT_EQ(Tool(s.args), 0);
    EXPECT_EQ(Output(), nlohmann::json::parse(s.expected));
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.DLE"});
}

TEST_F(LevelsCommandTest, FillingInForBobWritesTheThirteenByteFile) {
  ASSERT_EQ(Tool("Hira.til --fill Bob 3"), 0);
  EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
}

TEST_F(LevelsCommandTest, WithoutAnOperationItOnlyReads) {
  ASSERT_EQ(Tool("Hira.dat"), 0);
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"entries": []})"));
  EXPECT_TRUE(FileNames().empty());

  // A changed first byte still lets bob's entry be read, and a plain read must not write the file
  // back in corrected form.
  Bytes damaged = kBobFile;
  damaged[0] = 0x02;
  WriteFile("Hira.DLE", damaged);
  ASSERT_EQ(Tool("Hira.til"), 0);
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"entries": [{"key": "bob", "level": 3, "auto": true}]})"));
  EXPECT_EQ(ReadFile("Hira.DLE"), damaged);
}

TEST_F(LevelsCommandTest, BadArgumentsAreRefusedWithoutTouchingTheFile) {
  WriteFile("Hira.DLE", kBobFile);
  // In turn: no name, no level, a level that is not a number, an unknown operation and too many
  // arguments.
  for (const char* args :
       {"", "Hira --store Bob", "Hira --store Bob x", "Hira --remove Bob 3", "Hira a b c d"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Tool(args), 2);
    EXPECT_EQ(ReadFile("Hira.DLE"), kBobFile);
  }
}
// The level file may be named itself: "Hira.DLE" reads Hira.DLE.
TEST_F(LevelsCommandTest, TheLevelFileItselfNamesItsTileSet) {
  WriteFile("Hira.DLE", kBobFile);
  ASSERT_EQ(Tool("Hira.DLE"), 0);
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"entries": [{"key": "bob", "level": 3, "auto": true}]})"));
}

}  // namespace
