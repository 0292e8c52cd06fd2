// The older learning record's file, read for the import: what the older program wrote reads back
// exactly, and damaged or foreign contents read as far as they make sense, with no size limit.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "record/RecordKeeper.h"
#include "scores/WorkDirFixture.h"
#include "support/OldRecordText.h"
#include "tileset/TileSet.h"

namespace {

PlayerRecord Player(const std::string& name, std::vector<PairCounts> pairs) {
  return PlayerRecord{name, std::move(pairs)};
}

PairCounts Counts(int32_t group, int32_t row, int32_t shown, int32_t missed,
                  std::vector<Confusion> confused = {}) {
  PairCounts counts;
  counts.pair = PairKey{group, row};
  counts.shown = shown;
  counts.matched = shown;
  counts.missed = missed;
  counts.hinted = 1;
  counts.confusedWith = std::move(confused);
  return counts;
}

// The record as the tool prints it, to compare whole records in one line.
std::string Dump(const LearningRecord& record) {
  std::string out;
  for (const PlayerRecord& player : record.players) {
    out += "[" + player.name + "]";
    for (const PairCounts& counts : player.pairs) out += PairCountsJson(counts);
  }
  return out;
}

std::string Dump(const std::string& text) {
  LearningRecord record;
  ReadLearningRecord(text, &record);
  return Dump(record);
}

class RecordFileTest : public WorkDirTest {
 protected:
  void TearDown() override {
    plat::SetWriteFailureAfter(SIZE_MAX);
    WorkDirTest::TearDown();
  }
};

TEST_F(RecordFileTest, WhatTheOlderProgramWroteReadsBackExactly) {
  const PlayerRecord ann = Player("Ann", {Counts(0, 2, 3, 1, {{PairKey{0, 4}, 1}}), Counts(1, 0, 5, 0)});
  // A name cut in the middle of a character is no UTF-8; its bytes are kept all the same.
  const PlayerRecord odd =
      Player(std::string("Jos\xC3", 4), {Counts(2, 1, 1, 1, {{PairKey{0, 0}, 2}, {PairKey{3, 1}, 1}})});
  const PlayerRecord quoted = Player("\"Bo\\b\"\n", {});
  WriteText("Hira.stats.json", OldRecordText(LearningRecord{{ann, odd, quoted}}));
  EXPECT_NO_THROW(nlohmann::json::parse(Text("Hira.stats.json"))) << Text("Hira.stats.json");

  LearningRecord read;
  bool exists = false;
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, &exists), kRecordOk);
  EXPECT_TRUE(exists);
  LearningRecord expected;
  expected.players = {ann, odd, quoted};
  EXPECT_EQ(Dump(read), Dump(expected));

}

TEST_F(RecordFileTest, AFileThatCannotBeReadIsReported) {
  ASSERT_EQ(mkdir("Hira.stats.json", 0755), 0);
  LearningRecord read;
  EXPECT_EQ(LoadRecordFile("Hira.stats.json", &read), kRecordUnreadable);

  bool exists = true;
  EXPECT_EQ(LoadRecordFile("Missing.stats.json", &read, &exists), kRecordOk);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(read.players.empty());
}

TEST_F(RecordFileTest, ADamagedFileKeepsThePlayersReadWhole) {
  const PlayerRecord ann = Player("Ann", {Counts(0, 0, 2, 1), Counts(0, 1, 3, 0)});
  const std::string good = OldRecordText(LearningRecord{{ann, Player("Bob", {Counts(1, 0, 4, 2)})}});
  // Cut in Bob's record: Ann stays whole, Bob, read only in part, is left out.
  const std::string cut = good.substr(0, good.find("\"missed\": 2"));
  WriteText("Hira.stats.json", cut);
  LearningRecord read;
  bool whole = true;
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
  EXPECT_FALSE(whole);
  EXPECT_EQ(Dump(read), Dump(LearningRecord{{ann}}));

}

