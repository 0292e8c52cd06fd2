#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "scores/WorkDirFixture.h"
#include "support/RunTool.h"
#include "support/TestPaths.h"

namespace {

class StatsCommandTest : public WorkDirTest {
 protected:
  static void WriteText(const std::string& name, const std::string& text) {
    WriteFile(name, Bytes(text.begin(), text.end()));
  }
  // Runs the tool keeping only what it writes to standard error.
  static int StandardError(const std::string& arguments, std::string* errors) {
    std::FILE* pipe =
        popen((BuildDir() + "/bin/tessora-tool " + arguments + " 2>&1 >/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    errors->clear();
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) errors->append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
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
  std::string errors;
  EXPECT_EQ(StandardError("stats Kana.til", &errors), 2);
  EXPECT_NE(errors.find("Kana.stats.json"), std::string::npos) << errors;
  EXPECT_EQ(RunTool("stats", &output_), 2) << "the TileSet is needed";
}

}  // namespace
