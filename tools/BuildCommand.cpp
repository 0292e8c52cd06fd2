// tessora-tool build SOURCE.json OUT.til: writes the binary TileSet of a readable source.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "platform/ByteIO.h"
#include "tileset/TileSet.h"

namespace {
using json = nlohmann::ordered_json;

int Fail(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "tessora-tool build: %s: %s\n", file.c_str(), why.c_str());
  return 1;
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

int RunBuild(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: tessora-tool build SOURCE.json OUT.til\n");
    return 2;
  }
  const std::string& sourcePath = args[0];
  const std::string& outPath = args[1];
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) return Fail(sourcePath, "cannot open");
  std::stringstream text;
  text << in.rdbuf();
  json src = json::parse(text.str(), nullptr, false);
  if (src.is_discarded()) {
    // Parse again with exceptions only to learn where the text went wrong.
    try {
      json ignored = json::parse(text.str());
      (void)ignored;
    } catch (const json::parse_error& e) {
      return Fail(sourcePath, std::string("not valid JSON: ") + e.what());
    }
    return Fail(sourcePath, "not valid JSON");
  }
  TileSet tileSet;
  std::string why;
  if (!source::TileSetFromJson(src, &tileSet, &why)) return Fail(sourcePath, why);

  plat::MemorySink bytes;
  if (tileSet.WriteTo(bytes) != 0)
    return Fail(sourcePath, "the TileSet cannot be written in the file format");
  if (!ReadsBackTheSame(tileSet, bytes.Bytes(), &why)) return Fail(sourcePath, why);

  plat::AtomicFileWriter out(outPath);
  if (!out.IsOpen()) return Fail(outPath, "cannot create");
  out.Write(bytes.Bytes().data(), bytes.Bytes().size());
  if (!out.Commit()) return Fail(outPath, "cannot write");
  // An output that came out the same is not rewritten, but build systems still see it as made now.
  std::error_code ignored;
  if (out.Unchanged())
    std::filesystem::last_write_time(outPath, std::filesystem::file_time_type::clock::now(), ignored);
  return 0;
}

ToolCommand buildCommand("build", "SOURCE.json OUT.til",
                         "write the TileSet of a JSON source (docs/tileset-source.md)", &RunBuild);
}  // namespace
