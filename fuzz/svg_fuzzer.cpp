// Feeds arbitrary text to the path data parser and, as an SVG file, to the KanjiVG importer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ImportKanjiVg.h"
#include "SvgPath.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/ByteIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The whole input as one "d" attribute.
  std::vector<svgpath::Polyline> lines;
  std::string error;
  if (svgpath::Flatten(text, 0.25, &lines, &error)) {
    for (const svgpath::Polyline& line : lines) svgpath::ToIntegerPath(line, 64.0 / 109.0);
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
  plat::MemorySink sink;
  face->WriteTo(sink);
  return 0;
}
