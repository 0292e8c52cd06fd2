#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "support/RunTool.h"
#include "support/TestFiles.h"
#include "support/TestFiles.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
// Two stroke files in KanjiVG's form, one path a stroke, named by code point: 一 and 二.
const char kOne[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- <path d="M0,0l5,5"/> in a comment is no stroke -->
<svg xmlns="http://www.w3.org/2000/svg" width="109" height="109" viewBox="0 0 109 109">
<g id="kvg:StrokePaths_04e00"><g id="kvg:04e00" kvg:element="&#x4e00;">
  <path id="kvg:04e00-s1" d="M11,54.5c3,0.5,6,0.5,10,0.2c20-1.5,50-3,77-2"/>
</g></g></svg>
)";
const char kTwo[] = R"(<svg viewBox="0 0 109 109"><g>
  <path d="M24,31c2,0.5,4,0.5,6,0.3c15-1.2,35-2.4,50-2.6"/>
  <path d="M12,81c3,0.6,6,0.6,9,0.4c25-1.8,55-3,77-2.6"/>
</g></svg>
)";

class KanjiSetCommand : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tessora-kanji-set-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    Write("04e00.svg", kOne);
    Write("04e8c.svg", kTwo);
  }
  void TearDown() override { RemoveTree(dir_); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  // Runs kanji-set on a list of the given text; the exit status.
  int Make(const std::string& list, const std::string& out = "My.til") const {
    Write("list.txt", list);
    std::string output;
    return RunTool("kanji-set '" + dir_ + "/list.txt' '" + dir_ + "' '" + dir_ + "/" + out + "'", &output);
  }
  std::string Out(const std::string& name = "My.til") const { return dir_ + "/" + name; }

  std::string dir_;
};

// The list comes back as a TileSet of the shipped kanji sets' form: each kanji's strokes in its file's
// order and direction on an 80-pixel face, against its keyword, in the order of the list, silent.
TEST_F(KanjiSetCommand, AListBecomesATileSetOfStrokeFacesAgainstKeywords) {
  ASSERT_EQ(Make("# my first kanji\n一\tone\r\n\n二\t  two  strokes apart \n"), 0);
  TileSet set;
  ASSERT_EQ(LoadTileSetFile(Out(), &set), 0);
  ASSERT_EQ(set.GroupCount(), 2);
  EXPECT_EQ(set.Flags() & TileSet::kFlagSoundOnClick, 0);
  EXPECT_NE(std::strstr(set.AboutText(), "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0"), nullptr);
  EXPECT_EQ(set.LinkPartners(true), 0);
  const char* keywords[] = {"one", "two\nstrokes\napart"};  // each line within the face
  const int strokes[] = {1, 2};
  for (int32_t g = 0; g < 2; ++g) {
    const MatchGroup* group = set.GroupAt(g);
    ASSERT_EQ(group->FaceOfRow(0, 0)->TypeCode(), kTypeCodeStroke);
    ASSERT_EQ(group->FaceOfRow(0, 1)->TypeCode(), kTypeCodeText);
    const auto* face = static_cast<const Stroke_TileTopper*>(group->FaceOfRow(0, 0));
    EXPECT_EQ(face->Width(), 80);
    EXPECT_EQ(face->Height(), 80);
    ASSERT_EQ(face->Strokes().Count(), strokes[g]);
    EXPECT_STREQ(static_cast<const Text_TileTopper*>(group->FaceOfRow(0, 1))->Text(), keywords[g]);
    EXPECT_TRUE(group->FaceOfRow(0, 0)->HasPartner(group->FaceOfRow(0, 1)));
    EXPECT_FALSE(group->FaceOfRow(0, 0)->HasPartner(set.GroupAt(1 - g)->FaceOfRow(0, 1)));
  }
  // Each stroke runs the way its path does: 一 from left to right at 80 / 109 of its box; 二's
  // upper stroke first.
  const auto* one = static_cast<const Stroke_TileTopper*>(set.GroupAt(0)->FaceOfRow(0, 0));
  EXPECT_EQ(one->Strokes().At(0)->startX, 8);
  EXPECT_EQ(one->Strokes().At(0)->endX, 72);
  const auto* two = static_cast<const Stroke_TileTopper*>(set.GroupAt(1)->FaceOfRow(0, 0));
  EXPECT_LT(two->Strokes().At(0)->startY, two->Strokes().At(1)->startY);
}

