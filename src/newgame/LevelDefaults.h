#pragma once

#include <cstdint>
#include <string>

#include "platform/ByteIO.h"
#include "base/PtrVector.h"

// The modes of AccessLevelDefault.
constexpr int kLevelLookupOnly = 0;       // return the player's level, or the given default
constexpr int kLevelLookUpAndFillIn = 1;  // as lookup, but store the default (as automatic) when missing
constexpr int kLevelStore = 2;            // make the given level the player's level

// The value bit that marks a level filled in by the program rather than chosen by the player.
constexpr int32_t kAutoLevelBit = 0x10000;

// Keys are player names cut to this many characters, with A to Z folded to a to z.
constexpr size_t kLevelKeyLength = 254;

// The file stores the count as int16, so the list never grows past this many entries.
constexpr int32_t kMaxLevelDefaults = 32767;
// The largest file that is read (the fullest file the program writes is under 9 MB); a larger one
// counts as damaged.
constexpr uint64_t kMaxLevelDefaultsFileBytes = 16 * 1024 * 1024;

// Reads, looks up or changes one player's entry and rewrites the TileSet's level defaults file (in
// every mode, lookup included). Returns the player's level (0 .. 65535) or the level passed in. When
// autoOut is given it receives 1 if the player had no entry or the entry was automatic, else 0, as
// the file stood before the call. A file that already holds the new bytes is not rewritten; one that did
// not read whole is first copied to NAME.DLE.damaged (replacing an earlier copy). A failed save shows a
// message box saying why (only the first of several failures in a row of one file); the old file then
// stays as it was.
int AccessLevelDefault(const std::string& playerName, const std::string& tileSetFileName, int32_t level,
                       int* autoOut, int mode);

// The file of a TileSet: the first 264 characters of its name, without a final ".til", then ".DLE".
std::string LevelDefaultsPath(const std::string& tileSetFileName);

// The key of a player name: its first 254 characters with A to Z folded.
std::string LevelDefaultKey(const std::string& playerName);

struct LevelDefaultEntry {
  std::string key;
  int32_t value = 0;  // level in the low 16 bits, kAutoLevelBit when automatic
};

// The contents of one level defaults file while a call runs.
class LevelDefaults {
 public:
  LevelDefaults() = default;
  ~LevelDefaults();
  LevelDefaults(const LevelDefaults&) = delete;
  LevelDefaults& operator=(const LevelDefaults&) = delete;

  // Reads records until the data ends or a record is damaged; the records before it stay. True when
  // the data was read whole: every record it counts, and nothing after them.
  bool ReadFrom(plat::ByteSource& source);
  // Writes every entry; false when a write failed.
  bool WriteTo(plat::ByteSink& sink) const;

  // The last entry with this key, or null.
  LevelDefaultEntry* Find(const std::string& key) const;
  // Appends an entry; null when memory runs out or the list is full.
  LevelDefaultEntry* Add(const std::string& key, int32_t value);

  int32_t Count() const { return entries_.Count(); }
  const LevelDefaultEntry* At(int32_t i) const { return entries_.At(i); }

 private:
  PtrVector<LevelDefaultEntry> entries_;  // owned, in file order
};
