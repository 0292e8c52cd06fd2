#include <cstdio>

#include "newgame/LevelDefaults.h"
#include "platform/Dialog.h"
#include "windows/TilNames.h"

namespace {
const char kAppTitle[] = "Tessora";
constexpr size_t kPathNameLength = 264;

int32_t EntryLevel(const LevelDefaultEntry& entry) { return entry.value & 0xFFFF; }

void ShowDiskFullMessage() {
  char text[512];
  std::snprintf(text, sizeof text,
                "Your hard drive is full.  Some default settings for %s may be lost.  If you have some old "
                "files that you don't want, you might consider deleting them.",
                kAppTitle);
  plat::ShowMessageBox(plat::kNoWindow, text, kAppTitle, plat::kBoxOk | plat::kBoxTaskModal);
}
}  // namespace

std::string LevelDefaultsPath(const std::string& tileSetFileName) {
  return CutTilEnding(tileSetFileName.substr(0, kPathNameLength)) + ".DLE";
}

std::string LevelDefaultKey(const std::string& playerName) {
  std::string key = playerName.substr(0, kLevelKeyLength);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

int AccessLevelDefault(const std::string& playerName, const std::string& tileSetFileName, int32_t level,
                       int* autoOut, int mode) {
  if (autoOut != nullptr) *autoOut = 1;
  std::string path = LevelDefaultsPath(tileSetFileName);
  LevelDefaults defaults;
  std::FILE* input = plat::OpenForReading(path);
  if (input != nullptr) {
    plat::FileSource source(input);
    defaults.ReadFrom(source);
    std::fclose(input);
  }

  std::string key = LevelDefaultKey(playerName);
  LevelDefaultEntry* entry = defaults.Find(key);
  if (autoOut != nullptr) *autoOut = (entry == nullptr || (entry->value & kAutoLevelBit) != 0) ? 1 : 0;

  int32_t result = level;
  if (entry != nullptr && (mode == kLevelLookupOnly || mode == kLevelLookUpAndFillIn)) {
    result = EntryLevel(*entry);
  } else if (mode == kLevelLookUpAndFillIn || mode == kLevelStore) {
    if (entry == nullptr)
      defaults.Add(key, level | kAutoLevelBit);
    else if (!((entry->value & kAutoLevelBit) != 0 && EntryLevel(*entry) == level))
      entry->value = level;
  }

  // Every call rewrites the file; the old one is replaced only once the new one is complete.
  plat::AtomicFileWriter writer(path);
  if (!writer.IsOpen()) return result;
  bool written = defaults.WriteTo(writer);
  if (!written) writer.Abort();
  if (!written || !writer.Commit()) ShowDiskFullMessage();
  return result;
}