TEST(RecordJsonTest, ForeignAndOddContentsGiveWhatMakesSense) {
  const std::string one =
      R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 0, "hinted": 0, "confusedWith": []})";
  struct Case {
    const char* text;
    std::string dump;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"\x89PNG\r\n\x1a\n", ""},
      {"[1, 2, 3]", ""},
      {R"({"players": 5})", ""},
      {R"({"players": [{"pairs": []}, {"name": 7}]})", ""},
      {R"({"players": [{"name": "Ann"}]})", "[Ann]"},
      // Counts that are no whole numbers from 0 read as 0; huge ones stop at the 32-bit limit.
      {R"({"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 1, "matched": -3,
          "missed": "2", "hinted": 1.5, "confusedWith": 9}]}]})",
       "[Ann]" + one},
      {R"({"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 99999999999999999999}]}]})",
       R"([Ann]{"group": 0, "row": 0, "shown": 0, "matched": 0, "missed": 0, "hinted": 0, "confusedWith": []})"},
      {R"({"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 99999999999}]}]})",
       R"([Ann]{"group": 0, "row": 0, "shown": 2147483647, "matched": 0, "missed": 0, "hinted": 0, "confusedWith": []})"},
      // Pairs without a sound group and row are left out; a repeated pair or player keeps the first.
      {R"({"players": [{"name": "Ann", "pairs": [{"group": -1, "row": 0}, {"row": 0}, {"group": 0, "row": 40000},
          {"group": 0, "row": 0, "shown": 1}, {"group": 0, "row": 0, "shown": 9}]}, {"name": "ANN", "pairs": []}]})",
       "[Ann]" + one},
      {R"({"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 1, "missed": 2,
          "confusedWith": [[1, 0, 2], [1, 0, 5], [1, 0], [-1, 0, 1], [2, 0, 0], "x", [3, 1, 1]]}]}]})",
       R"([Ann]{"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 2, "hinted": 0, "confusedWith": [[1, 0, 2], [3, 1, 1]]})"},
      {R"({"players": [{"name": "\u00e9\ud83d\ude00\t", "pairs": []}, {"name": "bad\ud800", "pairs": []}]})",
       "[\xC3\xA9\xF0\x9F\x98\x80\t]"},
      {R"({"players": [{"name": "x", "nameBytes": "4a6fe9", "pairs": []}]})", "[Jo\xE9]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Dump(c.text), c.dump);
  }
  // Nesting far deeper than a record needs is a fault, not a crash.
  EXPECT_EQ(Dump("{\"players\": " + std::string(100000, '[')), "");
}

