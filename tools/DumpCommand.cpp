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
using Json = nlohmann::ordered_json;

// JSON on one line with ": " and ", " between items, as people write it.
void WriteLine(const Json& value, std::string* out) {
  if (value.is_object()) {
    *out += '{';
    bool first = true;
    for (const auto& item : value.items()) {
      if (!first) *out += ", ";
      first = false;
      *out += Json(item.key()).dump();
      *out += ": ";
      WriteLine(item.value(), out);
    }
    *out += '}';
  } else if (value.is_array()) {
    *out += '[';
    for (size_t i = 0; i < value.size(); ++i) {
      if (i > 0) *out += ", ";
      WriteLine(value[i], out);
    }
    *out += ']';
  } else {
    *out += value.dump();
  }
}

// The TileSet's object with each group on a line of its own.
std::string DumpText(const Json& tileSet) {
  std::string text = "{";
  for (const auto& item : tileSet.items()) {
    if (text.size() > 1) text += ", ";
    text += Json(item.key()).dump() + ": ";
    if (item.key() != "groups" || item.value().empty()) {
      WriteLine(item.value(), &text);
      continue;
    }
    text += "[\n";
    for (size_t g = 0; g < item.value().size(); ++g) {
      text += "  ";
      WriteLine(item.value()[g], &text);
      text += g + 1 < item.value().size() ? ",\n" : "\n";
    }
    text += "]";
  }
  return text + "}";
}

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
  std::string text = DumpText(TileSetToJson(tileSet, status));
  std::fprintf(stdout, "%s\n", text.c_str());
  return status == 0 ? 0 : 1;
}

ToolCommand dumpCommand("dump", "FILE", "print a TileSet as JSON", &RunDump);
}  // namespace
