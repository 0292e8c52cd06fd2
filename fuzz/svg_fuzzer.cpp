// Feeds arbitrary text to the path data parser and, as an SVG file, to the KanjiVG importer, then uses
// the face as the game does: drawn whole and stroke by stroke, and written. A face holds at most the
// bound of points, so that drawing it stays quick; the animation's waits are counted, not slept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ImportKanjiVg.h"
#include "SvgPath.h"
#include "base/Utilities.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "platform/System.h"

namespace {
uint64_t waitedMs = 0;
// One surface for every drawing of the run, made before the first input with the window system running
// off screen, so that nothing it keeps counts against an input.
plat::DrawContext* canvas = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    SetDelayHook([](uint32_t ms) { waitedMs += ms; });
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "svg_fuzzer";
    static char* argv[] = {name, nullptr};
    plat::InitPlatform(argc, argv);
    canvas = plat::CreateMemoryContext(64, 64).release();
    return true;
  }();
  (void)installed;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The whole input as one "d" attribute, within one face's budget.
  std::vector<svgpath::Polyline> lines;
  std::string error;
  svgpath::PointBudget budget;
  if (svgpath::Flatten(text, 0.25, &lines, &error, &budget)) {
    svgpath::IntegerPath path;
    for (const svgpath::Polyline& line : lines)
      if (!svgpath::ToIntegerPath(line, 64.0 / 109.0, &budget, &path)) break;
  } else if (error.empty()) {
    std::abort();
  }

  // The whole input as a character's file.
  std::vector<std::string> paths;
  double boxSize = 0;
  error.clear();
  if (!kanjivg::ReadStrokePaths(text, &paths, &boxSize, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceFromPaths(paths, boxSize, kanjivg::Options(), &error));
  if (face == nullptr) {
    if (error.empty()) std::abort();
    return 0;
  }
  size_t steps = 0;
  for (int32_t i = 0; i < face->Strokes().Count(); ++i) steps += face->Strokes().At(i)->StepCount();
  if (steps > svgpath::kMostFacePoints) std::abort();
  face->Draw(canvas, plat::Rect{0, 0, 64, 64});
  waitedMs = 0;
  face->DrawAnimated(canvas, plat::Rect{0, 0, 64, 64});
  if (waitedMs > Stroke_TileTopper::kLongestAnimation) std::abort();
  plat::MemorySink sink;
  if (face->WriteTo(sink) != 0) std::abort();  // a face within the bound is always writable
  return 0;
}
