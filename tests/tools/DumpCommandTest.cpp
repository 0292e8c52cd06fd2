/*
 * Runs the built tessora-tool dump command as a separate process and checks its exit code, JSON
 * and error text. Each test builds record bytes in memory, or passes none, and Dump carries them
 * through a temporary directory to the tool and brings the results back. The tests cover a
 * complete read, a read that stops partway and a file that is not there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "faces/RecordBytes.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"

namespace {
using nlohmann::json;

struct DumpResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};


// Runs tessora-tool dump on the bytes (or on a path that does not exist when bytes is null).
DumpResult Dump(const RecordBytes* bytes) {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char dir[] = "/tmp/tessora-dump-XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  std::string file = std::string(dir) + "/set.til";
  if (bytes != nullptr) {
    // The stream closes at the end of this block, which flushes the bytes before the tool opens
    // the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->Bytes().data()),
              static_cast<std::streamsize>(bytes->Size()));
  }
  std::string outPath = std::string(dir) + "/out", errPath = std::string(dir) + "/err";
  std::string command =
      "'" + BuildDir() + "/bin/tessora-tool' dump '" + file + "' >'" + outPath + "' 2>'" + errPath + "'";
  DumpResult result;
  int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  // rmdir removes only an empty directory, so the files go first; a remove of a set.til that was
  // never written just fails.
  std::remove(file.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  rmdir(dir);
  return result;
}

TEST(DumpCommand, PrintsEveryKindOfFaceInFileOrder) {
  RecordBytes bytes = RecordBytes().I16(-1).I16(0).I32(2).I32(0).I32(0).I32(5).Raw("About").I16(2);
  bytes.I16(2)
      .I16(1)
      .TextFace("caf\xE9 (x)", 0x0000FF, 0x00FF00, 0)
      .I16(1)
      .StrokeFace(3, 2, 3, {{4, 0}, {0, -5}});
  // The first row has no faces and must still print as an empty array.
  bytes.I16(2).I16(0).I16(1).DibFace(3, 2, {0xA0, 0, 0, 0, 0x40, 0, 0, 0});
  DumpResult result = Dump(&bytes);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  // The stroke's end follows from its steps: from (2, 3), the steps (4, 0) and (0, -5) lead to (6,
  // -2).
  json expected = R"js({
    "status": 0, "flags": 2, "about": "About",
    "groups": [
      [[{"kind": "text", "textColor": 255, "backColor": 65280, "transparent": 0, "text": "café (x)"}],
       [{"kind": "stroke", "styleKey": 3, "height": 20, "width": 20,
         "strokes": [{"start": [2, 3], "end": [6, -2], "color": 255, "steps": [[4, 0], [0, -5]]}]}]],
      [[],
       [{"kind": "bitmap", "width": 3, "height": 2, "colors": [[255, 255, 255, 0], [0, 0, 0, 0]],
         "rows": [".#.", "#.#"]}]]
    ]})js"_json;
  EXPECT_EQ(json::parse(result.out), expected);
  // Comparing parsed objects ignores key order, so the order is checked on the raw text.
  EXPECT_LT(result.out.find("\"status\""), result.out.find("\"groups\"")) << "keys keep the documented order";
}

TEST(DumpCommand, ReportsAFailedReadWithTheGroupsReadBeforeIt) {
  RecordBytes bytes = RecordBytes().I16(3).I16(2).I16(1).TextFace("a").I16(1).TextFace("A");
  // The second of three announced groups stops at the face code zz, so just the first group is
  // printed.
  bytes.I16(2).I16(1).Code("zz");
  DumpResult result = Dump(&bytes);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "TileTopper::WithTypeCodeReadFrom...() error 2\n");
  json dumped = json::parse(result.out);
  EXPECT_EQ(dumped["status"], 2);
  ASSERT_EQ(dumped["groups"].size(), 1u);
  EXPECT_EQ(dumped["groups"][0][1][0]["text"], "A");
}

TEST(DumpCommand, MissingFileFailsWithoutJson) {
  DumpResult result = Dump(nullptr);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cannot open"), std::string::npos);
}
}  // namespace
