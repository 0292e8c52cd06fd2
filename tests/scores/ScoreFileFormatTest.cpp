/*
 * Pins the score file format byte by byte, using memory buffers instead of files. Tables are
 * written and compared with bytes spelled out here, and such bytes are read back and checked field
 * by field. Where both directions are used, writing again what was read shows whether anything got
 * lost. Damaged input must fail with a status, yet leave in the table the players that were
 * complete before the damage.
 */
#include <gtest/gtest.h>

#include "platform/ByteIO.h"
#include "scores/ScoreTable.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Numbers are little-endian, counts and the limit in 2 bytes, the rest in 4. In order: 1 player, 1
// level, 1 time (42), 1 mistake count (3), last time 42, last mistakes 3, limit 10, name length 3,
// "Ann". That makes 2 + 2 + 22 + 4 + 3 = 33 bytes. The name comes after the levels, so a player is
// complete only with the last byte of the name.
const Bytes kAnnFile = {0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x03, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x03, 0x00,
                        0x00, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x00, 0x41, 0x6E, 0x6E};
// Two lists with count 0, then -1 for the last time and the last mistakes as no Game was played,
// then the limit of 10: 2 + 2 + 4 + 4 + 2 = 14 bytes.
const Bytes kEmptyLevel = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x00};

Bytes Written(const ScoreTable& table) {
  plat::MemorySink sink;
  EXPECT_EQ(table.WriteTo(sink), kScoreOk);
  return sink.Bytes();
}

// On failure the table keeps the players read so far, so callers can look at it whatever the
// status.
int ReadInto(ScoreTable* table, const Bytes& bytes) {
  plat::MemorySource source(bytes);
  return table->ReadFrom(source);
}

TEST(ScoreFileFormat, OneGameOfAnnIsTheThirtyThreeByteFile) {
  ScoreTable table;
  table.FindOrAddPlayer("Ann")->RecordGame(1, 42, 3);
  EXPECT_EQ(Written(table), kAnnFile);

  ScoreTable back;
  ASSERT_EQ(ReadInto(&back, kAnnFile), kScoreOk);
  ASSERT_EQ(back.PlayerCount(), 1);
  const PlayerScores* ann = back.players.At(0);
  EXPECT_EQ(ann->name, "Ann");
  ASSERT_EQ(ann->LevelCount(), 1);
  const LevelScores* level = ann->levels.At(0);
  EXPECT_EQ(level->EntryCount(), 1);
  EXPECT_EQ(level->SecondsAt(0), 42);
  EXPECT_EQ(level->MistakesAt(0), 3);
  EXPECT_EQ(level->lastSeconds, 42);
  EXPECT_EQ(level->lastMistakes, 3);
  EXPECT_EQ(level->maxEntries, 10);
}

TEST(ScoreFileFormat, ViewedLevelsAreEmptyFourteenByteRecords) {
  ScoreTable table;
  // Asking for level 2 also creates level 1, so a mere look at a level adds two records to the
  // file.
  ASSERT_NE(table.FindOrAddPlayer("")->LevelFor(2), nullptr);
  Bytes expected = {0x01, 0x00, 0x02, 0x00};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), kEmptyLevel.begin(), kEmptyLevel.end());
  expected.insert(expected.end(), {0x00, 0x00, 0x00, 0x00});  // the empty name
  EXPECT_EQ(Written(table), expected);
}

TEST(ScoreFileFormat, ReadingKeepsStoredOrderLimitsAndUnevenLists) {
  // Lists read from a file are taken as stored, not sorted again; a limit of 3 and a negative count
  // (an empty list) come back as they are.
  const Bytes file = {0x01, 0x00,                                                  // one player
                      0x01, 0x00,                                                  // one level
                      0x02, 0x00, 0x32, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,  // seconds 50, 20
                      0xFF, 0xFF,                                                  // mistakes: -1 = none
                      0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,              // last 7, 8
                      0x03, 0x00,                                                  // limit 3
                      0x02, 0x00, 0x00, 0x00, 0x42, 0x6F};                         // "Bo"
  ScoreTable table;
  ASSERT_EQ(ReadInto(&table, file), kScoreOk);
  const LevelScores* level = table.players.At(0)->levels.At(0);
  EXPECT_EQ(level->SecondsAt(0), 50);
  EXPECT_EQ(level->SecondsAt(1), 20);
  EXPECT_EQ(level->bestMistakes.Count(), 0);
  // There is no second mistake count to match the second time; asking for it gives 0 instead of
  // reading past the list.
  EXPECT_EQ(level->MistakesAt(1), 0);
  EXPECT_EQ(level->maxEntries, 3);
  EXPECT_EQ(table.players.At(0)->name, "Bo");

  Bytes rewritten = file;
  // Bytes 14 and 15 hold the mistake count: 2 for players, 2 for levels, 2 for the number of times
  // and 8 for the two times come before it.
  rewritten[14] = rewritten[15] = 0x00;  // the empty list is written with count 0
  EXPECT_EQ(Written(table), rewritten);
}

