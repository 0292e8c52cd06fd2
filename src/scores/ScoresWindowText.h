#pragma once

#include <cstddef>
#include <cstdint>

class LevelScores;

// Room for the scores text, terminating zero included.
constexpr size_t kScoresTextSize = 2048;
// Room for the hidden text, terminating zero included.
constexpr size_t kHiddenTextSize = 1024;
// The number of lines of the hidden text.
constexpr int kHiddenLineCount = 17;

// Writes the scores text: an empty line, the header naming the player (or "(when player didn't give
// name)"), the level and the TileSet, the column line and one row per best entry of `scores` (which may
// be null). Rows that would not fit in `size` bytes are left out whole. Returns the length written.
size_t BuildScoresText(char* buffer, size_t size, const char* playerName, int32_t level,
                       const char* tileSetName, const LevelScores* scores);

// Scrambling of the stored strings: every byte is combined with the next value of a generator that
// restarts for each string, so the same call undoes it. Scramble runs over `length` bytes (the
// terminating zero included); Unscramble stops after the first byte that becomes zero.
void ScrambleText(unsigned char* text, size_t length);
void UnscrambleText(unsigned char* text);

// Writes the hidden text (its lines unscrambled one at a time and scrambled again right after):
// the first 4 lines as they are, the others indented by 4 spaces, each followed by "\r\n".
// Returns the length it would have, which is `size` or more when it did not fit.
size_t BuildHiddenText(char* buffer, size_t size);

// The stored lines and the sound's file name, scrambled (tests and the window read them).
unsigned char* HiddenLine(int index);
unsigned char* HiddenSoundName();

// The caret history behind the hidden text: the line of the caret at each of the last four times the
// box got the focus, or -1 when the caret was not at the start of a line.
class CaretHistory {
 public:
  // Adds the caret position of a focus event; true when the last four events each had the caret at the
  // left margin on a lower line than the one before.
  bool Push(int32_t x, int32_t y);
  // Forgets all but the oldest value, so that the next trigger needs four fresh events.
  void ForgetRecent();
  void Reset();

 private:
  int32_t values_[4] = {-1, -1, -1, -1};  // newest first
};

// The one history of the program.
CaretHistory& ScoresCaretHistory();
