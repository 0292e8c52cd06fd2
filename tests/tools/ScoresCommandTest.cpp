#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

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
  ASSERT_EQ(Tool("Hira --record ANN 1 30 2 --record ann 1 30 1 --record Bob 2 70 0"), 0);
  nlohmann::json out = Output();
  ASSERT_EQ(out["players"].size(), 2u);
  EXPECT_EQ(out["players"][0]["name"], "Ann");
  EXPECT_EQ(out["players"][0]["levels"][0]["best"], nlohmann::json::parse("[[30, 1], [30, 2], [42, 3]]"));
  EXPECT_EQ(out["players"][0]["levels"][0]["lastMistakes"], 1);
  EXPECT_EQ(out["players"][1]["levels"].size(), 2u);
  EXPECT_EQ(out["players"][1]["levels"][0]["lastSeconds"], -1);

  ASSERT_EQ(Tool("Hira.til"), 0);
  EXPECT_EQ(Output(), out);
}

TEST_F(ScoresCommandTest, WithoutRecordsNothingIsWrittenEvenForADamagedFile) {
  ASSERT_EQ(Tool("Hira.dat"), 0);
  EXPECT_EQ(Output(), nlohmann::json::parse(R"({"path": "Hira.dat.SC", "players": []})"));
  EXPECT_TRUE(FileNames().empty());

  const Bytes damaged(kAnnFile.begin(), kAnnFile.begin() + 31);
  WriteFile("Hira.SC", damaged);
  ASSERT_EQ(Tool("Hira.til"), 0);
  EXPECT_EQ(Output()["players"].size(), 0u);
  EXPECT_EQ(ReadFile("Hira.SC"), damaged);
}

TEST_F(ScoresCommandTest, AGameOnLevelZeroIsNotRecordedAndFailsTheCommand) {
  EXPECT_EQ(Tool("Hira.til --record Ann 0 42 3 --record Bob 1 42 3"), 1);
  nlohmann::json out = Output();
  ASSERT_EQ(out["players"].size(), 2u);
  EXPECT_EQ(out["players"][0]["levels"].size(), 0u);
  EXPECT_EQ(out["players"][1]["levels"][0]["best"], nlohmann::json::parse("[[42, 3]]"));
}

TEST_F(ScoresCommandTest, BadArgumentsAreRefusedWithoutTouchingTheFile) {
  WriteFile("Hira.SC", kAnnFile);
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

}  // namespace
