/*
 * Prints a TileSet's level defaults as JSON, and can first look up, fill in or store one entry.
 * RunLevels derives the defaults file's path from the TileSet argument, and EntriesJson reads that
 * file afresh whenever it is called. The entries printed after an access therefore come from the
 * file, not from values held in memory.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SideFileJson.h"
#include "ToolCommands.h"
#include "newgame/LevelDefaults.h"
#include "platform/Dialog.h"

namespace {
std::string EntriesJson(const std::string& path) {
  LevelDefaults defaults;
  std::FILE* file = plat::OpenForReading(path);
  // A file that cannot be opened is no error: defaults stays as constructed and is listed that
  // way.
  if (file != nullptr) {
    plat::FileSource source(file);
    defaults.ReadFrom(source);
    std::fclose(file);
  }
  std::string out = "[";
  for (int32_t i = 0; i < defaults.Count(); ++i) {
    const LevelDefaultEntry* entry = defaults.At(i);
    if (i > 0) out += ", ";
    // One stored value yields both fields: low 16 bits of 0x0005 print as level 5, while auto
    // tests kAutoLevelBit.
    out += "{\"key\": " + sidefile::Quoted(entry->key) +
           ", \"level\": " + std::to_string(entry->value & 0xFFFF) +
           ", \"auto\": " + ((entry->value & kAutoLevelBit) != 0 ? "true" : "false") + "}";
  }
  return out + "]";
}

int Usage() {
  std::fprintf(stderr,
               "usage: tessora-tool levels TILESET [--lookup NAME DEFAULT | --fill NAME DEFAULT | --store "
               "NAME LEVEL]\n");
  return 2;
}

int RunLevels(const std::vector<std::string>& args) {
  if (args.size() != 1 && args.size() != 4) return Usage();
  const std::string path = LevelDefaultsPath(sidefile::TileSetNameFor(args[0], ".DLE"));
  if (args.size() == 1) {
    std::printf("{\"entries\": %s}\n", EntriesJson(path).c_str());
    return 0;
  }

  int mode = 0;
  if (args[1] == "--lookup")
    mode = kLevelLookupOnly;
  else if (args[1] == "--fill")
    mode = kLevelLookUpAndFillIn;
  else if (args[1] == "--store")
    mode = kLevelStore;
  else
    return Usage();
  int32_t level = 0;
  // Mode and number are both checked before AccessLevelDefault runs, so a usage error leaves the
  // file untouched.
  if (!sidefile::ParseInt32(args[3], &level)) return Usage();

  // A failed write shows a message box; here it goes to stderr and counts as a failure.
  bool boxShown = false;
  plat::SetMessageBoxResponder([&boxShown](const plat::MessageBoxInfo& box) {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    boxShown = true;
    return plat::kIdOk;
  });
  int autoLevel = 0;
  int result = AccessLevelDefault(args[2], args[0], level, &autoLevel, mode);
  // The responder holds a reference to the local boxShown, so it must be removed before this
  // function returns.
  plat::SetMessageBoxResponder(nullptr);
  std::printf("{\"result\": %d, \"auto\": %d, \"entries\": %s}\n", result, autoLevel,
              EntriesJson(path).c_str());
  return boxShown ? 1 : 0;
}

ToolCommand levelsCommand(
    "levels", "TILESET [--lookup NAME DEFAULT | --fill NAME DEFAULT | --store NAME LEVEL]",
    "look up or change a player's level in the TileSet's level defaults file; print it as JSON", &RunLevels);
}  // namespace
