/*
 * Runs the render-glyphs command and inspects the bitmap faces in its JSON. Render passes the
 * arguments through the shell, collects the output in a temporary file and returns it parsed with
 * the exit code. The tests check the ink and margin of a simple letter, then two refused calls.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

namespace {
struct Rendered {
  int exitCode = -1;
  nlohmann::json faces;
};

Rendered Render(const std::string& args) {
  const std::string outPath = "/tmp/tessora-render-test-" + std::to_string(getpid());
  // The offscreen platform lets Qt run without a display. The arguments go in unquoted, so a
  // caller must quote them for the shell, as in ' ' for a single space.
  int status = std::system(("QT_QPA_PLATFORM=offscreen '" + BuildDir() + "/bin/tessora-tool' render-glyphs " +
                            args + " >'" + outPath + "' 2>/dev/null")
                               .c_str());
  Rendered r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outPath);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, empty or broken output gives a discarded value, so a refused call can
  // still be checked by its exit code.
  r.faces = nlohmann::json::parse(text.str(), nullptr, false);
  std::remove(outPath.c_str());
  return r;
}

TEST(RenderGlyphs, ATextBecomesABitmapCutToItsInkWithAOnePixelMargin) {
  // A capital I is one upright bar: some columns are ink from its top row to its bottom row.
  Rendered r = Render("--size 24 --color 255 I");
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_TRUE(r.faces.is_array());
  ASSERT_EQ(r.faces.size(), 1u);
  const nlohmann::json& face = r.faces[0];
  EXPECT_EQ(face["kind"], "bitmap");
  EXPECT_EQ(face["colors"], nlohmann::json::parse("[[255, 255, 255, 0], [0, 0, 255, 0]]"));  // white, red ink
  const int width = face["width"], height = face["height"];
  ASSERT_GE(height, 12);
  ASSERT_EQ(face["rows"].size(), static_cast<size_t>(height));
  const std::string top = face["rows"][0], bottom = face["rows"][height - 1];
  EXPECT_EQ(top, std::string(static_cast<size_t>(width), '.'));
  EXPECT_EQ(bottom, std::string(static_cast<size_t>(width), '.'));
  int barColumns = 0;
  // The loops skip the margin. A blank row left inside it would break every column, so one solid
  // column shows that the cut meets the ink at top and bottom.
  for (int x = 1; x < width - 1; ++x) {
    bool solid = true;
    for (int y = 1; y < height - 1; ++y) solid = solid && face["rows"][y].get<std::string>()[x] == '#';
    barColumns += solid ? 1 : 0;
  }
  EXPECT_GE(barColumns, 1);
  for (int y = 0; y < height; ++y) {
    const std::string row = face["rows"][y];
    EXPECT_EQ(row.front(), '.');
    EXPECT_EQ(row.back(), '.');
  }
}

TEST(RenderGlyphs, ATextWithoutInkIsRefused) {
  EXPECT_EQ(Render("' '").exitCode, 1);
  EXPECT_EQ(Render("--size 2 I").exitCode, 2);
}
}  // namespace
