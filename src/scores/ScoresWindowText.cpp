/*
 * Formats the scores into a caller's buffer piece by piece, keeping only whole pieces, and
 * recognises the series of caret positions that triggers the hidden text.
 */
#include "scores/ScoresWindowText.h"

#include <cstdio>
#include <cstring>

#include "scores/LevelScores.h"

namespace {

// A caret this close to the box's left edge is at the start of a line.
constexpr int32_t kLeftMarginLimit = 10;

// Appends what snprintf writes when it fits completely; false (and nothing kept) otherwise.
template <typename... Args>
bool AppendWhole(char* buffer, size_t size, size_t* length, const char* format, Args... args) {
  int n = std::snprintf(buffer + *length, size - *length, format, args...);
  // The count from snprintf leaves out the terminator, so with 10 bytes left a result of 10 was
  // already cut short. Ending the buffer at the old length drops the partial piece.
  if (n < 0 || static_cast<size_t>(n) >= size - *length) {
    buffer[*length] = '\0';
    return false;
  }
  *length += static_cast<size_t>(n);
  return true;
}

}  // namespace

size_t BuildScoresText(char* buffer, size_t size, const char* playerName, int32_t level,
                       const char* tileSetName, const LevelScores* scores) {
  if (size == 0) return 0;
  buffer[0] = '\0';
  size_t length = 0;
  const char* name =
      (playerName != nullptr && playerName[0] != '\0') ? playerName : "(when player didn't give name)";
  if (!AppendWhole(buffer, size, &length,
                   "\r\nBest Scores for player \"%s\"\r\non Level %d\r\nof TileSet \"%s\":\r\n", name,
                   static_cast<int>(level), tileSetName != nullptr ? tileSetName : "")) {
    return length;
  }
  if (!AppendWhole(buffer, size, &length, "%s", "                   SECONDS   MISTAKES\r\n")) return length;
  if (scores == nullptr) return length;
  for (int32_t i = 0; i < scores->EntryCount(); ++i) {
    if (!AppendWhole(buffer, size, &length, "                  %6ld   %6ld\r\n",
                     static_cast<long>(scores->SecondsAt(i)), static_cast<long>(scores->MistakesAt(i)))) {
      break;
    }
  }
  return length;
}

bool CaretHistory::Push(int32_t x, int32_t y) {
  for (int i = 3; i > 0; --i) values_[i] = values_[i - 1];
  values_[0] = x <= kLeftMarginLimit ? y : -1;
  for (int i = 0; i < 4; ++i) {
    if (values_[i] < 0) return false;
  }
  // Pushing y = 10, 30, 50, 70 at the left margin leaves {70, 50, 30, 10} and succeeds; two equal
  // values fail, since each line must be strictly lower than the last.
  return values_[3] < values_[2] && values_[2] < values_[1] && values_[1] < values_[0];
}

void CaretHistory::ForgetRecent() {
  // The oldest value may stay because the next Push shifts it out.
  for (int i = 0; i < 3; ++i) values_[i] = -1;
}

void CaretHistory::Reset() {
  for (int32_t& v : values_) v = -1;
}

// The history outlives each window, so a series may continue in the next one.
CaretHistory& ScoresCaretHistory() {
  static CaretHistory history;
  return history;
}
