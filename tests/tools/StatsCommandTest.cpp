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

}  // namespace
