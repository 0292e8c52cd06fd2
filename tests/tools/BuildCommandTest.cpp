/*
 * Checks how JSON tile set sources become tile set files, both by calling the converter in memory
 * and by running the built tool. Shipped sources go from JSON to a TileSet, to bytes, to a second
 * TileSet and back to JSON, and must end with the content they began with. Handmade faulty sources
 * must be refused with an error that starts with the place of the fault. WithFace frames the
 * faulty faces for the in-memory cases and the tool runs alike, so the place those tests expect,
 * "group 2, side 2, face 1", depends on its layout.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "SourceJson.h"
#include "platform/ByteIO.h"
#include "support/RunTool.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"

namespace {
using json = nlohmann::ordered_json;



// Gives the files in the order readdir finds them, which is enough because each is checked on its
// own. A folder that cannot be opened gives an empty list, which the caller's minimum count turns
// into a failure.
std::vector<std::string> ContentSources() {
  std::vector<std::string> files;
  const std::string dir = SourceDir() + "/content";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // The length is tested first because size() - 5 would wrap round for a shorter name and make
      // substr throw.
      if (name.size() > 5 && name.substr(name.size() - 5) == ".json") files.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  return files;
}

// Key order does not matter in a source.
nlohmann::json Unordered(const json& value) { return nlohmann::json::parse(value.dump()); }

// The source built in memory, written in the file format and read back with the game's reader.
json RoundTrip(const json& src, std::string* error) {
  TileSet built;
  // The caller must look at `error` before using the result, since a refused source comes back as
  // a JSON null.
  if (!source::TileSetFromJson(src, &built, error)) return nullptr;
  plat::MemorySink sink;
  // EXPECT and not ASSERT here: the ASSERT macros return without a value, which a function
  // returning json cannot do.
  EXPECT_EQ(built.WriteTo(sink), 0);
  plat::MemorySource in(sink.Bytes());
  TileSet back;
  EXPECT_EQ(back.ReadFrom(in), 0);
  // The reader must use up exactly what the writer produced; bytes left over would mean the two
  // disagree about the format.
  EXPECT_EQ(in.Remaining(), 0u);
  return TileSetToJson(back, 0);
}

TEST(BuildCommand, EveryShippedSourceReadsBackAsItsOwnContent) {
  std::vector<std::string> files = ContentSources();
  // Without a minimum count, a wrong source folder would let the loop below pass without checking
  // anything.
  ASSERT_GE(files.size(), 5u) << "content sources not found under " << SourceDir();
  for (const std::string& file : files) {
    // With exceptions turned off, a syntax error gives a discarded value, so the failure can name
    // the file.
    json src = json::parse(ReadAll(file), nullptr, false);
    ASSERT_FALSE(src.is_discarded()) << file;
    std::string error;
    json back = RoundTrip(src, &error);
    ASSERT_TRUE(error.empty()) << file << ": " << error;
    EXPECT_EQ(back["about"], src["about"]) << file;
    const bool rowPairs = src.contains("rowPairs") && src["rowPairs"].get<bool>();
    // Sound on click counts 2 and row pairs 4, so a source with both must read back as 6.
    // "rowPairs" may be left out of a source and then counts as false.
    EXPECT_EQ(back["flags"], (src["soundOnClick"].get<bool>() ? 2 : 0) | (rowPairs ? 4 : 0)) << file;
    // ordered_json compares objects with their key order, so both sides are converted first. The
    // order of groups, sides and faces still counts.
    EXPECT_TRUE(Unordered(back["groups"]) == Unordered(src["groups"])) << file;
  }
}

// `json` is a single face in one test and a whole source in the other. `message` need only be the
// beginning of the error. The struct owns none of its texts, so they must outlive the table.
struct BadSource {
  const char* what;
  const char* json;
  const char* message;
};

// A small source whose second group's side-2 face is given by the case.
std::string WithFace(const char* face) {
  // The face goes in as raw JSON text. The closing brackets end, in turn, side 2, the second
  // group, the list of groups and the source.
  return std::string(R"({"about": "", "soundOnClick": false, "groups": [)") +
         R"([[{"kind": "text", "textColor": 0, "backColor": 16777215, "transparent": 1, "text": "a"}],)" +
         R"( [{"kind": "text", "textColor": 0, "backColor": 16777215, "transparent": 1, "text": "b"}]],)" +
         R"([[{"kind": "text", "textColor": 0, "backColor": 16777215, "transparent": 1, "text": "c"}], [)" +
         face + "]]]}";
}

TEST(BuildCommand, BadSourcesNameTheGroupSideAndFace) {
  const std::string longText(125, 'x');
  // Kept in a variable of its own because the table below holds only a pointer into it.
  const std::string tooLong =
      R"({"kind": "text", "textColor": 0, "backColor": 0, "transparent": 1, "text": ")" + longText + "\"}";
  // The stroke cases separate the range of one step from the position it reaches. From [4, 4], the
  // steps [2, 0] and [255, 0] lead to [6, 4] and then [261, 4]: 255 is an allowed step, but the
  // position is off a 64-pixel face. From [1, 1], the step [0, -3] reaches y = -2 and [0, 5]
  // returns to 3, so checking the end point alone would miss it. A start at x = 30 is already
  // outside a face 30 wide, whose columns are 0 to 29.
  const BadSource cases[] = {
      {"text too long", tooLong.c_str(), "group 2, side 2, face 1: \"text\" is 125 bytes long"},
      {"misspelt key", R"({"kind": "text", "textColour": 0, "backColor": 0, "transparent": 1, "text": "a"})",
       "group 2, side 2, face 1: unknown key \"textColour\""},
      {"missing colour", R"({"kind": "text", "backColor": 0, "transparent": 1, "text": "a"})",
       "group 2, side 2, face 1: missing \"textColor\""},
      {"unknown kind", R"({"kind": "picture"})", "group 2, side 2, face 1: unknown kind \"picture\""},
      {"step the reader would change",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 20, "strokes": [{"start": [1, 1], "color": 0, "steps": [[300, 0]]}]})",
       "group 2, side 2, face 1: stroke 1: \"step 1 x\" is 300, outside -256 to 255"},
      {"end that does not follow",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 20, "strokes": [{"start": [1, 1], "end": [5, 1], "color": 0, "steps": [[3, 0]]}]})",
       "group 2, side 2, face 1: stroke 1: \"end\" [5, 1] is not the start plus the steps, [4, 1]"},
      {"step that leaves the face",
       R"({"kind": "stroke", "styleKey": 1, "height": 64, "width": 64, "strokes": [{"start": [0, 0], "color": 0, "steps": [[63, 63]]}, {"start": [4, 4], "color": 0, "steps": [[2, 0], [255, 0]]}]})",
       "group 2, side 2, face 1: stroke 2: step 2 leaves the 64 by 64 face, at [261, 4]"},
      {"step that leaves the face and comes back",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 30, "strokes": [{"start": [1, 1], "color": 0, "steps": [[0, -3], [0, 5]]}]})",
       "group 2, side 2, face 1: stroke 1: step 1 leaves the 30 by 20 face, at [1, -2]"},
      {"start off the face",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 30, "strokes": [{"start": [30, 5], "color": 0, "steps": []}]})",
       "group 2, side 2, face 1: stroke 1: the start [30, 5] lies outside the 30 by 20 face"},
      {"bitmap row of the wrong width",
       R"({"kind": "bitmap", "width": 3, "height": 2, "colors": [[255, 255, 255, 0], [0, 0, 0, 0]], "rows": ["#.#", "##"]})",
       "group 2, side 2, face 1: row 2 must be a text of 3 '#' and '.'"},
      {"bitmap with a third colour",
       R"({"kind": "bitmap", "width": 2, "height": 1, "colors": [[255, 255, 255, 0], [0, 0, 0, 0]], "rows": ["#x"]})",
       "group 2, side 2, face 1: row 1 holds 'x'"},
      {"symbol with an escape character",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 20, "symbol": "a\u001b[2J", "strokes": []})",
       "group 2, side 2, face 1: \"symbol\" holds a control character or a mark that reorders text"},
      {"symbol with a right-to-left override",
       R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 20, "symbol": "\u202eab", "strokes": []})",
       "group 2, side 2, face 1: \"symbol\" holds a control character"},
      {"empty symbol", R"({"kind": "stroke", "styleKey": 1, "height": 20, "width": 20, "symbol": "", "strokes": []})",
       "group 2, side 2, face 1: \"symbol\" is empty"},
      {"no answers", R"({"kind": "text", "textColor": 0, "backColor": 0, "transparent": 1, "text": "a", "answers": []})",
       "group 2, side 2, face 1: \"answers\" must be a list of 1 to 64 texts"},
      {"answer on two lines",
       R"({"kind": "text", "textColor": 0, "backColor": 0, "transparent": 1, "text": "a", "answers": ["b", "c\nd"]})",
       "group 2, side 2, face 1: \"answers 2\" holds a control character"},
      {"colour out of range",
       R"({"kind": "text", "textColor": -1, "backColor": 0, "transparent": 1, "text": "a"})",
       "group 2, side 2, face 1: \"textColor\" is -1"},
  };
  for (const BadSource& c : cases) {
    json src = json::parse(WithFace(c.json), nullptr, false);
    // Makes sure the refusal below comes from the content of the face and not from a slip in the
    // JSON syntax.
    ASSERT_FALSE(src.is_discarded()) << c.what;
    TileSet tileSet;
    std::string error;
    EXPECT_FALSE(source::TileSetFromJson(src, &tileSet, &error)) << c.what;
    // rfind from position 0 can match only at the very beginning, so this tests that the error
    // starts with the message.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
  }
}

TEST(BuildCommand, BadGroupsAndHeadersAreRefused) {
  // The place goes only as deep as the fault: group and side, group alone, or neither for a header
  // key. The first case also has an unknown kind on side 2, so it shows that side 1 is reported
  // first.
  const BadSource cases[] = {
      {"empty side", R"({"about": "", "soundOnClick": true, "groups": [[[], [{"kind": "picture"}]]]})",
       "group 1, side 1: a side needs at least one face"},
      {"three sides", R"({"about": "", "soundOnClick": true, "groups": [[[], [], []]]})",
       "group 1: a group must be a list of two sides"},
      {"flag not a truth value", R"({"about": "", "soundOnClick": 2, "groups": []})",
       "\"soundOnClick\" must be"},
      {"no groups", R"({"about": "", "soundOnClick": true})", "missing \"groups\""},
  };
  for (const BadSource& c : cases) {
    TileSet tileSet;
    std::string error;
    EXPECT_FALSE(source::TileSetFromJson(json::parse(c.json), &tileSet, &error)) << c.what;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
  }
}

TEST(BuildCommand, TheToolWritesAFileOnlyForAGoodSource) {
  // A writable array, because mkdtemp puts the real name in place of the X's.
  char dir[] = "/tmp/tessora-build-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string good = std::string(dir) + "/good.json", bad = std::string(dir) + "/bad.json";
  const std::string broken = std::string(dir) + "/broken.json";
  // Each temporary stream closes at the end of its statement, so the sources are complete on disk
  // before the tool runs.
  std::ofstream(good) << WithFace(
      R"({"kind": "bitmap", "width": 2, "height": 1, "colors": [[255, 255, 255, 0], [0, 0, 128, 0]], "rows": ["#."]})");
  std::ofstream(bad) << WithFace(R"({"kind": "text"})");
  std::ofstream(broken) << R"({"about": "", "soundOnClick": )";

  ToolRun ok = RunToolForErrors("build '" + good + "' '" + dir + "/good.til'");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  TileSet tileSet;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(std::string(dir) + "/good.til", &bytes));
  plat::MemorySource in(bytes);
  EXPECT_EQ(tileSet.ReadFrom(in), 0);
  EXPECT_EQ(tileSet.GroupCount(), 2);
  EXPECT_EQ(Unordered(TileSetToJson(tileSet, 0)["groups"]), Unordered(json::parse(ReadAll(good))["groups"]));

  ToolRun failed = RunToolForErrors("build '" + bad + "' '" + dir + "/bad.til'");
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_NE(failed.err.find(bad + ": group 2, side 2, face 1: missing"), std::string::npos) << failed.err;
  // A refused source must leave no output file behind, not even a partial one.
  EXPECT_NE(access((std::string(dir) + "/bad.til").c_str(), F_OK), 0);

  // One long step across a 64-pixel face, which would draw over the neighbouring tiles.
  const std::string wide = std::string(dir) + "/wide.json";
  // The step takes x from 0 to 255, within the range of a single step but past column 63.
  std::ofstream(wide) << WithFace(
      R"({"kind": "stroke", "styleKey": 1, "height": 64, "width": 64, "strokes": [{"start": [0, 10], "color": 0, "steps": [[255, 0]]}]})");
  ToolRun refused = RunToolForErrors("build '" + wide + "' '" + dir + "/wide.til'");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find(wide + ": group 2, side 2, face 1: stroke 1: step 1 leaves the 64 by 64 face"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(access((std::string(dir) + "/wide.til").c_str(), F_OK), 0);

  // Text that does not parse has no group or face to name, so the error speaks of the JSON itself,
  // with the same exit status as a refused source.
  ToolRun unparsed = RunToolForErrors("build '" + broken + "' '" + dir + "/broken.til'");
  EXPECT_EQ(unparsed.exitCode, 2);
  EXPECT_NE(unparsed.err.find("not valid JSON"), std::string::npos) << unparsed.err;
  EXPECT_NE(access((std::string(dir) + "/broken.til").c_str(), F_OK), 0);

  RemoveTree(std::string(dir));
}
}  // namespace
