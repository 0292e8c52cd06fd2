#pragma once

#include <functional>
#include <string>

#include "record/LearningRecord.h"

// The learning record's file beside the TileSet: the TileSet file name without a final ".til" (any
// letter case), then ".stats.json". A name that would exceed the folder's 255-byte name limit is cut
// before ".stats.json" (never inside a UTF-8 character) so that the whole name fits, as the names of
// the ".damaged" copies are cut.
std::string StatsFilePath(const std::string& tileSetFileName);

// Status values of the record file operations.
constexpr int kRecordOk = 0;
constexpr int kRecordUnreadable = 2;   // the file is there but cannot be read (no permission, a read error)
constexpr int kRecordWriteFailed = 4;  // the file could not be replaced; it stays as it was

// The largest record read; beyond it the file counts as damaged (its first part is still read).
constexpr size_t kMaxRecordBytes = 16u * 1024 * 1024;

// Reads the file into `out`, which is emptied first. A missing file is an empty record (kRecordOk, with
// *exists false); a damaged one gives every player read whole, with *whole false; a schedule whose
// dates or values cannot be right by the record clock (a review more than an hour ahead of it) is
// cleared (the counts stay; *whole false as well). A file that cannot be read, and a folder, FIFO or
// device in the file's place (never waited on), give kRecordUnreadable and an empty record.
int LoadRecordFile(const std::string& path, LearningRecord* out, bool* exists = nullptr, bool* whole = nullptr);

// Reads the file, lets `change` change the record as read, and replaces the file atomically, all under
// an advisory lock on the file, so that saves of other processes wait and none is lost. A file that did
// not read whole is first copied to PATH.damaged (replacing an earlier copy); when that copy cannot be
// made, or the file exists but cannot be read, or is no regular file, nothing is written
// (kRecordWriteFailed). *error (when given) gets the system's error number of a failure: EISDIR for a
// folder in the file's place, ENODEV for a FIFO or device, ENOSPC for a full disk.
int UpdateRecordFile(const std::string& path, const std::function<void(LearningRecord*)>& change,
                     int* error = nullptr);

// The save of a run of the program: UpdateRecordFile that adds `run` (the counts of this run not yet
// saved, PlayerRecord::Add) to the player of that name in the file, or to a new player. *saved (when
// given, on success) gets the player's record as now written.
int SaveRun(const std::string& path, const PlayerRecord& run, PlayerRecord* saved = nullptr, int* error = nullptr);

// UpdateRecordFile that puts `player` in place of the player of that name (or appends it).
int SaveRecordFile(const std::string& path, const PlayerRecord& player, int* error = nullptr);
