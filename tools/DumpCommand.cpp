// tessora-tool dump FILE: reads a TileSet with the game's own reader and prints it as one JSON object.

#include <cstdio>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "ToolCommands.h"
#include "platform/Dialog.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
int RunDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tessora-tool dump FILE\n");
    return 2;
  }
  // The reader's messages would be boxes in the game; here each becomes one line on standard error.
  plat::SetMessageBoxResponder([](const plat::MessageBoxInfo& box) {
    std::string line = box.text;
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
    return plat::kIdOk;
  });
  TileSet tileSet;
  int status = LoadTileSetFile(args[0], &tileSet);
  plat::SetMessageBoxResponder(nullptr);
  if (status == kLoadCannotOpen) {
    std::fprintf(stderr, "tessora-tool dump: cannot open %s\n", args[0].c_str());
    return 1;
  }
  std::string text = TileSetToJson(tileSet, status).dump(2);
  std::fprintf(stdout, "%s\n", text.c_str());
  return status == 0 ? 0 : 1;
}

ToolCommand dumpCommand("dump", "FILE", "print a TileSet as JSON", &RunDump);
}  // namespace
