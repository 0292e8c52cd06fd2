// tessora-tool import-kanjivg [--size N] [--style-key K] [--color C] DIR CHARS...: prints the stroke
// faces of the characters, read from their KanjiVG files in DIR, as a JSON list in the source format.

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "ImportKanjiVg.h"
#include "SideFileJson.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "faces/Stroke_TileTopper.h"

namespace {
int Usage() {
  std::fprintf(stderr,
               "usage: tessora-tool import-kanjivg [--size N] [--style-key K] [--color C] DIR CHARS...\n");
  return 2;
}

int RunImport(const std::vector<std::string>& args) {
  kanjivg::Options options;
  size_t i = 0;
  for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
    int32_t value;
    if (!sidefile::ParseInt32(args[i + 1], &value)) return Usage();
    if (args[i] == "--size" && value >= 4 && value <= 1000) {
      options.size = value;
    } else if (args[i] == "--style-key") {
      options.styleKey = value;
    } else if (args[i] == "--color" && value >= 0) {
      options.color = static_cast<uint32_t>(value);
    } else {
      return Usage();
    }
  }
  if (args.size() < i + 2) return Usage();
  const std::string dir = args[i];
  nlohmann::ordered_json faces = nlohmann::ordered_json::array();
  for (size_t a = i + 1; a < args.size(); ++a) {
    std::vector<uint32_t> chars;
    if (!kanjivg::DecodeUtf8(args[a], &chars)) {
      std::fprintf(stderr, "tessora-tool import-kanjivg: '%s' is not UTF-8 text\n", args[a].c_str());
      return 2;
    }
    for (uint32_t c : chars) {
      // The file name is made from the code point alone, so no argument can reach outside DIR.
      const std::string path = dir + "/" + kanjivg::FileName(c);
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "tessora-tool import-kanjivg: cannot open %s\n", path.c_str());
        return 1;
      }
      std::stringstream text;
      text << in.rdbuf();
      std::vector<std::string> paths;
      double box = 0;
      std::string why;
      std::unique_ptr<Stroke_TileTopper> face;
      if (kanjivg::ReadStrokePaths(text.str(), &paths, &box, &why))
        face.reset(kanjivg::FaceFromPaths(paths, box, options, &why));
      if (face == nullptr) {
        // A file that is not a character's SVG is the input to mend, as a usage error is.
        std::fprintf(stderr, "tessora-tool import-kanjivg: %s: %s\n", path.c_str(), why.c_str());
        return 2;
      }
      faces.push_back(FaceToJson(*face));
    }
  }
  std::fputs(source::Format(faces).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

ToolCommand importCommand("import-kanjivg", "[--size N] [--style-key K] [--color C] DIR CHARS...",
                          "print the stroke faces of characters from their KanjiVG SVG files as source JSON",
                          &RunImport);
}  // namespace
