#pragma once

#include <string>

#include "record/LearningRecord.h"

// The older learning record, one JSON file per TileSet (NAME.stats.json beside it), read once to be
// imported into the record database. Nothing writes it any more.

// Status values of reading it.
constexpr int kRecordOk = 0;
constexpr int kRecordUnreadable = 2;   // the file is there but cannot be read (no permission, a read error)
constexpr int kRecordWriteFailed = 4;  // the learning record could not be written (kept for the next write)

// Reads the file whole into `out`, which is emptied first. A missing file is an empty record (kRecordOk,
// with *exists false); a damaged one gives every player read whole, with *whole false; a schedule whose
// dates or values cannot be right by the record clock (a review more than an hour ahead of it) is
// cleared (the counts stay; *whole false as well). A file that cannot be read, and a folder, FIFO or
// device in the file's place (never waited on), give kRecordUnreadable and an empty record.
int LoadRecordFile(const std::string& path, LearningRecord* out, bool* exists = nullptr, bool* whole = nullptr);
