/*
 * Checks the two texts a player gets after a Game: one compares the time with the last Game on the
 * level, the other with the best time. The fixture gives a player a chosen best and last time on
 * level 2, then calls the feedback functions with a new time and returns text and status. Its seed
 * clock is a variable the tests set, because the praise line added to an improvement depends on
 * the time. The clock is shared state, so it is set before each test and taken away afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scores/ScoreFeedback.h"
#include "base/Utilities.h"

namespace {
const char kImproving[] = "You're improving!\n";
const char kGoodJob[] = "Good job!\n";

int64_t clockNow = 0;
int64_t TestClock() { return clockNow; }

class ScoreFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { UseClock(0); }
  // The clock hook outlives the fixture, so without this later tests in the same process would go
  // on reading clockNow.
  void TearDown() override { SetSeedClock(nullptr); }
  static void UseClock(int64_t t) {
    clockNow = t;
    SetSeedClock(&TestClock);  // also forgets the previous seed, so FreshSeed gives t
  }

  // A player whose level 2 has the given best time and last time (-1: no such Game).
  static void Prepare(PlayerScores* player, int32_t best, int32_t last) {
    // RecordGame also sets the last time, so the wanted last time has to be written after it.
    // Prepare(35, 40) first leaves 35 as both best and last, then changes the last to 40. With
    // last at -1 the best time stays the last time too.
    if (best >= 0) player->RecordGame(2, best, 0);
    if (last >= 0) player->LevelFor(2)->lastSeconds = last;
  }
  void Prepare(int32_t best, int32_t last) { Prepare(&player_, best, last); }
  static std::string Improvement(PlayerScores* player, int32_t seconds, int* status = nullptr) {
    // The buffer starts with a text no feedback produces, so a function that returns without
    // writing shows up as "stale" instead of passing for an empty answer.
    char text[514] = "stale";
    int s = ImprovementFeedback(player, seconds, 0, 2, text);
    if (status != nullptr) *status = s;
    return text;
  }
  std::string Improvement(int32_t seconds, int* status = nullptr) {
    return Improvement(&player_, seconds, status);
  }
  static std::string Best(PlayerScores* player, int32_t seconds, int* status = nullptr) {
    char text[514] = "stale";
    int s = BestTimeFeedback(player, seconds, 0, 2, text);
    if (status != nullptr) *status = s;
    return text;
  }
  std::string Best(int32_t seconds, int* status = nullptr) { return Best(&player_, seconds, status); }

  PlayerScores player_;
};

// The last time and the best time are judged apart. With best 35 and last 30, a time of 35 is
// slower than last time but ties the best, so only the second text appears. Equalling the last
// time, as in 25, 30, 30, is no improvement. A time of 0 seconds is valid and beats both. The
// status is kFeedbackDone even where the text is empty.
TEST_F(ScoreFeedbackTest, ComparesWithTheLastTimeAndTheFastestTime) {
  struct Case {
    int32_t best, last, seconds;
    const char* improvement;  // before the praise line; empty: no improvement text at all
    const char* bestText;
  };
  const Case cases[] = {
      {35, 40, 39, "That's 1 second better than last time.\n", ""},
      {35, 40, 30, "That's 10 seconds better than last time.\n",
       "\nThat's the fastest you've ever done this level!\n"},
      {35, 30, 35, "", "\nYou've just tied your fastest time ever on this level.\n"},
      {25, 30, 31, "", ""},
      {25, 30, 30, "", ""},
      {10, 40, 0, "That's 40 seconds better than last time.\n",
       "\nThat's the fastest you've ever done this level!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.best) + " " + std::to_string(c.last) + " " + std::to_string(c.seconds));
    // A new player for each case keeps one row's times out of the next; the fixture's player_
    // would gather them.
    PlayerScores player;
    Prepare(&player, c.best, c.last);
    int improvementStatus = -1, bestStatus = -1;
    std::string improvement = Improvement(&player, c.seconds, &improvementStatus);
    EXPECT_EQ(improvementStatus, kFeedbackDone);
    // The praise line comes only with an improvement. It is kGoodJob in each row because SetUp put
    // the clock at 0.
    if (c.improvement[0] == '\0')
      EXPECT_EQ(improvement, "");
    else
      EXPECT_TRUE(improvement == std::string(c.improvement) + kGoodJob) << improvement;
    EXPECT_EQ(Best(&player, c.seconds, &bestStatus), c.bestText);
    EXPECT_EQ(bestStatus, kFeedbackDone);
  }
}

TEST_F(ScoreFeedbackTest, TheFirstGameOnALevelGetsNoTextAndCreatesTheLevelRecords) {
  int improvementStatus = -1, bestStatus = -1;
  EXPECT_EQ(Improvement(20, &improvementStatus), "");
  EXPECT_EQ(improvementStatus, kFeedbackDone);
  EXPECT_EQ(Best(20, &bestStatus), "");
  // With no Game to compare with, the two functions differ: the improvement text reports done, the
  // best time reports nothing to compare.
  EXPECT_EQ(bestStatus, kFeedbackNothingToCompare);
  // Asking about level 2 has created the records of levels 1 and 2, though no Game was recorded.
  EXPECT_EQ(player_.LevelCount(), 2);
}

TEST_F(ScoreFeedbackTest, ASlowerGameStillBecomesTheLastTimeToBeat) {
  Prepare(30, -1);
  // With the list limited to one entry, the 30 fills it and the slower 90 finds no place. The 90
  // still becomes the last time, so 60 is 30 seconds better; measured against 30 it would be no
  // improvement at all.
  player_.LevelFor(2)->TruncateScores(1);
  player_.RecordGame(2, 90, 0);  // the list is full: not entered, but the last Game
  EXPECT_EQ(player_.LevelFor(2)->EntryCount(), 1);
  EXPECT_EQ(Improvement(60), std::string("That's 30 seconds better than last time.\n") + kGoodJob);
}

TEST_F(ScoreFeedbackTest, ThePraiseLineFollowsTheClockInStepsOfThirteenSeconds) {
  Prepare(35, 40);
  // The pairs stand on both sides of the 13 second steps: 26 and 38 both give 2 when divided by
  // 13, while 39 gives 3 and changes the line. Zero and the two negative times expect kGoodJob.
  const std::pair<int64_t, const char*> cases[] = {
      {0, kGoodJob},    {25, kGoodJob},   {26, kImproving}, {38, kImproving}, {39, kGoodJob},
      {78, kImproving}, {90, kImproving}, {91, kGoodJob},   {-26, kGoodJob},  {-30, kGoodJob},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    UseClock(c.first);
    EXPECT_EQ(Improvement(39), std::string("That's 1 second better than last time.\n") + c.second);
  }
}

TEST_F(ScoreFeedbackTest, BadArgumentsReportNothingToCompare) {
  Prepare(35, 40);
  char text[64] = "untouched";
  // A null player leaves the buffer as it was, while a bad number with a valid player, further
  // down, empties it.
  EXPECT_EQ(ImprovementFeedback(nullptr, 30, 0, 2, text), kFeedbackNothingToCompare);
  EXPECT_EQ(BestTimeFeedback(nullptr, 30, 0, 2, text), kFeedbackNothingToCompare);
  EXPECT_STREQ(text, "untouched");

  EXPECT_EQ(ImprovementFeedback(&player_, 30, 0, 2, nullptr), kFeedbackNothingToCompare);
  EXPECT_EQ(BestTimeFeedback(&player_, 30, 0, 2, nullptr), kFeedbackNothingToCompare);

  struct Bad {
    int32_t seconds, mistakes, level;
  };
  for (const Bad& b : {Bad{-1, 0, 2}, Bad{30, -1, 2}, Bad{30, 0, 0}, Bad{30, 0, -4}}) {
    // Filled again before each call, since the call before has emptied it. Levels count from 1, so
    // 0 is refused just like -4.
    std::strcpy(text, "stale");
    EXPECT_EQ(ImprovementFeedback(&player_, b.seconds, b.mistakes, b.level, text), kFeedbackNothingToCompare);
    EXPECT_STREQ(text, "");
    std::strcpy(text, "stale");
    EXPECT_EQ(BestTimeFeedback(&player_, b.seconds, b.mistakes, b.level, text), kFeedbackNothingToCompare);
    EXPECT_STREQ(text, "");
  }
}

TEST_F(ScoreFeedbackTest, MistakesTakePartInNeitherComparison) {
  Prepare(35, 40);
  char text[128];
  // The best time was recorded with 0 mistakes, yet 35 seconds with 99 mistakes still counts as a
  // tie.
  EXPECT_EQ(BestTimeFeedback(&player_, 35, 99, 2, text), kFeedbackDone);
  EXPECT_STREQ(text, "\nYou've just tied your fastest time ever on this level.\n");
}
}  // namespace
