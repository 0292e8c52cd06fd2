/*
 * Runs the tool's stats, due, merge-record and record-export commands on a working directory and
 * compares exit codes and printed text with what is expected. Data gets there either as an older
 * stats.json file, which the tool imports into record.sqlite3, or as reviews appended through
 * RecordStore. Order within a test matters, since a later run sees what an earlier one imported or
 * merged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "record/RecordStore.h"
#include "scores/WorkDirFixture.h"
#include "support/RunTool.h"

namespace {

// Path() leaves its JSON object open: an expected text goes on with a comma and closes the brace
// itself. The tests use dir_ and bare file names for the same place, so they need dir_ to be the
// current directory.
class StatsCommandTest : public WorkDirTest {
 protected:
  // The record's path as the commands print it.
  std::string Path() const { return "{\"path\": \"" + dir_ + "/record.sqlite3\""; }
  // Tests compare it whole after repeated runs, so it must hold the latest run's output alone.
  std::string output_;
};

// The second player has no pairs and is left out of the expected output, while the empty name
// counts as a player. Equal counts in both runs show that the import is not added twice.
TEST_F(StatsCommandTest, PrintsTheRecordOfEveryPlayer) {
  WriteText("HiraDemo.stats.json", R"({"players": [
    {"name": "", "pairs": [{"group": 0, "row": 2, "shown": 3, "matched": 3, "missed": 1, "hinted": 0,
      "confusedWith": [[0, 4, 1]]}]},
    {"name": "Jos\u00e9", "pairs": []}]})");
  // Imported from the older file at the first run; the second run reads the same.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunTool("stats HiraDemo.til", &output_), 0);
    EXPECT_EQ(output_, Path() +
                           ", \"tileSet\": \"HiraDemo\", \"players\": [{\"name\": \"\", \"pairs\": [{\"group\": 0, "
                           "\"row\": 2, "
                           "\"shown\": 3, \"matched\": 3, \"missed\": 1, \"hinted\": 0, \"confusedWith\": [[0, 4, 1]]}]}]}\n");
  }
}

TEST_F(StatsCommandTest, AMissingFileIsAnEmptyRecordAndAnUnreadableOneFails) {
  // The extension is dropped whatever its case, so Kana.TIL prints as Kana.
  ASSERT_EQ(RunTool("stats Kana.TIL", &output_), 0);
  EXPECT_EQ(output_, Path() + ", \"tileSet\": \"Kana\", \"players\": []}\n");
  EXPECT_TRUE(FileNames().empty()) << "printing writes nothing but the record";

  // The run above left a database here, and mkdir fails while a file has that name. A directory
  // cannot be opened as a database, so the tool must report an error instead of an empty record.
  for (const char* file : {"record.sqlite3", "record.sqlite3-wal", "record.sqlite3-shm"}) std::remove(file);
  ASSERT_EQ(mkdir("record.sqlite3", 0755), 0);
  ToolRun run = RunToolForErrors("stats Kana.til");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("record.sqlite3"), std::string::npos) << run.err;
  EXPECT_EQ(RunTool("stats", &output_), 2) << "the TileSet is needed";
}

TEST_F(StatsCommandTest, StatsPrintsTheScheduleAndDuePrintsThePairsDueAtAMoment) {
  // One text serves as both input and expected output, so its key order and number format must be
  // those the tool prints. The pair lambda cuts it before "reps" and puts "due" in the gap.
  const std::string schedule = R"("stability": 3.5, "difficulty": 5.25, "lastReview": "2026-12-20T03:00:00Z", "reps": 2, "lapses": 1, "lastForgotten": false)";
  const auto pair = [&schedule](int group, const char* due) {
    return "{\"group\": " + std::to_string(group) +
           ", \"row\": 0, \"shown\": 2, \"matched\": 2, \"missed\": 1, \"hinted\": 0, \"confusedWith\": [], " +
           schedule.substr(0, schedule.find(", \"reps\"")) + ", \"due\": \"" + due + "\"" +
           schedule.substr(schedule.find(", \"reps\"")) + "}";
  };
  // The later due time comes first in the file, so the due command has to sort to print group 7
  // before group 4, while stats keeps 4, 7, 9.
  const std::string late = pair(4, "2026-12-30T03:00:00Z"), early = pair(7, "2026-12-24T03:00:00Z");
  // Without schedule fields this pair shows up in stats but in no due list.
  const std::string fresh =
      R"({"group": 9, "row": 0, "shown": 1, "matched": 1, "missed": 0, "hinted": 0, "confusedWith": []})";
  const std::string bob = pair(1, "2026-12-21T03:00:00Z");
  // Names go in as Ann and Bob and come back in lower case, which is why --player ANN finds ann.
  WriteText("Kana.stats.json", "{\"players\": [{\"name\": \"Ann\", \"pairs\": [" + late + ", " + early + ", " +
                                   fresh + "]}, {\"name\": \"Bob\", \"pairs\": [" + bob + "]}]}");
  ASSERT_EQ(RunTool("stats Kana.til", &output_), 0);
  EXPECT_EQ(output_, Path() + ", \"tileSet\": \"Kana\", \"players\": [{\"name\": \"ann\", \"pairs\": [" + late + ", " +
                         early + ", " + fresh + "]}, {\"name\": \"bob\", \"pairs\": [" + bob + "]}]}\n");

  struct Case {
    const char* args;
    std::string printed;
  };
  // At the 26th, Ann's pair due on the 24th is listed and the one due on the 30th is not.
  // Fractions of a second are dropped from the printed moment. A player without a record gives an
  // empty players list, but a known player with nothing due is still listed with an empty due
  // list.
  const std::vector<Case> cases = {
      {"due Kana.til --at 2026-12-26T00:00:00Z",
       Path() + ", \"at\": \"2026-12-26T00:00:00Z\", \"players\": [{\"name\": \"ann\", \"due\": [" +
           early + "]}, {\"name\": \"bob\", \"due\": [" + bob + "]}]}\n"},
      // The most overdue first; a pair never reviewed is never due.
      {"due Kana.til --player ANN --at 2027-01-01T00:00:00.500Z",
       Path() + ", \"at\": \"2027-01-01T00:00:00Z\", \"players\": [{\"name\": \"ann\", \"due\": [" +
           early + ", " + late + "]}]}\n"},
      {"due Kana.til --at 2026-12-21T03:00:00Z --player bob",
       Path() + ", \"at\": \"2026-12-21T03:00:00Z\", \"players\": [{\"name\": \"bob\", \"due\": [" +
           bob + "]}]}\n"},
      {"due Kana.til --at 2026-12-21T02:59:59Z --player Cy",
       Path() + ", \"at\": \"2026-12-21T02:59:59Z\", \"players\": []}\n"},
      // Due at 03:00 on the 21st is due from the start of the learner's day it falls on, the 20th's 04:00.
      {"due Kana.til --at 2026-12-20T04:00:00Z --player bob",
       Path() + ", \"at\": \"2026-12-20T04:00:00Z\", \"players\": [{\"name\": \"bob\", \"due\": [" +
           bob + "]}]}\n"},
      {"due Kana.til --at 2026-12-20T03:59:59Z --player bob",
       Path() + ", \"at\": \"2026-12-20T03:59:59Z\", \"players\": [{\"name\": \"bob\", \"due\": []}]}\n"},
  };
  // The learner's day starts at 04:00 local time. With local time equal to UTC, the last two cases
  // fall exactly on that boundary and one second before it; another zone would shift them.
  setenv("TZ", "UTC0", 1);  // the tool's local time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(RunTool(c.args, &output_), 0);
    EXPECT_EQ(output_, c.printed);
  }
  unsetenv("TZ");
  for (const char* bad : {"due Kana.til --at 2026-12-26", "due Kana.til --at tomorrow", "due", "due Kana.til --player",
                          "due Kana.til Other.til"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RunToolForErrors(bad).exitCode, 2);
  }
}

TEST_F(StatsCommandTest, MergeRecordTakesAnotherMachinesReviewsAndRecordExportPrintsThem) {
  // The reviews made here differ only in id and time, so they all belong to one card.
  const auto review = [](const char* id, const char* symbol, int64_t ms) {
    ReviewEntry r;
    r.id = id;
    r.card = CardKey{"ann", symbol, "a", Direction::Read};
    r.timeMs = ms;
    r.grade = 3;
    r.way = ReviewWay::ReviewDue;
    r.responseMs = 1250;
    r.tileSet = "Hiragana";
    return r;
  };
  {
    // The enclosing block destroys both stores before the tool opens the same files.
    RecordStore here, other;
    ASSERT_EQ(here.Open(dir_ + "/record.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(here.Append({review("r1", "\xE3\x81\x82", 1798254000123)}), StoreStatus::Ok);
    ASSERT_EQ(other.Open("laptop.sqlite3"), StoreStatus::Ok);
    // The laptop holds r1 and r2 and this record only r1, so the first merge adds one entry and
    // the second none.
    ASSERT_EQ(other.Append({review("r1", "\xE3\x81\x82", 1798254000123), review("r2", "\xE3\x81\x82", 1798340400000)}),
              StoreStatus::Ok);
  }
  ASSERT_EQ(RunTool("merge-record laptop.sqlite3", &output_), 0);
  EXPECT_EQ(output_, "1 new entries from laptop.sqlite3 merged into " + dir_ + "/record.sqlite3\n");
  ASSERT_EQ(RunTool("merge-record laptop.sqlite3", &output_), 0);
  EXPECT_EQ(output_.substr(0, 2), "0 ") << "merging twice adds nothing";
  // A source that is missing or is no database gives 1, a missing argument 2.
  EXPECT_EQ(RunToolForErrors("merge-record missing.sqlite3").exitCode, 1);
  WriteText("text.sqlite3", "no record");
  EXPECT_EQ(RunToolForErrors("merge-record text.sqlite3").exitCode, 1);

  ASSERT_EQ(RunTool("record-export --player ANN", &output_), 0);
  EXPECT_NE(output_.find("\"symbol\": \"\xE3\x81\x82\", \"answer\": \"a\", \"direction\": \"read\""), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("{\"id\": \"r1\", \"time\": \"2026-12-26T03:00:00.123Z\", \"grade\": 3, \"way\": "
                         "\"review-due\", \"responseMs\": 1250, \"tileSet\": \"Hiragana\"}, {\"id\": \"r2\""),
            std::string::npos)
      << output_;
  // Two repetitions, not three: r1, present in both stores, counts once.
  EXPECT_NE(output_.find("\"reps\": 2"), std::string::npos) << output_;
  ASSERT_EQ(RunTool("record-export --player bob", &output_), 0);
  EXPECT_EQ(output_, Path() + ", \"players\": []}\n");
  EXPECT_EQ(RunToolForErrors("record-export --player").exitCode, 2);
  EXPECT_EQ(RunToolForErrors("merge-record").exitCode, 2);
}

}  // namespace