TEST(ScoreFileFormat, SeveralPlayersAndLevelsSurviveARoundTrip) {
  ScoreTable table;
  PlayerScores* ann = table.FindOrAddPlayer("Ann");
  // Has a repeated time and times out of order, with mistakes 0, 1, 1 and 2. The next two players
  // add an empty name and a name with a byte above 0x7F, which must pass through unchanged.
  for (int32_t s : {60, 45, 45, 70}) ann->RecordGame(2, s, s % 4);
  table.FindOrAddPlayer("")->RecordGame(1, 5, 0);
  table.FindOrAddPlayer("Zo\xEB")->LevelFor(3)->TruncateScores(2);

  Bytes bytes = Written(table);
  ScoreTable back;
  ASSERT_EQ(ReadInto(&back, bytes), kScoreOk);
  EXPECT_EQ(back.PlayerCount(), 3);
  EXPECT_EQ(back.players.At(2)->name, "Zo\xEB");
  EXPECT_EQ(back.players.At(2)->levels.At(2)->maxEntries, 2);
  EXPECT_EQ(Written(back), bytes);
}

TEST(ScoreFileFormat, ADamagedOrCutFileKeepsThePlayersReadWholeBeforeTheDamage) {
  Bytes twoPlayers = kAnnFile;
  // Only the low byte of the player count changes. The second player adds 2 + 4 + 1 = 7 bytes, so
  // the file has 40.
  twoPlayers[0] = 0x02;
  twoPlayers.insert(twoPlayers.end(), {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x42});  // "B", no levels

  // Every cut of a valid file is a short read somewhere; Ann survives every cut after her record.
  for (size_t cut = 1; cut < twoPlayers.size(); ++cut) {
    SCOPED_TRACE(cut);
    ScoreTable table;
    EXPECT_NE(ReadInto(&table, Bytes(twoPlayers.begin(), twoPlayers.begin() + static_cast<long>(cut))),
              kScoreOk);
    // Ann is complete from cut 33 on. At exactly 33 the read still fails, because the count
    // promises a second player.
    ASSERT_EQ(table.PlayerCount(), cut < kAnnFile.size() ? 0 : 1);
    if (cut >= kAnnFile.size()) {
      EXPECT_EQ(table.players.At(0)->name, "Ann");
      // The count written is that of the players held, 1, not the 2 the cut file claimed.
      EXPECT_EQ(Written(table), kAnnFile);
    }
  }

  struct Damage {
    const char* what;
    Bytes file;
    int32_t playersKept;
  };
  // Counts of 0x7FFF and a name length of 0x7FFFFFFF promise far more than follows and must end as
  // a read failure. In the last row the six zero bytes after the count form one whole player
  // without levels or name, so that one is kept.
  const Damage damages[] = {
      {"empty file", {}, 0},
      {"negative name length", {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
      {"name longer than the file", {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x41}, 0},
      {"more levels than the file holds", {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x00}, 0},
      {"more seconds than the file holds",
       {0x01, 0x00, 0x01, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00},
       0},
      {"more players than the file holds", {0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 1},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    ScoreTable table;
    EXPECT_EQ(ReadInto(&table, d.file), kScoreReadWriteFailure);
    EXPECT_EQ(table.PlayerCount(), d.playersKept);
  }
}

TEST(ScoreFileFormat, ANegativePlayerCountIsAnEmptyTable) {
  ScoreTable table;
  // The bytes are -32768 in little-endian order. Unlike an empty file, this reads with success.
  EXPECT_EQ(ReadInto(&table, {0x00, 0x80}), kScoreOk);
  EXPECT_EQ(table.PlayerCount(), 0);
}
}  // namespace
