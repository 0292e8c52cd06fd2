#pragma once

#include <string>

#include "record/LearningRecord.h"

// The learning record's file beside the TileSet: the TileSet file name without a final ".til" (any
// letter case), then ".stats.json".
std::string StatsFilePath(const std::string& tileSetFileName);

// Status values of the record file operations.
constexpr int kRecordOk = 0;
constexpr int kRecordUnreadable = 2;   // the file is there but cannot be read (a folder, no permission)
constexpr int kRecordWriteFailed = 4;  // the file could not be replaced; it stays as it was

// Reads the file into `out`, which is emptied first. A missing file is an empty record (kRecordOk,
// with *exists false); damaged contents are read as far as they make sense and never reported; a file
// that cannot be read gives kRecordUnreadable and an empty record.
int LoadRecordFile(const std::string& path, LearningRecord* out, bool* exists = nullptr);

// Puts `player` into the file and replaces it atomically. The file is read again first, so that every
// other player's record stays, also one that another copy of the program wrote meanwhile. A file that
// exists but cannot be read is not replaced (kRecordWriteFailed), since its records could not be kept.
int SaveRecordFile(const std::string& path, const PlayerRecord& player);