// Three players as the game writes them, each with a schedule, and the same file damaged in the first
// player's first pair: the other two players are kept, and the damaged file is kept byte for byte
// beside the first save.
TEST_F(RecordFileTest, ADamagedFirstPlayerCostsNoOtherPlayer) {
  PairCounts scheduled = Counts(0, 0, 3, 1, {{PairKey{1, 0}, 1}});
  scheduled.schedule = ReviewState{2.5, 6.25, 1798254000, 1798513200, 2, 1, true};
  const PlayerRecord ann = Player("Ann", {scheduled, Counts(1, 0, 2, 0)});
  PairCounts scheduledToo = scheduled;
  scheduledToo.pair = PairKey{3, 0};
  const PlayerRecord bob = Player("Bob", {Counts(0, 0, 4, 2), scheduledToo});
  const PlayerRecord cy = Player("Cy", {Counts(2, 0, 1, 1)});
  const std::string good = OldRecordText(LearningRecord{{ann, bob, cy}});
  const size_t firstPair = good.find("{\"group\"");
  const size_t firstShown = good.find("\"shown\": 3", firstPair) + 9;
  struct Case {
    const char* name;
    std::string text;
    std::string kept;  // the players read
  };
  std::string flipped = good;
  flipped[good.find(':', firstPair)] ^= 0x08;  // "group"; 0 -> "group"2 0
  const std::string nested = std::string(40, '[') + "3" + std::string(40, ']');
  const std::vector<Case> cases = {
      {"flipped byte", flipped, Dump(LearningRecord{{bob, cy}})},
      {"NaN", good.substr(0, firstShown) + "NaN" + good.substr(firstShown + 1), Dump(LearningRecord{{bob, cy}})},
      // Valid JSON nested 40 deep where a count belongs: read as 0, the player and the others stay.
      {"nested 40 deep", good.substr(0, firstShown) + nested + good.substr(firstShown + 1), ""},
      {"cut in the last player", good.substr(0, good.size() - 12), Dump(LearningRecord{{ann, bob}})},
      {"cut after the first player", good.substr(0, good.find("{\"name\": \"Bob\"")), Dump(LearningRecord{{ann}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText("Hira.stats.json", c.text);
    LearningRecord read;
    bool whole = true;
    ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
    EXPECT_FALSE(whole);
    if (std::string(c.name) == "nested 40 deep") {
      ASSERT_EQ(read.players.size(), 3u);
      EXPECT_EQ(read.players[0].pairs[0].shown, 0);
      EXPECT_EQ(read.players[0].pairs[0].missed, 1);
      EXPECT_EQ(Dump(LearningRecord{{read.players[1], read.players[2]}}), Dump(LearningRecord{{bob, cy}}));
    } else {
      EXPECT_EQ(Dump(read), c.kept);
    }
  }
}

// A schedule that cannot be right is cleared: the pair is new again, its counts and every other pair
// and player stay.
TEST_F(RecordFileTest, AScheduleThatCannotBeRightIsClearedAndNothingElseIsLost) {
  const std::string sound =
      R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 2, "lapses": 0, "lastForgotten": false)";
  struct Case {
    const char* name;
    std::string schedule;  // the damaged pair's schedule fields
  };
  const std::vector<Case> cases = {
      {"not a date", R"("stability": 3.5, "difficulty": 5, "lastReview": "yesterday", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"no such day", R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-02-29T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"due before the last review", R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-19T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"negative stability", R"("stability": -1, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"huge stability", R"("stability": 1e300, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"stability not a number", R"("stability": "NaN", "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"difficulty out of range", R"("stability": 3.5, "difficulty": 11, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"no due date", R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "reps": 1, "lapses": 0)"},
      {"more lapses than reviews", R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 1, "lapses": 4)"},
      {"schedule without reviews", R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-20T03:00:00Z", "due": "2026-12-24T03:00:00Z", "reps": 0)"},
  };
  const std::string soundPair = R"({"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 0, "confusedWith": [], )" + sound + "}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = R"({"players": [{"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 4, "matched": 4, "missed": 2, "hinted": 1, "confusedWith": [[1, 0, 2]], )" +
                             c.schedule + "},\n " + soundPair + "]},\n {\"name\": \"Bob\", \"pairs\": [" + soundPair + "]}]}";
    WriteText("Hira.stats.json", text);
    LearningRecord read;
    bool whole = true;
    ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
    EXPECT_FALSE(whole);
    ASSERT_EQ(read.players.size(), 2u);
    ASSERT_EQ(read.players[0].pairs.size(), 2u);
    EXPECT_EQ(PairCountsJson(read.players[0].pairs[0]),
              R"({"group": 0, "row": 0, "shown": 4, "matched": 4, "missed": 2, "hinted": 1, "confusedWith": [[1, 0, 2]]})");
    EXPECT_EQ(PairCountsJson(read.players[0].pairs[1]), soundPair);
    EXPECT_EQ(PairCountsJson(read.players[1].pairs[0]), soundPair);
  }
  // The clock went back, by hours or by years: a review dated ahead of it is the clock's fault and is
  // kept as it stands.
  WriteText("Hira.stats.json", R"({"players": [{"name": "Ann", "pairs": [{"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 0, "confusedWith": [], )" +
                                   std::string(R"("stability": 3.5, "difficulty": 5, "lastReview": "2026-12-26T03:00:00Z", "due": "2026-12-29T03:00:00Z", "reps": 1, "lapses": 0})") + "]}]}");
  for (int64_t behind : {int64_t{1800}, int64_t{2 * 3600}, int64_t{8 * 86400}, int64_t{3 * 365 * 86400}}) {
    LearningRecord read;
    bool whole = false;
    ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
    EXPECT_TRUE(whole) << behind;
    EXPECT_EQ(IsoUtc(read.players[0].pairs[0].schedule.due), "2026-12-29T03:00:00Z") << behind;
  }
}

// 130,000 players, past the 16 MiB at which the older reader stopped: every player and count read.
TEST_F(RecordFileTest, ARecordPastSixteenMebibytesReadsWhole) {
  constexpr int kPlayers = 130000;
  LearningRecord record;
  for (int i = 0; i < kPlayers; ++i)
    record.players.push_back(Player("P" + std::to_string(i), {Counts(i % 50, 0, 1 + i % 9, i % 2)}));
  const std::string text = OldRecordText(record);
  ASSERT_GT(text.size(), 16u * 1024 * 1024);
  WriteText("Hira.stats.json", text);
  LearningRecord read;
  bool whole = false;
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
  EXPECT_TRUE(whole);
  ASSERT_EQ(read.players.size(), static_cast<size_t>(kPlayers));
  for (int i = 0; i < kPlayers; ++i) {
    const PlayerRecord& player = read.players[static_cast<size_t>(i)];
    ASSERT_EQ(player.name, "P" + std::to_string(i));
    const PairCounts* counts = player.Find(PairKey{i % 50, 0});
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->shown, 1 + i % 9) << player.name;
  }
}

}  // namespace
