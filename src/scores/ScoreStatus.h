#pragma once

#include <cstdint>

// Statuses of the score operations.
constexpr int kScoreOk = 0;
constexpr int kScoreOutOfMemory = 1;
constexpr int kScoreReadWriteFailure = 2;  // also an argument out of range
constexpr int kScoreNoLevelRecord = 128;

// The file stores counts as int16, so no list of the score records grows past this many entries.
constexpr int32_t kMaxScoreListCount = 32767;
