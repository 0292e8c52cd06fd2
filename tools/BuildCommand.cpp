// tessora-tool build SOURCE.json OUT.til: writes the binary TileSet of a readable source.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SourceBuild.h"
#include "ToolCommands.h"
#include "platform/ByteIO.h"

namespace {
// The exit statuses: a source that is not valid JSON or not a storable TileSet is the user's input to
// mend (2, as a usage error); a file that cannot be read or written is 1.
constexpr int kCannotReadOrWrite = 1;
constexpr int kBadSource = 2;

int Fail(const std::string& file, const std::string& why, int status) {
  std::fprintf(stderr, "tessora-tool build: %s: %s\n", file.c_str(), why.c_str());
  return status;
}

int RunBuild(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: tessora-tool build SOURCE.json OUT.til\n");
    return 2;
  }
  const std::string& sourcePath = args[0];
  const std::string& outPath = args[1];
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) return Fail(sourcePath, "cannot open", kCannotReadOrWrite);
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail(sourcePath, "cannot read", kCannotReadOrWrite);
  std::vector<uint8_t> bytes;
  std::string why;
  if (!source::BuildTileSetBytes(text.str(), &bytes, &why)) return Fail(sourcePath, why, kBadSource);

  plat::AtomicFileWriter out(outPath);
  if (!out.IsOpen()) return Fail(outPath, "cannot create", kCannotReadOrWrite);
  out.Write(bytes.data(), bytes.size());
  if (!out.Commit()) return Fail(outPath, "cannot write", kCannotReadOrWrite);
  // An output that came out the same is not rewritten, but build systems still see it as made now.
  std::error_code ignored;
  if (out.Unchanged())
    std::filesystem::last_write_time(outPath, std::filesystem::file_time_type::clock::now(), ignored);
  return 0;
}

ToolCommand buildCommand("build", "SOURCE.json OUT.til",
                         "write the TileSet of a JSON source (docs/tileset-source.md)", &RunBuild);
}  // namespace
