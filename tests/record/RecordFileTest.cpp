// The learning record's file: its round trip, the atomic write that keeps every other player, and
// damaged or foreign contents read as far as they make sense.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "record/RecordKeeper.h"
#include "scores/WorkDirFixture.h"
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

TEST_F(RecordFileTest, TheFileLiesBesideTheTileSetNamedAsTheScoreFile) {
  EXPECT_EQ(StatsFilePath("HiraDemo.til"), "HiraDemo.stats.json");
  EXPECT_EQ(StatsFilePath("Kana.TIL"), "Kana.stats.json");
  EXPECT_EQ(StatsFilePath("Kana.dat"), "Kana.dat.stats.json");
}

TEST_F(RecordFileTest, SavedPlayersReadBackExactlyAndEveryOtherPlayerStays) {
  const PlayerRecord ann = Player("Ann", {Counts(0, 2, 3, 1, {{PairKey{0, 4}, 1}}), Counts(1, 0, 5, 0)});
  // A name cut in the middle of a character is no UTF-8; its bytes are kept all the same.
  const PlayerRecord odd =
      Player(std::string("Jos\xC3", 4), {Counts(2, 1, 1, 1, {{PairKey{0, 0}, 2}, {PairKey{3, 1}, 1}})});
  const PlayerRecord quoted = Player("\"Bo\\b\"\n", {});
  ASSERT_EQ(SaveRecordFile("Hira.stats.json", ann), kRecordOk);
  ASSERT_EQ(SaveRecordFile("Hira.stats.json", odd), kRecordOk);
  ASSERT_EQ(SaveRecordFile("Hira.stats.json", quoted), kRecordOk);
  EXPECT_NO_THROW(nlohmann::json::parse(Text("Hira.stats.json"))) << Text("Hira.stats.json");

  LearningRecord read;
  bool exists = false;
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, &exists), kRecordOk);
  EXPECT_TRUE(exists);
  LearningRecord expected;
  expected.players = {ann, odd, quoted};
  EXPECT_EQ(Dump(read), Dump(expected));

  // Writing a player again replaces only that player, found with letters folded, in the first case.
  ASSERT_EQ(SaveRecordFile("Hira.stats.json", Player("ANN", {Counts(4, 0, 1, 0)})), kRecordOk);
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read), kRecordOk);
  expected.players[0].pairs = {Counts(4, 0, 1, 0)};
  EXPECT_EQ(Dump(read), Dump(expected));
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.stats.json"});
}

TEST_F(RecordFileTest, AFailedWriteLeavesThePreviousFileAndNoTemporaryOne) {
  ASSERT_EQ(SaveRecordFile("Hira.stats.json", Player("Ann", {Counts(0, 0, 1, 1)})), kRecordOk);
  const std::string before = Text("Hira.stats.json");
  plat::SetWriteFailureAfter(20);
  EXPECT_EQ(SaveRecordFile("Hira.stats.json", Player("Bob", {Counts(1, 0, 2, 0)})), kRecordWriteFailed);
  plat::SetWriteFailureAfter(SIZE_MAX);
  EXPECT_EQ(Text("Hira.stats.json"), before);
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Hira.stats.json"});
}

TEST_F(RecordFileTest, AFileThatCannotBeReadIsReportedAndNeverReplaced) {
  ASSERT_EQ(mkdir("Hira.stats.json", 0755), 0);
  LearningRecord read;
  EXPECT_EQ(LoadRecordFile("Hira.stats.json", &read), kRecordUnreadable);
  EXPECT_EQ(SaveRecordFile("Hira.stats.json", Player("Ann", {})), kRecordWriteFailed);
  EXPECT_TRUE(std::filesystem::is_directory("Hira.stats.json"));

  bool exists = true;
  EXPECT_EQ(LoadRecordFile("Missing.stats.json", &read, &exists), kRecordOk);
  EXPECT_FALSE(exists);
  EXPECT_TRUE(read.players.empty());
}

TEST_F(RecordFileTest, ADamagedFileKeepsThePlayersReadWholeAndIsReplacedByTheNextWrite) {
  const PlayerRecord ann = Player("Ann", {Counts(0, 0, 2, 1), Counts(0, 1, 3, 0)});
  const std::string good = WriteLearningRecord(LearningRecord{{ann, Player("Bob", {Counts(1, 0, 4, 2)})}});
  // Cut in Bob's record: Ann stays whole, Bob, read only in part, is left out.
  const std::string cut = good.substr(0, good.find("\"missed\": 2"));
  WriteText("Hira.stats.json", cut);
  LearningRecord read;
  bool whole = true;
  ASSERT_EQ(LoadRecordFile("Hira.stats.json", &read, nullptr, &whole), kRecordOk);
  EXPECT_FALSE(whole);
  EXPECT_EQ(Dump(read), Dump(LearningRecord{{ann}}));

  ASSERT_EQ(SaveRecordFile("Hira.stats.json", Player("Cy", {})), kRecordOk);
  LearningRecord again;
  EXPECT_TRUE(ReadLearningRecord(Text("Hira.stats.json"), &again)) << "the next write leaves a sound file";
  EXPECT_EQ(again.players.size(), 2u);
  EXPECT_EQ(Text("Hira.stats.json.damaged"), cut);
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

}  // namespace
