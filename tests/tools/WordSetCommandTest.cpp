#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "support/RunTool.h"
#include "support/TestFiles.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
// Stroke files in KanjiVG's form, named by code point: 一 (one stroke), 二 (two) and つ (one).
const char kOne[] = R"(<svg viewBox="0 0 109 109"><g><path d="M11,54.5c3,0.5,6,0.5,10,0.2c20-1.5,50-3,77-2"/></g></svg>)";
const char kTwo[] = R"(<svg viewBox="0 0 109 109"><g>
  <path d="M24,31c2,0.5,4,0.5,6,0.3c15-1.2,35-2.4,50-2.6"/>
  <path d="M12,81c3,0.6,6,0.6,9,0.4c25-1.8,55-3,77-2.6"/>
</g></svg>)";
const char kTsu[] = R"(<svg viewBox="0 0 109 109"><g><path d="M20,40c20-8,50-10,65,5c10,15-10,35-30,40"/></g></svg>)";

class WordSetCommand : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-word-set-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    Write("04e00.svg", kOne);
    Write("04e8c.svg", kTwo);
    Write("03064.svg", kTsu);
  }
  void TearDown() override { RemoveTree(dir_); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  ToolRun Make(const std::string& list, const std::string& option = "", const std::string& out = "W.til") const {
    Write("list.tsv", list);
    return RunToolForErrors("word-set " + option + " '" + dir_ + "/list.tsv' '" + dir_ + "' '" + dir_ + "/" + out + "'");
  }
  std::string Out(const std::string& name = "W.til") const { return dir_ + "/" + name; }
  std::string dir_;
};

// Each word is one stroke face of its characters side by side, knowing the word, against its reading
// (or with --meanings its meaning), in the order of the list.
TEST_F(WordSetCommand, AListBecomesWordsAgainstTheirReadingsOrMeanings) {
  const std::string list = "# my words\n一つ\tひとつ\tone\r\n\n二つ\t ふたつ \ttwo  things\n一二\tいちに\tone, two\n";
  struct Case {
    const char* option;
    std::vector<std::string> partners;
  };
  for (const Case& c : {Case{"", {"ひとつ", "ふたつ", "いちに"}}, Case{"--meanings", {"one", "two things", "one, two"}}}) {
    const ToolRun run = Make(list, c.option);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    TileSet set;
    ASSERT_EQ(LoadTileSetFile(Out(), &set), 0);
    ASSERT_EQ(set.GroupCount(), 3);
    EXPECT_NE(std::strstr(set.AboutText(), "Stroke data: KanjiVG"), nullptr);
    const char* words[] = {"一つ", "二つ", "一二"};
    const int strokes[] = {2, 3, 3};
    for (int32_t g = 0; g < 3; ++g) {
      const auto* face = static_cast<const Stroke_TileTopper*>(set.GroupAt(g)->FaceOfRow(0, 0));
      EXPECT_EQ(face->SymbolText(), words[g]);
      EXPECT_EQ(face->Height(), 48);
      EXPECT_EQ(face->Width(), 92);  // two boxes of 48, the second 0.9 of a box on
      EXPECT_EQ(face->Strokes().Count(), strokes[g]);
      EXPECT_STREQ(static_cast<const Text_TileTopper*>(set.GroupAt(g)->FaceOfRow(0, 1))->Text(),
                   c.partners[static_cast<size_t>(g)].c_str())
          << c.option;
    }
    // The second character's strokes stand in the second box, to the right of the first's.
    const auto* one = static_cast<const Stroke_TileTopper*>(set.GroupAt(2)->FaceOfRow(0, 0));
    EXPECT_LT(one->Strokes().At(0)->endX, one->Strokes().At(1)->startX);
  }
}

// A list that cannot make a good TileSet is refused by the line at fault, and nothing is written.
TEST_F(WordSetCommand, AFaultyListIsRefusedByItsLineAndWritesNothing) {
  struct Case {
    const char* list;
    const char* option;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"一つ\tひとつ\tone\n三つ\tみっつ\tthree\n", "", 1, "list.tsv:2: 三つ: KanjiVG has no strokes for its character 1"},
      {"一つ\tひとつ\tone\nつ二\tつに\tx\n二ぃ\tにぃ\ty\n", "", 1, "list.tsv:3: 二ぃ: KanjiVG has no strokes for its character 2"},
      {"一つ\tひとつ\n", "", 2, "list.tsv:1: a line is a word, its reading and its meaning"},
      {"一つ\tひとつ\tone\n一つ\tいっこ\tone thing\n", "", 2, "list.tsv:2: 一つ is already on line 1"},
      {"一つ\tひとつ\tone\n二つ\tひとつ\ttwo\n", "", 2, "list.tsv:2: the reading 'ひとつ' is already that of line 1"},
      {"一つ\tひとつ\tone\n二つ\tふたつ\tOne\n", "--meanings", 2, "list.tsv:2: the meaning 'One' is already that of line 1"},
      {"一つ\tひとつ\tone\r二つ\tふたつ\tt\x1Bwo\r", "", 2, "list.tsv:2: the line holds a control character (U+001B)"},
      {"一二つ一\tいちにつ\tx\n", "", 2, "list.tsv:1: '一二つ一' is longer than 3 characters"},
      {"\n# none\n", "", 2, "no words"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Make(c.list, c.option, "Bad.til");
    EXPECT_EQ(run.exitCode, c.status) << c.list << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
    EXPECT_NE(access(Out("Bad.til").c_str(), F_OK), 0) << c.list;
  }
}
}  // namespace
