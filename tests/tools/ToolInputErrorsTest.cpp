// Every fault in what the tool is given to read (JSON that does not parse or holds numbers out of
// range, a refused source, an SVG file that is not a character's, a text too large for a bitmap face)
// ends with a message naming the input and why, exit status 2, and no output file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/RunTool.h"
#include "support/TestFiles.h"

namespace {
TEST(ToolInputErrors, AreToldWithTheirReasonAndExitStatusTwo) {
  char pattern[] = "/tmp/tessora-tool-errors-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::ofstream(dir + "/huge.json") << R"({"about": 1e400})";
  std::ofstream(dir + "/cut.json") << R"({"about": "", "groups": [)";
  std::ofstream(dir + "/refused.json") << R"({"about": "", "soundOnClick": false, "groups": [[[], []]]})";
  std::ofstream(dir + "/03042.svg") << "<svg><g></g></svg>";
  // A small file whose curves reach far outside a tiny view box: millions of steps at a face's scale.
  std::string far = "M0,0";
  for (int i = 0; i < 200; ++i) far += "c0,5000 1,-5000 1,0";
  std::ofstream(dir + "/0671d.svg") << "<svg viewBox=\"0 0 1 1\"><path d=\"" << far << "\"/></svg>";
  std::ofstream(dir + "/far.txt") << "\xE6\x9C\x9D\tmorning\n";

  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"build '" + dir + "/huge.json' '" + dir + "/out.til'", "huge.json: not valid JSON: number overflow"},
      {"build '" + dir + "/cut.json' '" + dir + "/out.til'", "cut.json: not valid JSON: parse error"},
      {"build '" + dir + "/refused.json' '" + dir + "/out.til'", "refused.json: group 1, side 1"},
      {"import-kanjivg '" + dir + "' " + "\xE3\x81\x82", "03042.svg: "},
      {"import-kanjivg '" + dir + "' " + "\xE6\x9C\x9D", "more than the 32767 points a face can hold"},
      {"kanji-set '" + dir + "/far.txt' '" + dir + "' '" + dir + "/out.til'", "more than the 32767 points"},
      {"render-glyphs --size 400 " + std::string(3000, 'W'), "larger than the 32767 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.substr(0, 80));
    const ToolRun run = RunToolForErrors(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    struct stat info;
    EXPECT_NE(stat((dir + "/out.til").c_str(), &info), 0) << "no output is written";
  }
  RemoveTree(dir);
}
}  // namespace