// Line ends of every kind, a byte-order mark, runs of spaces and a hyphen all read as the plain
// list does; each face knows its kanji, and the keyword's tile accepts the further meanings typed.
TEST_F(KanjiSetCommand, ListsOfEveryLineEndReadAlikeAndCarryTheKanjiAndItsMeanings) {
  const char* lists[] = {
      "一\tone\t1; first;one ; unit\n二\ttwo-fold\n",
      "\xEF\xBB\xBF一\tone\t1; first;one ; unit\r\n二\ttwo-fold\r\n",
      "一\t  one \t 1;  first; one;unit\r二 \ttwo-fold\r",
      "一\tone\t1; first; unit\r\n\r\n二\t two-fold\n",
  };
  for (const char* list : lists) {
    ASSERT_EQ(Make(list), 0) << list;
    TileSet set;
    ASSERT_EQ(LoadTileSetFile(Out(), &set), 0) << list;
    ASSERT_EQ(set.GroupCount(), 2) << list;
    EXPECT_EQ(static_cast<const Stroke_TileTopper*>(set.FaceAt(0))->SymbolText(), "一") << list;
    EXPECT_EQ(static_cast<const Stroke_TileTopper*>(set.FaceAt(2))->SymbolText(), "二") << list;
    const auto* one = static_cast<const Text_TileTopper*>(set.FaceAt(1));
    EXPECT_STREQ(one->Text(), "one") << list;
    EXPECT_EQ(one->AcceptedAnswers(), (std::vector<std::string>{"1", "first", "unit"})) << list;
    const auto* two = static_cast<const Text_TileTopper*>(set.FaceAt(3));
    EXPECT_STREQ(two->Text(), "two-fold") << list;
    EXPECT_TRUE(two->AcceptedAnswers().empty()) << list;
  }
}

// A list that cannot make a good TileSet is refused by the line at fault, and nothing is written.
TEST_F(KanjiSetCommand, AFaultyListIsRefusedAndWritesNothing) {
  struct Case {
    const char* list;
    int status;
  };
  const Case cases[] = {
      {"一 one\n", 2},                   // no tab
      {"一二\tone two\n", 2},            // not one character
      {"一\t \n", 2},                    // no keyword
      {"一\tone\n二\tone\n", 2},         // one keyword for two kanji would match either
      {"一\tone\n一\tfirst\n", 2},       // a kanji twice
      {"\n# nothing\n", 2},              // no kanji at all
      {"一\tone\n三\tthree\n", 1},       // no file for 三
      {"\xff\tone\n", 2},                // not UTF-8
      {"一\tice-cream\n二\tice- cream\n", 2},  // one tile text once wrapped
      {"一\tDay\n二\tday\n", 2},         // told apart by case alone
      {"一\tone\r二\tone\r", 2},          // CR line ends: two lines, one keyword
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.list, "Bad.til"), c.status) << c.list;
    EXPECT_NE(access(Out("Bad.til").c_str(), F_OK), 0) << c.list;
  }
  // A control character or a mark that reorders text is named by the line and its code point; the
  // text itself never reaches the terminal.
  for (const char* hidden : {"\x1B[2J", "\xE2\x80\xAE", "\xE2\x81\xA6", "\x7F", "\xC2\x9B"}) {
    Write("list.txt", std::string("一\tone\n二\ttw") + hidden + "o\n");
    const ToolRun run = RunToolForErrors("kanji-set '" + dir_ + "/list.txt' '" + dir_ + "' '" + Out("Bad.til") + "'");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("list.txt:2: the line holds a "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(hidden), std::string::npos) << run.err;
    EXPECT_NE(access(Out("Bad.til").c_str(), F_OK), 0);
  }
  Write("04e09.svg", "<svg><path d=\"M1,1l5,5\"/>");  // cut off
  EXPECT_EQ(Make("三\tthree\n", "Bad.til"), 2);
  EXPECT_NE(access(Out("Bad.til").c_str(), F_OK), 0);
}
}  // namespace
