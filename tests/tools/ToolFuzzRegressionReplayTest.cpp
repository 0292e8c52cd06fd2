// Replays the inputs kept from fuzzing the tool's readers (fuzz/regressions/svg_fuzzer/ and
// fuzz/regressions/source_fuzzer/), and the source seeds at the edges of the stored ranges, the way
// the fuzz targets use them. The faults they found are
// undefined behaviour, so they show as reports of the sanitizer build; every build checks that a
// refusal says why and that an accepted source becomes a TileSet that reads back unchanged, through the
// tool's whole build path.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ImportKanjiVg.h"
#include "SourceBuild.h"
#include "SvgPath.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"

namespace {


std::string TextOf(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(plat::ReadWholeFile(path, &bytes)) << path;
  return std::string(bytes.begin(), bytes.end());
}

// A face the reader refuses shows a box; nobody is there to press its button.
class SilentBoxes {
 public:
  SilentBoxes() {
    plat::SetMessageBoxResponder([](const plat::MessageBoxInfo&) { return plat::kIdOk; });
  }
  ~SilentBoxes() { plat::SetMessageBoxResponder(nullptr); }
};

}  // namespace

TEST(ToolFuzzRegressionReplay, KeptSvgInputsAreParsedOrRefusedWithAReason) {
  for (const std::string& file : FilesIn(SourceDir() + "/fuzz/regressions/svg_fuzzer")) {
    const std::string text = TextOf(file);
    std::vector<svgpath::Polyline> lines;
    std::string error;
    svgpath::PointBudget budget;
    if (svgpath::Flatten(text, 0.25, &lines, &error, &budget)) {
      svgpath::IntegerPath path;
      for (const svgpath::Polyline& line : lines)
        if (!svgpath::ToIntegerPath(line, 64.0 / 109.0, &budget, &path)) break;
    } else {
      EXPECT_FALSE(error.empty()) << file;
    }

    std::vector<std::string> paths;
    double boxSize = 0;
    error.clear();
    if (!kanjivg::ReadStrokePaths(text, &paths, &boxSize, &error)) {
      EXPECT_FALSE(error.empty()) << file;
      continue;
    }
    std::unique_ptr<Stroke_TileTopper> face(
        kanjivg::FaceFromPaths(paths, boxSize, kanjivg::Options(), &error));
    if (face == nullptr) {
      EXPECT_FALSE(error.empty()) << file;
    }
  }
}

TEST(ToolFuzzRegressionReplay, KeptSourceInputsAreRefusedWithAReasonOrReadBackUnchangedAndSeedsAreAccepted) {
  SilentBoxes boxes;
  // Kept fuzz inputs may be refused; the seeds are sound sources and must be accepted.
  std::vector<std::pair<std::string, bool>> files;
  for (const std::string& file : FilesIn(SourceDir() + "/fuzz/regressions/source_fuzzer"))
    files.push_back({file, false});
  for (const std::string& file : FilesIn(SourceDir() + "/fuzz/seeds/source_fuzzer"))
    files.push_back({file, true});
  for (const auto& [file, mustAccept] : files) {
    std::vector<uint8_t> first;
    std::string error;
    if (!source::BuildTileSetBytes(TextOf(file), &first, &error)) {
      EXPECT_FALSE(mustAccept) << file << ": " << error;
      EXPECT_FALSE(error.empty()) << file;
      continue;
    }
    TileSet reread;
    plat::MemorySource source(first);
    ASSERT_EQ(reread.ReadFrom(source), 0) << file;
    plat::MemorySink second;
    ASSERT_EQ(reread.WriteTo(second), 0) << file;
    EXPECT_EQ(second.Bytes(), first) << file;
  }
}
