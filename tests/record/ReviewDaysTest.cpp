// The record's days of reviews, for the Progress window's plot: counted at each grade by the learner's day,
// merged from a run, kept for 30 days, and read and written with the record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "record/LearningRecord.h"
#include "record/RecordJson.h"
#include "record/ReviewDays.h"
#include "support/OldRecordText.h"

namespace {

constexpr int64_t kDay = 86400;

int64_t At(const char* iso) {
  int64_t t = 0;
  EXPECT_TRUE(ParseIsoUtc(iso, &t)) << iso;
  return t;
}

std::string Days(const PlayerRecord& player) {
  std::string out;
  for (const ReviewDay& d : player.days)
    out += IsoUtc(d.day * kDay).substr(0, 10) + " " + std::to_string(d.reviews) + " " +
           std::to_string(d.learned) + "; ";
  return out;
}

TEST(ReviewDays, EachGradeCountsOnItsUtcDayWithTheLearnedPairsThen) {
  setenv("TZ", "UTC", 1);  // a day starting at midnight UTC
  tzset();
  PlayerRecord player{"Ann", {}};
  PlayerRecord run{"Ann", {}};
  player.For(PairKey{0, 0}).schedule.reps = 3;
  player.For(PairKey{0, 0}).schedule.stability = 25;  // learned
  NoteReview(&player, &run, At("2026-12-25T23:59:59Z"), 0);
  player.For(PairKey{1, 0}).schedule.reps = 3;
  player.For(PairKey{1, 0}).schedule.stability = 21;
  NoteReview(&player, &run, At("2026-12-26T00:00:00Z"), 0);
  NoteReview(&player, &run, At("2026-12-26T18:00:00Z"), 0);
  EXPECT_EQ(Days(player), "2026-12-25 1 1; 2026-12-26 2 2; ");
  EXPECT_EQ(Days(run), Days(player));

  // Thirty days are kept, counted back from the latest.
  NoteReview(&player, nullptr, At("2027-01-24T12:00:00Z"), 0);
  EXPECT_EQ(Days(player), "2026-12-26 2 2; 2027-01-24 1 2; ");
}

// A grade after midnight but before the learner's day starts counts on the evening before, as the
// schedule counts it.
TEST(ReviewDays, AGradeBeforeTheDaysStartCountsOnTheDayBefore) {
  setenv("TZ", "UTC", 1);
  tzset();
  PlayerRecord player{"Ann", {}};
  NoteReview(&player, nullptr, At("2026-12-26T03:59:59Z"), 4);
  EXPECT_EQ(Days(player), "2026-12-25 1 0; ");
  NoteReview(&player, nullptr, At("2026-12-26T04:00:00Z"), 4);
  EXPECT_EQ(Days(player), "2026-12-25 1 0; 2026-12-26 1 0; ");
}

TEST(ReviewDays, TheOlderRecordFileKeepsThemAndDropsDamagedOnes) {
  LearningRecord record;
  record.players.push_back(PlayerRecord{"Ann", {}, {ReviewDay{20448, 3, 1}, ReviewDay{20449, 12, 2}}});
  record.players.push_back(PlayerRecord{"Bob", {}});
  const std::string text = OldRecordText(record);
  EXPECT_NE(text.find(R"("days": [["2025-12-26", 3, 1], ["2025-12-27", 12, 2]])"), std::string::npos) << text;
  EXPECT_EQ(text.find("days", text.find("Bob")), std::string::npos) << "a player without days writes none";
  LearningRecord back;
  ASSERT_TRUE(ReadLearningRecord(text, &back));
  ASSERT_EQ(back.players.size(), 2u);
  EXPECT_EQ(Days(back.players[0]), Days(record.players[0]));
  EXPECT_EQ(OldRecordText(back), text);

  const std::string damaged =
      R"({"players": [{"name": "Ann", "pairs": [], "days": [["2025-12-27", 5, 1], ["26 Dec", 4, 1], ["2025-12-28", -2, 1], [3]]},
                      {"name": "Bob", "pairs": []}]})";
  LearningRecord read;
  EXPECT_FALSE(ReadLearningRecord(damaged, &read));
  ASSERT_EQ(read.players.size(), 2u) << "the player and the others are kept";
  EXPECT_EQ(Days(read.players[0]), "2025-12-27 5 1; 2025-12-28 0 1; ");
}

}  // namespace
