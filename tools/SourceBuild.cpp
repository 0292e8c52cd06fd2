#include "SourceBuild.h"

#include <nlohmann/json.hpp>

#include "FaceJson.h"
#include "SourceJson.h"
#include "platform/ByteIO.h"
#include "tileset/TileSet.h"

namespace source {
namespace {
using json = nlohmann::ordered_json;

// The reader's own words for where the text went wrong, without the library's error number.
std::string JsonError(const std::string& text) {
  try {
    json ignored = json::parse(text);
    (void)ignored;
  } catch (const json::exception& e) {
    std::string what = e.what();
    if (!what.empty() && what[0] == '[') {
      const size_t end = what.find("] ");
      if (end != std::string::npos) what = what.substr(end + 2);
    }
    return "not valid JSON: " + what;
  }
  return "not valid JSON";
}

// Reads what was written back with the game's own reader and checks that it shows the same TileSet,
// so that a face the writer cannot store faithfully never reaches a player.
bool ReadsBackTheSame(const TileSet& built, const std::vector<uint8_t>& bytes, std::string* why) {
  plat::MemorySource in(bytes);
  TileSet back;
  int status = back.ReadFrom(in);
  if (status != 0) {
    *why = "the written TileSet reads back with status " + std::to_string(status);
    return false;
  }
  if (json(TileSetToJson(back, 0)) != json(TileSetToJson(built, 0))) {
    *why = "the written TileSet reads back different from the source";
    return false;
  }
  return true;
}
}  // namespace

bool BuildTileSetBytes(const std::string& text, std::vector<uint8_t>* bytes, std::string* why) {
  // Parsed without exceptions; only a text that fails is parsed again to learn why.
  json src = json::parse(text, nullptr, false);
  if (src.is_discarded()) {
    *why = JsonError(text);
    return false;
  }
  TileSet tileSet;
  if (!TileSetFromJson(src, &tileSet, why)) return false;
  plat::MemorySink sink;
  if (tileSet.WriteTo(sink) != 0) {
    *why = "the TileSet cannot be written in the file format";
    return false;
  }
  if (!ReadsBackTheSame(tileSet, sink.Bytes(), why)) return false;
  *bytes = sink.Bytes();
  return true;
}

}  // namespace source
