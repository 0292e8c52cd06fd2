/*
 * Checks the text of the scores window, the scrambled strings that go with it and the rule that
 * judges caret positions, all without opening a window. ScoresText builds into a buffer and
 * returns a string, which SplitCrLf cuts into rows for comparison. The stored strings are
 * unscrambled in place in storage that all tests share, so whoever unscrambles one must scramble
 * it again over the same length before anyone else uses it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scores/LevelScores.h"
#include "scores/ScoresWindowText.h"

namespace {

std::string ScoresText(const char* player, int32_t level, const char* tileSet, const LevelScores* scores,
                       size_t size = kScoresTextSize) {
  std::vector<char> buffer(size);
  size_t length = BuildScoresText(buffer.data(), buffer.size(), player, level, tileSet, scores);
  // The returned length leaves out the terminating zero. Checking it here covers each text built
  // through this helper.
  EXPECT_EQ(length, std::strlen(buffer.data()));
  return buffer.data();
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text behind which a line end follows becomes a line. After the last one, start equals the
  // text's size unless something unterminated is left, which is reported below and not returned.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end with a line end";
  return lines;
}

// Begins with an empty line and ends with a line end, so the score rows start right behind it and
// its length can be used to cut it off.
const char* const kHeaderKim4 =
    "\r\n"
    "Best Scores for player \"Kim\"\r\n"
    "on Level 4\r\n"
    "of TileSet \"HiraDemo.til\":\r\n"
    "                   SECONDS   MISTAKES\r\n";

}  // namespace

TEST(ScoresWindowText, NoGamesShowsHeaderAndColumnLineOnly) {
  LevelScores empty;
  EXPECT_EQ(ScoresText("Kim", 4, "HiraDemo.til", &empty), kHeaderKim4);
}

TEST(ScoresWindowText, EmptyPlayerNameIsDescribed) {
  // Null scores are allowed and still give the header.
  std::string text = ScoresText("", 2, "Kata.til", nullptr);
  EXPECT_NE(text.find("Best Scores for player \"(when player didn't give name)\"\r\non Level 2\r\n"),
            std::string::npos);
}

TEST(ScoresWindowText, TenEntriesGiveTenRightAlignedRowsInListOrder) {
  LevelScores scores;
  // Goes in slowest first, from 100 seconds down to 19, so the rows only come out right if they
  // follow the ranked list and not the order of insertion.
  for (int i = 0; i < 10; ++i) scores.InsertScore(100 - i * 9, i % 3);
  std::string text = ScoresText("Kim", 4, "HiraDemo.til", &scores);
  // Searching backwards from position 0 can only match at the start, so this asks whether the text
  // begins with the header.
  ASSERT_EQ(text.rfind(kHeaderKim4, 0), 0u);
  std::vector<std::string> rows = SplitCrLf(text.substr(std::strlen(kHeaderKim4)));
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), "                      19        0");  // the fastest first
  EXPECT_EQ(rows.back(), "                     100        0");
  for (size_t i = 0; i < rows.size(); ++i) {
    char expected[64];
    // Eighteen blanks, seconds right-aligned in six columns, three blanks, then mistakes in six
    // columns.
    std::snprintf(expected, sizeof expected, "                  %6d   %6d", scores.SecondsAt(i),
                  scores.MistakesAt(i));
    EXPECT_EQ(rows[i], expected);
  }
}

TEST(ScoresWindowText, WideNumbersAndMissingMistakesStillMakeRows) {
  LevelScores scores;
  // The lists are filled directly, because InsertScore would rank the -5 first and give it a
  // mistakes value. Six columns are a minimum: the seven digits of 1234567 are not cut but push
  // the rest of the row one place to the right.
  scores.bestSeconds.Append(1234567);
  scores.bestSeconds.Append(-5);
  scores.bestMistakes.Append(7);  // the second entry has no mistakes value
  std::vector<std::string> rows =
      SplitCrLf(ScoresText("Kim", 4, "HiraDemo.til", &scores).substr(std::strlen(kHeaderKim4)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "                  1234567        7");
  EXPECT_EQ(rows[1], "                      -5        0");
}

TEST(ScoresWindowText, ListTooLongForTheBufferIsCutAtAWholeRow) {
  LevelScores scores;
  scores.maxEntries = 500;  // only a score file can ask for this many
  for (int i = 0; i < 500; ++i) scores.InsertScore(i, 0);
  // The 16 bytes behind the size that is passed on hold a marker, so a write past the end shows up
  // as a changed byte.
  std::vector<char> buffer(kScoresTextSize + 16, '#');
  size_t length = BuildScoresText(buffer.data(), kScoresTextSize, "Kim", 4, "HiraDemo.til", &scores);
  EXPECT_LT(length, kScoresTextSize);
  for (size_t i = kScoresTextSize; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << "overran at " << i;
  std::string text = buffer.data();
  EXPECT_EQ(text.size(), length);
  // A line end as the last two characters shows that the cut fell between rows and not inside one.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_GT(SplitCrLf(text).size(), 50u);
}

TEST(ScoresWindowText, LongNamesNeverOverrunASmallBuffer) {
  std::string longName(300, 'x');
  std::vector<char> buffer(64, '#');
  // Only 40 of the 64 bytes are offered, too few even for the header with these names. The result
  // is the length actually written, so it stays below 40.
  size_t length = BuildScoresText(buffer.data(), 40, longName.c_str(), 4, longName.c_str(), nullptr);
  EXPECT_LT(length, 40u);
  for (size_t i = 40; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#');
}

TEST(ScoresWindowScramble, ScramblingTwiceGivesThePlainTextBack) {
  const char* samples[] = {"", "a", "thanks.wav", "Line with \xE9 and \x7F bytes"};
  for (const char* plain : samples) {
    // The terminating zero is scrambled along with the text. UnscrambleText is given no length, so
    // it needs that byte to find the end.
    std::vector<unsigned char> bytes(plain, plain + std::strlen(plain) + 1);
    ScrambleText(bytes.data(), bytes.size());
    if (bytes.size() > 1) {
      EXPECT_NE(std::memcmp(bytes.data(), plain, bytes.size()), 0) << plain;
    }
    UnscrambleText(bytes.data());
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), plain);
  }
}

TEST(ScoresWindowScramble, StoredStringsAreScrambledAndRestoredAfterUse) {
  unsigned char* sound = HiddenSoundName();
  // Copied before anything is unscrambled, to compare with the stored bytes at the end of the
  // test.
  std::vector<unsigned char> stored(sound, sound + std::strlen("thanks.wav") + 1);
  EXPECT_NE(std::memcmp(stored.data(), "thanks.wav", stored.size()), 0);

  char text[kHiddenTextSize];
  BuildHiddenText(text, sizeof text);
  BuildHiddenText(text, sizeof text);  // a second build only works when the first scrambled again
  EXPECT_EQ(std::string(text).rfind("Thank you", 0), 0u);
  for (int i = 0; i < kHiddenLineCount; ++i) {
    // A scrambled line need not hold a zero byte: search only its own length.
    unsigned char* line = HiddenLine(i);
    // The line's length can only be measured in its plain form, so it is unscrambled, measured and
    // scrambled again before the search.
    UnscrambleText(line);
    size_t length = std::strlen(reinterpret_cast<const char*>(line)) + 1;
    ScrambleText(line, length);
    EXPECT_EQ(memmem(line, length, "the ", 4), nullptr) << "line " << i;
  }

  UnscrambleText(sound);
  EXPECT_STREQ(reinterpret_cast<const char*>(sound), "thanks.wav");
  // Must cover the terminator as well, or the comparison with the copy would fail and the next
  // user could not unscramble the name.
  ScrambleText(sound, std::strlen("thanks.wav") + 1);
  EXPECT_EQ(std::memcmp(sound, stored.data(), stored.size()), 0);
}

TEST(ScoresWindowScramble, HiddenTextHasSeventeenLinesTheLaterOnesIndented) {
  char text[kHiddenTextSize];
  size_t length = BuildHiddenText(text, sizeof text);
  // Shows that the text was not cut, since a length of the buffer's size or more means that it did
  // not fit.
  ASSERT_LT(length, kHiddenTextSize - 1);
  std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 17u);
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_FALSE(lines[i].empty());
    EXPECT_EQ(lines[i].rfind("    ", 0) == 0, i >= 4) << "line " << i << ": " << lines[i];
    EXPECT_LE(lines[i].size(), 44u) << "fits the box: " << lines[i];
  }
}

TEST(ScoresWindowScramble, HiddenTextTooLongForTheBufferReportsItsLength) {
  char small[100];
  // Unlike BuildScoresText, this returns the length the whole text would need, so a caller can
  // tell that it was cut; what was written is still terminated inside the buffer.
  size_t length = BuildHiddenText(small, sizeof small);
  EXPECT_GE(length, sizeof small);
  EXPECT_LT(std::strlen(small), sizeof small);
}

TEST(ScoresCaretHistory, TriggersOnFourFocusEventsAtTheMarginOnLowerLines) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> events;  // caret x, y
    bool triggered;
  };
  // Four events in a row must each have an x of at most 10 and a y greater than the one before. An
  // x of 11 or a repeated y of 30 is enough to fail, while the early {50, 0} in the last case no
  // longer counts once four more have followed.
  const Case cases[] = {
      {"four lower lines", {{1, 10}, {1, 30}, {1, 50}, {1, 70}}, true},
      {"x of 10 still counts", {{10, 0}, {0, 16}, {10, 32}, {2, 48}}, true},
      {"three only", {{1, 10}, {1, 30}, {1, 50}}, false},
      {"one caret away from the margin", {{1, 10}, {11, 30}, {1, 50}, {1, 70}}, false},
      {"same line twice", {{1, 10}, {1, 30}, {1, 30}, {1, 70}}, false},
      {"going up", {{1, 70}, {1, 50}, {1, 30}, {1, 10}}, false},
      {"unreadable caret", {{1, 10}, {1, 30}, {900, 900}, {1, 70}}, false},
      {"the last four count", {{50, 0}, {1, 5}, {1, 30}, {1, 50}, {1, 70}}, true},
  };
  for (const Case& c : cases) {
    CaretHistory history;
    bool triggered = false;
    // Only the answer to the last event is kept, so a case tells whether its sequence ends in a
    // trigger.
    for (auto [x, y] : c.events) triggered = history.Push(x, y);
    EXPECT_EQ(triggered, c.triggered) << c.name;
  }
}

TEST(ScoresCaretHistory, AfterATriggerFourFreshEventsAreNeeded) {
  CaretHistory history;
  for (int y : {0, 16, 32}) EXPECT_FALSE(history.Push(0, y));
  EXPECT_TRUE(history.Push(0, 48));
  // Without this, the event at 64 would trigger at once, since 16, 32, 48 and 64 also go steadily
  // down. Afterwards the count starts anew and only the fourth event, at 112, triggers.
  history.ForgetRecent();
  EXPECT_FALSE(history.Push(0, 64));
  EXPECT_FALSE(history.Push(0, 80));
  EXPECT_FALSE(history.Push(0, 96));
  EXPECT_TRUE(history.Push(0, 112));
}
