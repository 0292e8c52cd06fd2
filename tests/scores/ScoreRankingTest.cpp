/*
 * Checks how finished games enter a level's best list, how level records come into being and how
 * player names are matched. The ranking cases feed games one at a time into a LevelScores and
 * compare what BestList reads back, as pairs of seconds and mistakes, with the expected order.
 * Other tests make a list's growth fail through FailNextGrowths, which is set on the list class
 * and not on one object, so a pending failure must be used up or set back to 0 before a later
 * growth is expected to succeed.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scores/LevelScores.h"
#include "scores/PlayerScores.h"
#include "scores/ScoreTable.h"

namespace {
using Game = std::pair<int32_t, int32_t>;  // seconds, mistakes

// The length comes from EntryCount, so a surplus value in the mistakes list does not show up in
// the result; tests that care about it compare bestMistakes.Count() as well.
std::vector<Game> BestList(const LevelScores& record) {
  std::vector<Game> games;
  for (int32_t i = 0; i < record.EntryCount(); ++i)
    games.emplace_back(record.SecondsAt(i), record.MistakesAt(i));
  return games;
}

// Both ends are included: Descending(60, 50) gives eleven games, one more than a limit of 10 lets
// in, so the game of 60 seconds has to drop out.
std::vector<Game> Descending(int32_t from, int32_t to) {
  std::vector<Game> games;
  for (int32_t s = from; s >= to; --s) games.emplace_back(s, 0);
  return games;
}

std::vector<Game> Ascending(int32_t from, int32_t to) {
  std::vector<Game> games;
  for (int32_t s = from; s <= to; ++s) games.emplace_back(s, 0);
  return games;
}

struct RankingCase {
  const char* name;
  int32_t maxEntries;
  std::vector<Game> games;
  std::vector<Game> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.name; }

class InsertScoreRanking : public ::testing::TestWithParam<RankingCase> {};

TEST_P(InsertScoreRanking, KeepsTheBestGamesInRankOrderAndTheLastGame) {
  const RankingCase& c = GetParam();
  LevelScores record;
  record.maxEntries = c.maxEntries;
  for (const Game& g : c.games) {
    // A game that ranks too low for a full list still returns kScoreOk and still becomes the last
    // game, so these three checks hold after every insert, entered or not.
    EXPECT_EQ(record.InsertScore(g.first, g.second), kScoreOk);
    EXPECT_EQ(record.lastSeconds, g.first);
    EXPECT_EQ(record.lastMistakes, g.second);
  }
  EXPECT_EQ(BestList(record), c.expected);
  // The comparison above cannot see mistakes left over behind the last entry, for instance when
  // only the seconds list was cut to the limit.
  EXPECT_EQ(record.bestMistakes.Count(), record.bestSeconds.Count());
}

std::vector<Game> Concat(std::vector<Game> a, const std::vector<Game>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case name becomes part of the test's name, so it must be unique and made of letters and
// digits. With a limit of 3 and a worst entry of {30, 1}, a fourth game of {30, 2} stays out while
// {30, 0} takes the third place.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertScoreRanking,
    ::testing::Values(
        RankingCase{"ElevenGamesKeepTheTenFastest", 10, Descending(60, 50), Ascending(50, 59)},
        RankingCase{"ASlowerGameOnAFullListIsNotEntered", 10, Concat(Descending(60, 50), {{70, 0}}),
                    Ascending(50, 59)},
        RankingCase{
            "EqualSecondsRankByMistakes", 10, {{30, 2}, {30, 1}, {30, 2}}, {{30, 1}, {30, 2}, {30, 2}}},
        RankingCase{
            "SecondsCountBeforeMistakes", 10, {{30, 0}, {20, 9}, {25, 5}}, {{20, 9}, {25, 5}, {30, 0}}},
        RankingCase{"ATieWithTheWorstOfAFullListReplacesIt",
                    3,
                    {{10, 1}, {20, 1}, {30, 1}, {30, 1}},
                    {{10, 1}, {20, 1}, {30, 1}}},
        RankingCase{"MoreMistakesThanTheWorstOfAFullListIsNotEntered",
                    3,
                    {{10, 1}, {20, 1}, {30, 1}, {30, 2}},
                    {{10, 1}, {20, 1}, {30, 1}}},
        RankingCase{"FewerMistakesThanTheWorstOfAFullListPushesItOut",
                    3,
                    {{10, 1}, {20, 1}, {30, 1}, {30, 0}},
                    {{10, 1}, {20, 1}, {30, 0}}},
        RankingCase{"ALimitOfZeroKeepsOnlyTheLastGame", 0, {{10, 1}, {5, 0}}, {}}),
    [](const ::testing::TestParamInfo<RankingCase>& info) { return std::string(info.param.name); });

TEST(InsertScore, ATieGoesBeforeTheOlderEqualEntryUnderAFilesNegativeLimit) {
  // A negative limit read from a file truncates nothing, so a Game enters wherever it ranks before
  // the end of the list, and a tie with the last entry ranks before it.
  LevelScores record;
  // These two enter under the default limit, which gives the list a known last entry of {20, 1}
  // before the limit turns negative.
  record.InsertScore(10, 1);
  record.InsertScore(20, 1);
  record.maxEntries = -1;
  EXPECT_EQ(record.InsertScore(20, 1), kScoreOk);
  // {20, 2} ranks behind the last {20, 1}, so there is no place before the end for it: the call
  // succeeds but the list stays at three entries. The {5, 0} that follows enters at the front and
  // makes four.
  EXPECT_EQ(record.InsertScore(20, 2), kScoreOk);
  EXPECT_EQ(record.InsertScore(5, 0), kScoreOk);
  EXPECT_EQ(BestList(record), (std::vector<Game>{{5, 0}, {10, 1}, {20, 1}, {20, 1}}));
  EXPECT_EQ(record.maxEntries, -1);
}

TEST(InsertScore, OutOfMemoryLeavesTheBestListsUnchangedButSetsTheLastGame) {
  LevelScores record;
  // An empty list has to grow for its first entry, so one failure is enough to stop the insert.
  Int32List::FailNextGrowths(1);
  EXPECT_EQ(record.InsertScore(42, 3), kScoreOutOfMemory);
  EXPECT_EQ(record.EntryCount(), 0);
  EXPECT_EQ(record.bestMistakes.Count(), 0);
  EXPECT_EQ(record.lastSeconds, 42);
  EXPECT_EQ(record.lastMistakes, 3);
}

TEST(InsertScore, FailingToGrowTheMistakesListTakesTheSecondsBackOut) {
  // Three seconds fill four slots' worth of room, four mistakes fill theirs: only the mistakes list
  // has to grow for the next Game.
  LevelScores record;
  for (int32_t s : {10, 20, 30}) record.bestSeconds.Append(s);
  for (int32_t m : {1, 2, 3, 4}) record.bestMistakes.Append(m);
  // The new 5 goes into the seconds list first, where a slot is free; the failure then hits the
  // mistakes list and the 5 has to come out again, or every later pair would be shifted by one.
  Int32List::FailNextGrowths(1);
  EXPECT_EQ(record.InsertScore(5, 0), kScoreOutOfMemory);
  Int32List::FailNextGrowths(0);
  EXPECT_EQ(BestList(record), (std::vector<Game>{{10, 1}, {20, 2}, {30, 3}}));
  // The fourth mistakes value was surplus before the call and stays; undoing the insert does not
  // trim it.
  EXPECT_EQ(record.bestMistakes.Count(), 4);
}

TEST(InsertScore, AMistakesListShorterThanTheSecondsListKeepsTheEntriesPaired) {
  LevelScores record;
  for (int32_t s : {10, 20, 30}) record.bestSeconds.Append(s);
  record.bestMistakes.Append(7);
  // 25 belongs at index 2, but the mistakes list holds only the 7 at index 0. Index 1 must first
  // be filled with 0, or the 4 would end up beside the 20.
  EXPECT_EQ(record.InsertScore(25, 4), kScoreOk);
  EXPECT_EQ(BestList(record), (std::vector<Game>{{10, 7}, {20, 0}, {25, 4}, {30, 0}}));
}

TEST(TruncateScores, DropsTheWorstEntriesAndANegativeLimitDoesNothing) {
  LevelScores record;
  for (int32_t s : {1, 2, 3, 4, 5}) record.InsertScore(s, 0);
  record.TruncateScores(-1);
  EXPECT_EQ(record.EntryCount(), 5);
  EXPECT_EQ(record.maxEntries, 10);
  // A limit above the five entries present is only stored; the limit of 2 further down is the
  // first that removes entries.
  record.TruncateScores(7);
  EXPECT_EQ(record.EntryCount(), 5);
  EXPECT_EQ(record.maxEntries, 7);
  record.TruncateScores(2);
  EXPECT_EQ(BestList(record), (std::vector<Game>{{1, 0}, {2, 0}}));
  EXPECT_EQ(record.bestMistakes.Count(), 2);
  EXPECT_EQ(record.maxEntries, 2);
}

TEST(LevelFor, CreatesEmptyRecordsUpToTheLevelAndRefusesLevelsBelowOne) {
  PlayerScores player;
  EXPECT_EQ(player.LevelFor(0), nullptr);
  EXPECT_EQ(player.LevelFor(-3), nullptr);
  EXPECT_EQ(player.LevelCount(), 0);

  // Recording for level 3 on an empty player also creates levels 1 and 2, because the record of
  // level n sits at index n - 1.
  EXPECT_EQ(player.RecordGame(3, 42, 1), kScoreOk);
  ASSERT_EQ(player.LevelCount(), 3);
  for (int32_t level : {1, 2}) {
    const LevelScores* record = player.LevelFor(level);
    EXPECT_EQ(record->EntryCount(), 0);
    EXPECT_EQ(record->lastSeconds, -1);
    EXPECT_EQ(record->lastMistakes, -1);
    EXPECT_EQ(record->maxEntries, 10);
  }
  EXPECT_EQ(BestList(*player.LevelFor(3)), (std::vector<Game>{{42, 1}}));
  EXPECT_EQ(player.LevelFor(2), player.levels.At(1));
  EXPECT_EQ(player.LevelCount(), 3);
  EXPECT_EQ(player.RecordGame(0, 42, 1), kScoreNoLevelRecord);
}

TEST(LevelFor, OutOfMemoryKeepsTheRecordsAlreadyAppended) {
  PlayerScores player;
  PtrVector<LevelScores>::FailNextGrowths(0);
  ASSERT_NE(player.LevelFor(4), nullptr);  // four slots
  // The four records fill the four slots, so the fifth needs a growth and fails. LevelFor(6) then
  // returns null without removing levels 1 to 4, and the next call only has to add 5 and 6.
  PtrVector<LevelScores>::FailNextGrowths(1);
  EXPECT_EQ(player.LevelFor(6), nullptr);
  EXPECT_EQ(player.LevelCount(), 4);
  EXPECT_NE(player.LevelFor(6), nullptr);
  EXPECT_EQ(player.LevelCount(), 6);
}

struct NameCase {
  const char* first;
  const char* second;
  bool samePlayer;
};

// The pairs "@" and "`", "[" and "{", and the two bytes above 0x7F differ by 0x20 just as "A" and
// "a" do, so folding by that bit without a range check would wrongly merge them.
TEST(FindOrAddPlayer, FoldsOnlyTheLettersAToZAndKeepsTheFirstSpelling) {
  const NameCase cases[] = {
      {"ANN", "ann", true},          {"Ann", "aNN", true}, {"", "", true},
      {"Ann", "Ann ", false},        {"@", "`", false},    {"[", "{", false},
      {"J\xC4RG", "j\xE4rg", false}, {"ann", "an", false}, {"Bob", "Rob", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    // A fresh table for each case keeps the player count at 1 or 2.
    ScoreTable table;
    PlayerScores* a = table.FindOrAddPlayer(c.first);
    PlayerScores* b = table.FindOrAddPlayer(c.second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a == b, c.samePlayer);
    EXPECT_EQ(table.PlayerCount(), c.samePlayer ? 1 : 2);
    EXPECT_EQ(a->name, c.first);
  }
}

TEST(FindOrAddPlayer, AppendsNewPlayersAtTheEndAndReturnsNoneWhenMemoryRunsOut) {
  ScoreTable table;
  PlayerScores* first = table.FindOrAddPlayer("Ann");
  for (const char* name : {"Bob", "Cy", "Di"}) table.FindOrAddPlayer(name);
  // Ann, Bob, Cy and Di fill the four slots, so Eve is the first who needs a growth. Finding "ann"
  // afterwards must give the same record as before the failure.
  PtrVector<PlayerScores>::FailNextGrowths(1);
  EXPECT_EQ(table.FindOrAddPlayer("Eve"), nullptr);
  EXPECT_EQ(table.PlayerCount(), 4);
  EXPECT_EQ(table.FindOrAddPlayer("ann"), first);
  PlayerScores* eve = table.FindOrAddPlayer("Eve");
  EXPECT_EQ(eve, table.players.At(4));
  EXPECT_EQ(table.players.At(3)->name, "Di");
}
}  // namespace
