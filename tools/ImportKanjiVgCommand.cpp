// tessora-tool import-kanjivg [--size N] [--style-key K] [--color C] [--combine] DIR CHARS...: prints
// the stroke faces of the characters, read from their KanjiVG files in DIR, as a JSON list in the
// source format; with --combine each argument is one face of its characters side by side.

#include <cstdio>
#include <memory>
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
               "usage: tessora-tool import-kanjivg [--size N] [--style-key K] [--color C] [--combine] DIR "
               "CHARS...\n");
  return 2;
}

// The stroke paths of one character from its file in dir: 0, or after a message on standard error the
// exit status, 1 when the file cannot be read and 2 when it is not a character's SVG file.
int ReadCharacter(const std::string& dir, uint32_t c, kanjivg::CharacterPaths* character) {
  std::string why;
  const int status = kanjivg::ReadCharacterFile(dir, c, character, &why);
  if (status != 0) std::fprintf(stderr, "tessora-tool import-kanjivg: %s\n", why.c_str());
  return status;
}

int RunImport(const std::vector<std::string>& args) {
  kanjivg::Options options;
  bool combine = false;
  size_t i = 0;
  while (i + 1 < args.size() && args[i].rfind("--", 0) == 0) {
    if (args[i] == "--combine") {
      combine = true;
      ++i;
      continue;
    }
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
    i += 2;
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
    // Each character is a face of its own, or with --combine the argument's characters make one face.
    std::vector<std::vector<kanjivg::CharacterPaths>> faceCharacters;
    for (uint32_t c : chars) {
      if (!combine || faceCharacters.empty()) faceCharacters.emplace_back();
      faceCharacters.back().emplace_back();
      const int status = ReadCharacter(dir, c, &faceCharacters.back().back());
      if (status != 0) return status;
    }
    for (const std::vector<kanjivg::CharacterPaths>& characters : faceCharacters) {
      std::string why;
      std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceFromCharacters(characters, options, &why));
      if (face == nullptr) {
        // Path data that cannot be a stroke is the input to mend, as a usage error is.
        std::fprintf(stderr, "tessora-tool import-kanjivg: '%s': %s\n", args[a].c_str(), why.c_str());
        return 2;
      }
      faces.push_back(FaceToJson(*face));
    }
  }
  std::fputs(source::Format(faces).c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

ToolCommand importCommand("import-kanjivg", "[--size N] [--style-key K] [--color C] [--combine] DIR CHARS...",
                          "print the stroke faces of characters from their KanjiVG SVG files as source JSON",
                          &RunImport);
}  // namespace
