#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/AppTitle.h"
#include "base/SaveFailure.h"
#include "newgame/LevelDefaults.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "base/TilNames.h"

namespace {
constexpr size_t kPathNameLength = 264;

int32_t EntryLevel(const LevelDefaultEntry& entry) { return entry.value & 0xFFFF; }

// The file whose failed save the player was last told about; its later failures are not shown again
// until a save of it succeeds, so that one full disk is one box, not one per call.
std::string reportedPath;

// Tells the player that the file could not be saved, saying why when it is not a full disk.
void ReportFailedSave(const std::string& path, int error) {
  if (path == reportedPath) return;
  reportedPath = path;
  char text[1024];
  if (error == EISDIR) {
    std::snprintf(text, sizeof text,
                  "Some default settings for %s cannot be saved, because \"%s\" is a folder.  Move or rename "
                  "that folder to keep them.",
                  kAppTitle, path.c_str());
  } else if (error != 0 && error != ENOSPC && error != EDQUOT && error != EFBIG && error != EIO) {
    std::snprintf(text, sizeof text,
                  "Some default settings for %s may be lost: \"%s\" cannot be written (%s).", kAppTitle,
                  path.c_str(), std::strerror(error));
  } else {
    std::snprintf(text, sizeof text,
                  "Your hard drive is full.  Some default settings for %s may be lost.  If you have some old "
                  "files that you don't want, you might consider deleting them.",
                  kAppTitle);
  }
  ShowSaveFailure(text);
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
  plat::OpenResult found;
  std::FILE* input = plat::OpenForReading(path, kMaxLevelDefaultsFileBytes, &found);
  // A file too large to be read is kept whole beside the new one, like a damaged one.
  bool whole = found != plat::OpenResult::kTooLarge;
  if (input != nullptr) {
    plat::FileSource source(input);
    whole = defaults.ReadFrom(source);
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

  // Every call rewrites the file (a file that already holds these bytes is left as it is); the old one
  // is replaced only once the new one is complete, and a damaged one is first kept beside it.
  plat::AtomicFileWriter writer(path);
  if (!writer.IsOpen()) return result;
  if (!whole && !plat::KeepDamagedCopy(path)) {
    writer.Abort();
    ReportFailedSave(path, errno);
    return result;
  }
  bool written = defaults.WriteTo(writer);
  if (!written) writer.Abort();
  if (!written || !writer.Commit()) {
    ReportFailedSave(path, writer.Error());
  } else if (!writer.Unchanged() && path == reportedPath) {
    reportedPath.clear();
  }
  return result;
}
