#pragma once

#include <cstdint>
#include <string>

#include "scores/LevelScores.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreStatus.h"
#include "scores/ScoreTable.h"

// The largest score file that is read; a larger one counts as damaged (a file of a thousand players
// who each played a hundred levels is about 10 MB).
constexpr uint64_t kMaxScoreFileBytes = 16 * 1024 * 1024;

// The application's one ScoreTable, the one of the TileSet being played; null before the first Game.
ScoreTable* CurrentScoreTable();

// The score file of a TileSet: the file name without a final ".til" (any case), then ".SC".
std::string ScoreFilePath(const std::string& tileSetFileName);

// Replaces the current table by the score file of this TileSet. A missing file gives an empty table, a
// damaged one the players read whole before the damage; the file itself is not touched.
void LoadScoreFile(const std::string& tileSetFileName);

// Writes the current table back to the file it was loaded for, replacing that file only when every
// write succeeded (the old file stays otherwise). A file that did not read whole is first copied to
// NAME.SC.damaged (replacing an earlier copy); when that copy cannot be made, nothing is written. Does
// nothing when there is no table. Returns kScoreOk, or kScoreReadWriteFailure when the file could not be
// written (callers may ignore it).
int SaveScoreFile();

// Releases the current table (tests, and the end of the program).
void DiscardScoreTable();

// FindOrAddPlayer on the current table; null when there is none.
PlayerScores* FindOrAddPlayer(const std::string& name);

// RecordGame on a player; kScoreNoLevelRecord when player is null.
int RecordGame(PlayerScores* player, int32_t level, int32_t seconds, int32_t mistakes);
