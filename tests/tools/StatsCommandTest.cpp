#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "scores/WorkDirFixture.h"
#include "support/RunTool.h"

namespace {

class StatsCommandTest : public WorkDirTest {
 protected:
  std::string output_;
};

TEST_F(StatsCommandTest, PrintsTheRecordOfEveryPlayer) {
  WriteText("HiraDemo.stats.json", R"({"players": [
    {"name": "", "pairs": [{"group": 0, "row": 2, "shown": 3, "matched": 3, "missed": 1, "hinted": 0,
      "confusedWith": [[0, 4, 1]]}]},
    {"name": "Jos\u00e9", "pairs": []}]})");
  ASSERT_EQ(RunTool("stats HiraDemo.til", &output_), 0);
  EXPECT_EQ(output_,
            "{\"path\": \"HiraDemo.stats.json\", \"players\": [{\"name\": \"\", \"pairs\": [{\"group\": 0, "
            "\"row\": 2, "
            "\"shown\": 3, \"matched\": 3, \"missed\": 1, \"hinted\": 0, \"confusedWith\": [[0, 4, 1]]}]}, "
            "{\"name\": \"Jos\xC3\xA9\", \"pairs\": []}]}\n");
}

TEST_F(StatsCommandTest, AMissingFileIsAnEmptyRecordAndAnUnreadableOneFails) {
  ASSERT_EQ(RunTool("stats Kana.TIL", &output_), 0);
  EXPECT_EQ(output_, "{\"path\": \"Kana.stats.json\", \"players\": []}\n");
  EXPECT_TRUE(FileNames().empty()) << "printing writes nothing";

  ASSERT_EQ(mkdir("Kana.stats.json", 0755), 0);
  ToolRun run = RunToolForErrors("stats Kana.til");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Kana.stats.json"), std::string::npos) << run.err;
  EXPECT_EQ(RunTool("stats", &output_), 2) << "the TileSet is needed";
}

TEST_F(StatsCommandTest, StatsPrintsTheScheduleAndDuePrintsThePairsDueAtAMoment) {
  const std::string schedule = R"("stability": 3.5, "difficulty": 5.25, "lastReview": "2026-12-20T03:00:00Z", "reps": 2, "lapses": 1, "lastForgotten": false)";
  const auto pair = [&schedule](int group, const char* due) {
    return "{\"group\": " + std::to_string(group) +
           ", \"row\": 0, \"shown\": 2, \"matched\": 2, \"missed\": 1, \"hinted\": 0, \"confusedWith\": [], " +
           schedule.substr(0, schedule.find(", \"reps\"")) + ", \"due\": \"" + due + "\"" +
           schedule.substr(schedule.find(", \"reps\"")) + "}";
  };
  const std::string late = pair(4, "2026-12-30T03:00:00Z"), early = pair(7, "2026-12-24T03:00:00Z");
  const std::string fresh =
      R"({"group": 9, "row": 0, "shown": 1, "matched": 1, "missed": 0, "hinted": 0, "confusedWith": []})";
  const std::string bob = pair(1, "2026-12-21T03:00:00Z");
  WriteText("Kana.stats.json", "{\"players\": [{\"name\": \"Ann\", \"pairs\": [" + late + ", " + early + ", " +
                                   fresh + "]}, {\"name\": \"Bob\", \"pairs\": [" + bob + "]}]}");
  ASSERT_EQ(RunTool("stats Kana.til", &output_), 0);
  EXPECT_EQ(output_, "{\"path\": \"Kana.stats.json\", \"players\": [{\"name\": \"Ann\", \"pairs\": [" + late + ", " +
                         early + ", " + fresh + "]}, {\"name\": \"Bob\", \"pairs\": [" + bob + "]}]}\n");

  struct Case {
    const char* args;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {"due Kana.til --at 2026-12-26T00:00:00Z",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2026-12-26T00:00:00Z\", \"players\": [{\"name\": \"Ann\", \"due\": [" +
           early + "]}, {\"name\": \"Bob\", \"due\": [" + bob + "]}]}\n"},
      // The most overdue first; a pair never reviewed is never due.
      {"due Kana.til --player ANN --at 2027-01-01T00:00:00.500Z",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2027-01-01T00:00:00Z\", \"players\": [{\"name\": \"Ann\", \"due\": [" +
           early + ", " + late + "]}]}\n"},
      {"due Kana.til --at 2026-12-21T03:00:00Z --player bob",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2026-12-21T03:00:00Z\", \"players\": [{\"name\": \"Bob\", \"due\": [" +
           bob + "]}]}\n"},
      {"due Kana.til --at 2026-12-21T02:59:59Z --player Cy",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2026-12-21T02:59:59Z\", \"players\": []}\n"},
      // Due at 03:00 on the 21st is due from the start of the learner's day it falls on, the 20th's 04:00.
      {"due Kana.til --at 2026-12-20T04:00:00Z --player bob",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2026-12-20T04:00:00Z\", \"players\": [{\"name\": \"Bob\", \"due\": [" +
           bob + "]}]}\n"},
      {"due Kana.til --at 2026-12-20T03:59:59Z --player bob",
       "{\"path\": \"Kana.stats.json\", \"at\": \"2026-12-20T03:59:59Z\", \"players\": [{\"name\": \"Bob\", \"due\": []}]}\n"},
  };
  setenv("TZ", "UTC0", 1);  // the tool's local time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(RunTool(c.args, &output_), 0);
    EXPECT_EQ(output_, c.printed);
  }
  unsetenv("TZ");
  for (const char* bad : {"due Kana.til --at 2026-12-26", "due Kana.til --at tomorrow", "due", "due Kana.til --player",
                          "due Kana.til Other.til"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RunToolForErrors(bad).exitCode, 2);
  }
}

}  // namespace
