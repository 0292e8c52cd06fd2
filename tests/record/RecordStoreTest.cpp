// The learning record's database: the older record imported exactly, cards by symbol across TileSets,
// merging two machines' records, damage survived, and the cached schedules equal to the replay.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "record/CardOf.h"
#include "record/RecordImport.h"
#include "record/RecordJson.h"
#include "record/RecordStore.h"
#include "scores/WorkDirFixture.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

// Drives RecordStore on real database files in a temporary folder, through the cycle of opening,
// appending, merging and opening again. The usual pattern is to write through one store and then
// check through a second one, so that the assertions cover what reached the file and not only what
// the writer holds in memory. Reviews are built at chosen days, and the schedules they lead to are
// compared field by field with another store's or with a replay of the log. The tests share the
// three card keys below and relative file names, so cases that run in a loop clear away the files
// of the case before.
class RecordStoreTest : public WorkDirTest {
 protected:
  // A review of the card at `day` (days since 1970), graded `grade`.
  static ReviewEntry Review(const std::string& id, const CardKey& card, int64_t day, int32_t grade) {
    // The time is one hour into the UTC day: day 20800 gives 20800 * 86400000 + 3600000 =
    // 1797123600000 ms. Two reviews built for the same day therefore have exactly the same time,
    // which the merge cases use to test ties.
    ReviewEntry review;
    review.id = id;
    review.card = card;
    review.timeMs = day * 86400000 + 3600000;
    review.grade = grade;
    review.tileSet = "Hiragana";
    return review;
  }
  // Removes every file of the folder, the record and its journal too.
  void RemoveAll() const {
    // Copies set aside after damage go too, which the damage test needs because it counts them
    // anew in each case.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry.path());
  }
  // The doubles are compared exactly, with no tolerance: schedules reached through a cache, a
  // merge or a replay must come from the same steps in the same order, and a review applied out of
  // turn may show only as a small difference.
  static void Same(const ReviewState& a, const ReviewState& b) {
    EXPECT_EQ(a.stability, b.stability);
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(a.due, b.due);
    EXPECT_EQ(a.lastReview, b.lastReview);
    EXPECT_EQ(a.reps, b.reps);
    EXPECT_EQ(a.lapses, b.lapses);
  }
};

// The player is in lower case because CardOf turns "ANN" into "ann". kA and kAWrite differ in
// nothing but the direction, so a test that finds one under the other's key has mixed up the
// directions.
const CardKey kA{"ann", "あ", "a", Direction::Read};
const CardKey kAWrite{"ann", "あ", "a", Direction::Write};
const CardKey kI{"ann", "い", "i", Direction::Read};

// A TileSet of kana rows: a stroke face (its symbol text given or not) and a text face.
std::unique_ptr<TileSet> KanaTileSet(const std::vector<std::pair<std::string, std::string>>& rows) {
  // All rows go into a single group, in the order given, so PairKey{0, n} names the n-th entry of
  // `rows`, counted from 0. Side 0 is the stroke face, whose symbol text becomes the card's
  // symbol, and side 1 the text face, which becomes its answer.
  auto tileSet = std::make_unique<TileSet>();
  auto* group = new MatchGroup(2);
  for (const auto& row : rows) {
    auto* stroke = new Stroke_TileTopper();
    stroke->SetSymbolText(row.first);
    auto* text = new Text_TileTopper();
    text->SetText(row.second.c_str());
    group->AddFace(0, stroke);
    group->AddFace(1, text);
  }
  tileSet->AppendGroup(group);
  return tileSet;
}

TEST_F(RecordStoreTest, TheOlderRecordIsImportedWithItsSchedulesCountsAndDaysExactly) {
  // Rows 0 and 1 have a schedule, row 2 has counts alone, so the import meets both kinds. The
  // entry [0, 1, 2] under row 0 means group 0, row 1, confused twice; after the import it must
  // name the card い / i instead of a position in the TileSet.
  const std::string json = R"({"players": [
    {"name": "Ann", "pairs": [
      {"group": 0, "row": 0, "shown": 7, "matched": 6, "missed": 2, "hinted": 1, "confusedWith": [[0, 1, 2]],
       "stability": 3.1726591234, "difficulty": 5.2838291187, "lastReview": "2026-12-26T03:00:00Z",
       "due": "2026-12-29T03:00:00Z", "reps": 4, "lapses": 1, "lastForgotten": false},
      {"group": 0, "row": 1, "shown": 3, "matched": 3, "missed": 0, "hinted": 0,
       "stability": 0.21230000000000001, "difficulty": 9.87654321, "lastReview": "2026-12-27T10:00:00Z",
       "due": "2026-12-28T10:00:00Z", "reps": 2, "lapses": 1, "lastForgotten": true},
      {"group": 0, "row": 2, "shown": 1, "matched": 1, "missed": 0, "hinted": 0}],
     "days": [["2026-12-26", 5, 0], ["2026-12-27", 2, 1]]}]})";
  LearningRecord old;
  ASSERT_TRUE(ReadLearningRecord(json, &old));
  ASSERT_EQ(old.players.size(), 1u);
  // The third row has no symbol text, which forces the fallback identity checked near the end.
  const auto tileSet = KanaTileSet({{"あ", "a"}, {"い", "i"}, {"", "u"}});
  RecordStore store;
  ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
  ASSERT_EQ(ImportLearningRecord(old, tileSet.get(), "HiraDemo", &store), StoreStatus::Ok);
  // A second import (at the next start, or on another machine) adds nothing.
  ASSERT_EQ(ImportLearningRecord(old, tileSet.get(), "HiraDemo", &store), StoreStatus::Ok);

  // A second store reads the file on its own, so the checks below see what was written and not the
  // importing store's memory.
  RecordStore read;
  ASSERT_EQ(read.Open("record.sqlite3"), StoreStatus::Ok);
  // Row 0 had 4 reps and row 1 had 2, yet each leaves one review: the older record knows only the
  // resulting schedule, so a single Imported entry carries that whole state. Row 2 has no schedule
  // and adds none, and the second import must not raise the number to 4.
  EXPECT_EQ(read.Reviews().size(), 2u) << "one imported review per scheduled pair";
  const CardRecord* a = read.Card(kA);
  const CardRecord* i = read.Card(kI);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(i, nullptr);
  // Stability and difficulty may differ by rounding in the last digits, while the times and counts
  // below have to match exactly.
  EXPECT_NEAR(a->state.stability, 3.1726591234, 1e-8);
  EXPECT_NEAR(a->state.difficulty, 5.2838291187, 1e-8);
  EXPECT_EQ(a->state.due, 1798513200);         // 2026-12-29T03:00:00Z
  EXPECT_EQ(a->state.lastReview, 1798254000);  // 2026-12-26T03:00:00Z
  EXPECT_EQ(a->state.reps, 4);
  EXPECT_EQ(a->state.lapses, 1);
  EXPECT_FALSE(a->state.lastForgotten);
  EXPECT_NEAR(i->state.stability, 0.2123, 1e-8);
  EXPECT_NEAR(i->state.difficulty, 9.87654321, 1e-8);
  EXPECT_TRUE(i->state.lastForgotten);
  // A card's `reviews` holds positions in Reviews(), not the entries themselves.
  EXPECT_EQ(read.Reviews()[a->reviews[0]].way, ReviewWay::Imported);
  EXPECT_EQ(a->shown, 7);
  EXPECT_EQ(a->matched, 6);
  EXPECT_EQ(a->missed, 2);
  EXPECT_EQ(a->hinted, 1);
  ASSERT_EQ(a->confusions.size(), 1u);
  // The confused card is identified by its symbol and answer, so the confusion keeps its meaning
  // in a TileSet that orders its rows differently.
  EXPECT_EQ(a->confusions[0].first, std::make_pair(std::string("い"), std::string("i")));
  EXPECT_EQ(a->confusions[0].second, 2);
  // The row without a symbol text keeps its counts under the fallback identity; it was never scheduled.
  const CardRecord* u = read.Card(CardKey{"ann", "HiraDemo:0:2", "", Direction::Read});
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->shown, 1);
  EXPECT_TRUE(u->state.IsNew());
  ASSERT_EQ(read.Days().size(), 2u);
  EXPECT_EQ(read.Days()[1].reviews, 2);
  EXPECT_EQ(read.Days()[1].learned, 1);
  EXPECT_EQ(read.Card(kAWrite), nullptr) << "the older record's schedule is the read card's";
}

TEST_F(RecordStoreTest, ASymbolIsOneCardInEveryTileSetThatDealsItAndDirectionsAndPartnersAreApart) {
  // あ stands at row 0 of one TileSet and row 2 of another, and both must give kA. In the third its
  // partner is ア instead of a, which makes it another card, because the answer is part of the key.
  const auto hiraDemo = KanaTileSet({{"あ", "a"}, {"い", "i"}});
  const auto lookAlikes = KanaTileSet({{"ぬ", "nu"}, {"め", "me"}, {"あ", "a"}, {"お", "o"}});
  const auto kanaPairs = KanaTileSet({{"あ", "ア"}});
  const auto unnamed = KanaTileSet({{"", "a"}});
  struct Case {
    const TileSet* tileSet;
    const char* name;
    PairKey pair;
    Direction direction;
    CardKey card;
  };
  const std::vector<Case> cases = {
      {hiraDemo.get(), "HiraDemo", {0, 0}, Direction::Read, kA},
      {lookAlikes.get(), "LookAlikes", {0, 2}, Direction::Read, kA},
      {lookAlikes.get(), "LookAlikes", {0, 2}, Direction::Write, kAWrite},
      {kanaPairs.get(), "KanaPairs", {0, 0}, Direction::Read, CardKey{"ann", "あ", "ア", Direction::Read}},
      {unnamed.get(), "Old", {0, 0}, Direction::Read, CardKey{"ann", "Old:0:0", "", Direction::Read}},
  };
  // The player is passed as "ANN" while the expected keys say "ann", so each case also checks that
  // the case of the name makes no second player.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardKey card;
    ASSERT_TRUE(CardOf(*c.tileSet, c.name, "ANN", c.pair, c.direction, &card));
    EXPECT_EQ(card, c.card);
  }
  CardKey none;
  // Row 2 is just past a group of two rows, and group 1 just past a TileSet of one group: CardOf
  // reports both as having no card.
  EXPECT_FALSE(CardOf(*hiraDemo, "HiraDemo", "Ann", PairKey{0, 2}, Direction::Read, &none));
  EXPECT_FALSE(CardOf(*hiraDemo, "HiraDemo", "Ann", PairKey{1, 0}, Direction::Read, &none));
  // The folder and the extension are dropped, the extension also when it is in capitals. The same
  // symbol file reached by another path thus keeps its name in fallback keys.
  EXPECT_EQ(TileSetNameOf("/usr/share/tessora/Hiragana.TIL"), "Hiragana");

  // Reviewed in one TileSet, the same card is due in the other.
  RecordStore store;
  ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
  ReviewEntry review = Review("", kA, 20813, 3);
  ASSERT_EQ(store.Append({review}), StoreStatus::Ok);
  CardKey inLookAlikes;
  // The review was stored under kA directly; the key is now derived from LookAlikes, and must lead
  // to the same card.
  ASSERT_TRUE(CardOf(*lookAlikes, "LookAlikes", "Ann", PairKey{0, 2}, Direction::Read, &inLookAlikes));
  ASSERT_NE(store.Card(inLookAlikes), nullptr);
  EXPECT_EQ(store.Card(inLookAlikes)->state.reps, 1);
}

TEST_F(RecordStoreTest, MergingTakesTheUnionOfReviewsSoEitherOrderGivesTheSameSchedulesAndTwiceChangesNothing) {
  // Two machines' records with reviews of the same card on either side, in interleaved order, one review
  // that both hold (merged once before), and a card only one side knows.
  struct Side {
    std::vector<ReviewEntry> reviews;
    std::vector<TallyEntry> tallies;
  };
  // Both sides hold this review under one id, and the id is what marks it as the same review.
  // tallyB starts as a copy of tallyA but gets its own id, so its counts are added to the other's
  // instead of being taken for a repeat.
  const ReviewEntry shared = Review("shared", kA, 20800, 3);
  TallyEntry tallyA;
  tallyA.id = "tally-a";
  tallyA.card = kA;
  tallyA.shown = 2;
  TallyEntry tallyB = tallyA;
  tallyB.id = "tally-b";
  tallyB.shown = 5;
  struct Case {
    const char* name;
    Side a, b;
  };
  // In the first case kA's merged days run 20800, 20802, 20805, 20810, 20820, taken from both
  // sides in turn, so neither side can simply append the other's reviews. In the second only the
  // id can settle the order of two reviews with equal times. In the last, the review of day 20700
  // goes before everything side a has, so a's whole schedule has to be worked out again.
  const std::vector<Case> cases = {
      {"interleaved",
       {{shared, Review("a1", kA, 20802, 3), Review("a2", kA, 20810, 1)}, {tallyA}},
       {{shared, Review("b1", kA, 20805, 3), Review("b2", kA, 20820, 3), Review("b3", kI, 20806, 1)}, {tallyB}}},
      {"same moment, order by id", {{Review("x", kA, 20800, 1)}, {}}, {{Review("y", kA, 20800, 3)}, {}}},
      {"one side empty", {{}, {}}, {{Review("b1", kAWrite, 20801, 3), Review("b2", kAWrite, 20803, 3)}, {tallyB}}},
      {"the later review is older than every other", {{Review("a1", kA, 20830, 3), Review("a2", kA, 20840, 3)}, {}},
       {{Review("b1", kA, 20700, 1)}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journals go with their databases, since SQLite looks for a -wal file beside a database
    // it opens and one from the previous case must not be there.
    for (const char* file : {"a.sqlite3", "b.sqlite3", "a.sqlite3-wal", "b.sqlite3-wal"}) std::remove(file);
    {
      // The inner scope closes both stores, so the merges below start from files and not from open
      // writers.
      RecordStore a, b;
      ASSERT_EQ(a.Open("a.sqlite3"), StoreStatus::Ok);
      ASSERT_EQ(b.Open("b.sqlite3"), StoreStatus::Ok);
      ASSERT_EQ(a.Append(c.a.reviews, c.a.tallies), StoreStatus::Ok);
      ASSERT_EQ(b.Append(c.b.reviews, c.b.tallies), StoreStatus::Ok);
    }
    RecordStore intoA, intoB;
    ASSERT_EQ(intoA.Open("a.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(intoB.Open("b.sqlite3"), StoreStatus::Ok);
    // The order matters: by the time b merges a's file, that file already holds b's own reviews as
    // well. They come back to b as duplicates and must not be added again.
    ASSERT_EQ(intoA.Merge("b.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(intoB.Merge("a.sqlite3"), StoreStatus::Ok);
    // Starts at a value that is not 0, so the check fails if Merge leaves the count untouched.
    size_t added = 99;
    ASSERT_EQ(intoA.Merge("b.sqlite3", &added), StoreStatus::Ok);
    EXPECT_EQ(added, 0u) << "merging twice adds nothing";
    // Both records on disk now hold the same reviews and schedules, cache and replay alike.
    RecordStore a, b;
    ASSERT_EQ(a.Open("a.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(b.Open("b.sqlite3"), StoreStatus::Ok);
    EXPECT_EQ(a.Reviews().size(), b.Reviews().size());
    ASSERT_EQ(a.Cards().size(), b.Cards().size());
    for (const auto& card : a.Cards()) {
      const CardRecord* other = b.Card(card.first);
      ASSERT_NE(other, nullptr) << card.first.symbol;
      Same(card.second.state, other->state);
      // The stored schedule is compared with one computed afresh from the log, so two caches that
      // are wrong in the same way would still be noticed.
      Same(card.second.state, a.Replayed(card.first));
      EXPECT_EQ(card.second.reviews.size(), other->reviews.size());
      EXPECT_EQ(card.second.shown, other->shown);
      // A card can have counts and no review: in the case with one side empty, tallyB belongs to
      // kA while the reviews are kAWrite's. back() on that empty list would be undefined.
      // Otherwise the state after the card's last review is the card's state.
      if (!card.second.reviews.empty()) Same(a.Reviews()[card.second.reviews.back()].after, card.second.state);
    }
  }
}

// Each side counts 2 shown and 1 missed, so the sums are 4 and 2. Had the second merge added b's
// tally again, they would be 6 and 3.
TEST_F(RecordStoreTest, TheCountsOfBothMachinesAddUpOnceEach) {
  TallyEntry tally;
  tally.id = "t1";
  tally.card = kA;
  tally.shown = 2;
  tally.missed = 1;
  {
    RecordStore a, b;
    ASSERT_EQ(a.Open("a.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(b.Open("b.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(a.Append({}, {tally}), StoreStatus::Ok);
    // Only the id changes. Equal counts under a new id are a separate tally, not a repeat of the
    // first.
    tally.id = "t2";
    ASSERT_EQ(b.Append({}, {tally}), StoreStatus::Ok);
    ASSERT_EQ(a.Merge("b.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(a.Merge("b.sqlite3"), StoreStatus::Ok);
  }
  RecordStore a;
  ASSERT_EQ(a.Open("a.sqlite3"), StoreStatus::Ok);
  EXPECT_EQ(a.Card(kA)->shown, 4);
  EXPECT_EQ(a.Card(kA)->missed, 2);
}

// A record of many reviews whose file is then damaged.
class RecordDamageTest : public RecordStoreTest {
 protected:
  // Gives 300 cards of 10 reviews each, so that the file spans many pages and damage to one of
  // them leaves others to read.
  static constexpr int kReviews = 3000;
  void WriteRecord() {
    RecordStore store;
    ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    std::vector<ReviewEntry> reviews;
    for (int n = 0; n < kReviews; ++n) {
      // n % 300 picks the card and n / 300 the day: review 301 is the second one of "symbol1", on
      // day 20801.
      CardKey card{"ann", "symbol" + std::to_string(n % 300), "answer", Direction::Read};
      reviews.push_back(Review("id" + std::to_string(n), card, 20800 + n / 300, 3));
    }
    ASSERT_EQ(store.Append(reviews), StoreStatus::Ok);
    // Everything into the file itself, none left in the journal.
  }
  std::vector<std::string> Damaged() const {
    std::vector<std::string> names;
    // Counts incidents, not files: the journal of a damaged record may be set aside along with it
    // and must not look like a second copy. The match has to be at the start of the name, so the
    // live record itself is left out.
    for (const std::string& name : FileNames())
      if (name.find("record.sqlite3.damaged-") == 0 && name.find("-wal") == std::string::npos) names.push_back(name);
    return names;
  }
};

TEST_F(RecordDamageTest, ADamagedRecordIsCopiedAsideAndWhatCanStillBeReadGoesIntoAFreshOne) {
  struct Case {
    const char* name;
    void (*spoil)();  // damages record.sqlite3
    size_t atLeast;   // reviews that must come through
  };
  // The lower bounds differ with the damage: one bad page must leave at least 1500 of the 3000
  // reviews, a file cut to 20 pages at least 100, and a file of plain text has nothing to give.
  // The cut relies on the record being longer than 4096 * 20 = 81920 bytes, as truncate would
  // lengthen a shorter file.
  const std::vector<Case> cases = {
      {"a byte flipped in a page of reviews",
       [] {
         // The page header of a leaf page in the middle: its type byte no longer names a page type.
         std::fstream file("record.sqlite3", std::ios::in | std::ios::out | std::ios::binary);
         // Opened for both reading and writing because writing alone would empty the file. The
         // integer divisions round down to a page boundary: a file of 409600 bytes has 100 pages,
         // so the byte goes to 4096 * 50 = 204800, the first byte of a page.
         file.seekg(0, std::ios::end);
         const std::streamoff size = file.tellg();
         const std::streamoff page = 4096 * (size / 4096 / 2);
         file.seekp(page);
         file.put(static_cast<char>(0x55));
       },
       kReviews / 2},
      {"cut short", [] { ASSERT_EQ(truncate("record.sqlite3", 4096 * 20), 0); }, 100},
      {"no database at all",
       [] {
         std::ofstream file("record.sqlite3", std::ios::binary | std::ios::trunc);
         file << "these are not the pages of a record";
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveAll();
    WriteRecord();
    {
      // Checkpointed into the file, so that the damage hits the reviews.
      RecordStore store;
      ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    }
    // SQLite prefers a page in the journal to the one in the database, so a journal left here
    // could hide the damage.
    std::remove("record.sqlite3-wal");
    c.spoil();
    std::string notice;
    size_t carried = 0;
    {
      RecordStore store;
      ASSERT_EQ(store.Open("record.sqlite3", ReviewPolicy(), &notice), StoreStatus::Ok);
      EXPECT_NE(notice.find("was damaged"), std::string::npos) << notice;
      // The upper bound of 3000 catches reviews carried over twice, for instance when they are
      // read by more than one route.
      EXPECT_GE(store.Reviews().size(), c.atLeast);
      EXPECT_LT(store.Reviews().size(), static_cast<size_t>(kReviews) + 1);
      ASSERT_EQ(Damaged().size(), 1u);
      // The fresh record holds what was carried and takes new reviews.
      ASSERT_EQ(store.Append({Review("new", kA, 20900, 3)}), StoreStatus::Ok);
      // Taken after the append, so it includes the new review, and the next open must find exactly
      // this many.
      carried = store.Reviews().size();
    }
    {
      RecordStore again;
      std::string quiet;
      ASSERT_EQ(again.Open("record.sqlite3", ReviewPolicy(), &quiet), StoreStatus::Ok);
      EXPECT_EQ(quiet, "") << "told once";
      EXPECT_EQ(again.Reviews().size(), carried);
    }
    // A second incident keeps the first one's copy.
    c.spoil();
    RecordStore third;
    // Emptied so that the first incident's text can't satisfy the check below.
    notice.clear();
    ASSERT_EQ(third.Open("record.sqlite3", ReviewPolicy(), &notice), StoreStatus::Ok);
    EXPECT_NE(notice, "");
    EXPECT_EQ(Damaged().size(), 2u);
  }
}

TEST_F(RecordStoreTest, AFileInTheRecordsPlaceIsToldAndTheReviewsWaitInMemory) {
  struct Case {
    const char* name;
    void (*spoil)();
    StoreStatus status;
  };
  const std::vector<Case> cases = {
      {"folder", [] { mkdir("record.sqlite3", 0755); }, StoreStatus::NotAFile},
      {"FIFO", [] { mkfifo("record.sqlite3", 0644); }, StoreStatus::NotAFile},
      {"dangling link", [] { ASSERT_EQ(symlink("nowhere/record", "record.sqlite3"), 0); }, StoreStatus::Dangling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    RecordStore store;
    // Open fails, yet the store stays usable: Append reports the same status, applies the review
    // to the card in memory and keeps it as pending.
    EXPECT_EQ(store.Open("record.sqlite3"), c.status);
    EXPECT_EQ(store.Append({Review("r1", kA, 20800, 3)}), c.status);
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(store.Card(kA)->state.reps, 1) << "the record in memory has it";
    // remove takes away the FIFO or the link itself, not the link's target, and rmdir is for the
    // folder. A call that finds nothing left just fails, so one pair of lines serves every case.
    std::remove("record.sqlite3");
    rmdir("record.sqlite3");
    // The store is not opened again: the next Append tries the file anew and takes the waiting r1
    // along with r2, hence two reviews on disk.
    EXPECT_EQ(store.Append({Review("r2", kA, 20801, 3)}), StoreStatus::Ok);
    RecordStore read;
    ASSERT_EQ(read.Open("record.sqlite3"), StoreStatus::Ok);
    EXPECT_EQ(read.Reviews().size(), 2u);
    RemoveAll();
  }
}

TEST_F(RecordStoreTest, ARecordBehindASymlinkIsWrittenThroughIt) {
  // The target is created first, because a link to a file that doesn't exist is refused as
  // Dangling.
  mkdir("shared", 0755);
  {
    RecordStore store;
    ASSERT_EQ(store.Open("shared/record.sqlite3"), StoreStatus::Ok);
  }
  ASSERT_EQ(symlink("shared/record.sqlite3", "record.sqlite3"), 0);
  {
    RecordStore store;
    ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(store.Append({Review("r1", kA, 20800, 3)}), StoreStatus::Ok);
  }
  struct stat st;
  // lstat describes the link itself, where stat would follow it. Saving by renaming a new file
  // into place would have left a regular file here and the shared record without the review.
  ASSERT_EQ(lstat("record.sqlite3", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  RecordStore shared;
  ASSERT_EQ(shared.Open("shared/record.sqlite3"), StoreStatus::Ok);
  EXPECT_EQ(shared.Reviews().size(), 1u);
}

TEST_F(RecordStoreTest, ReplayingTheLogGivesTheCachedSchedulesAlsoWhenReviewsArriveOutOfOrder) {
  RecordStore store;
  ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
  // Grades of several cards over weeks, one batch dated before another already written (a second
  // process's Game that ended later), and a forgotten card.
  std::vector<ReviewEntry> first, late;
  int n = 0;
  for (int64_t day = 20800; day < 20860; day += 3)
    for (const CardKey& card : {kA, kI, kAWrite}) {
      const int grade = (day / 3 + n) % 4 == 0 ? 1 : 3;
      first.push_back(Review("f" + std::to_string(n++), card, day, grade));
    }
  // Nine reviews from day 20801 to 20857, every one graded 1. They lie after kA's first review and
  // not beyond its last day, so appending them changes schedules already cached from the first
  // batch.
  for (int64_t day = 20801; day < 20860; day += 7) late.push_back(Review("l" + std::to_string(n++), kA, day, 1));
  ASSERT_EQ(store.Append(first), StoreStatus::Ok);
  ASSERT_EQ(store.Append(late), StoreStatus::Ok);
  RecordStore read;
  ASSERT_EQ(read.Open("record.sqlite3"), StoreStatus::Ok);
  for (const CardKey& card : {kA, kI, kAWrite}) {
    SCOPED_TRACE(card.symbol + (card.direction == Direction::Write ? " write" : " read"));
    const CardRecord* cached = read.Card(card);
    ASSERT_NE(cached, nullptr);
    // Replayed from the start with the review rules, in time order.
    std::vector<const ReviewEntry*> ordered;
    for (size_t at : cached->reviews) ordered.push_back(&read.Reviews()[at]);
    std::sort(ordered.begin(), ordered.end(),
              [](const ReviewEntry* a, const ReviewEntry* b) { return a->timeMs < b->timeMs; });
    ReviewState state;
    for (const ReviewEntry* review : ordered) {
      state = ApplyReview(state, *review, ReviewPolicy());
      // Checked after every review, because a late arrival changes the states of the reviews that
      // follow it and not just the final one.
      Same(review->after, state);
    }
    Same(cached->state, state);
    // The store that took both batches must agree with the one that read the file, although it had
    // to correct its schedules while open.
    Same(store.Card(card)->state, state);
  }
  // Confirms that forgotten reviews really took part; without one the comparison would prove much
  // less.
  EXPECT_GT(read.Card(kA)->state.lapses, 0);
}

}  // namespace

// Weights the player kept from a fit: the player's cards of that direction are scheduled by them from
// then on, read back so from the file and across a merge; another player and the other direction keep
// the defaults; going back to the defaults gives the default schedule again.
TEST_F(RecordStoreTest, KeptWeightsScheduleThePlayersCardsOfTheirDirectionAsTheModelSays) {
  FsrsWeights fitted = Fsrs::DefaultWeights();
  fitted[2] = 12.0;  // a first Good remembered far longer
  const CardKey bob{"bob", "あ", "a", Direction::Read};
  {
    RecordStore store;
    ASSERT_EQ(store.Open("record.sqlite3"), StoreStatus::Ok);
    // Three cards get the same grade at the same time, so they start with equal schedules, and any
    // difference afterwards comes from the weights.
    ASSERT_EQ(store.Append({Review("1", kA, 20000, 3), Review("2", kAWrite, 20000, 3), Review("3", bob, 20000, 3)}),
              StoreStatus::Ok);
    const ReviewState before = store.Card(kA)->state;
    // Dated a day after the review, and no review follows: the change in kA's schedule shows that
    // setting weights recomputes reviews already in the log.
    ASSERT_EQ(store.SetWeights("ann", Direction::Read, &fitted, 20001LL * 86400000), StoreStatus::Ok);
    const ReviewState after = store.Card(kA)->state;
    ReviewPolicy policy;
    policy.readWeights = fitted;
    // This one entry also stands in for the reviews of kAWrite and bob in the comparisons, since
    // time and grade are the same for all three.
    ReviewEntry first = Review("1", kA, 20000, 3);
    Same(after, ReplayCard({&first}, policy));
    EXPECT_GT(after.due, before.due) << "the fitted first stability puts the next review later";
    Same(store.Card(kAWrite)->state, ReplayCard({&first}, ReviewPolicy()));
  }
  RecordStore read;
  ASSERT_EQ(read.Open("record.sqlite3"), StoreStatus::Ok);
  // Null means that nothing was kept and the defaults apply, so the writing direction and bob must
  // both give null.
  ASSERT_NE(read.Weights("ann", Direction::Read), nullptr);
  EXPECT_EQ(*read.Weights("ann", Direction::Read), fitted);
  EXPECT_EQ(read.Weights("ann", Direction::Write), nullptr);
  EXPECT_EQ(read.Weights("bob", Direction::Read), nullptr);
  ReviewEntry first = Review("1", kA, 20000, 3);
  ReviewPolicy policy;
  policy.readWeights = fitted;
  Same(read.Card(kA)->state, ReplayCard({&first}, policy));
  Same(read.Card(bob)->state, ReplayCard({&first}, ReviewPolicy()));

  // Another machine's record takes the choice with the reviews.
  {
    // The other record starts empty and is never given weights itself, so the fitted schedule can
    // only have come with the merge.
    RecordStore other;
    ASSERT_EQ(other.Open("other.sqlite3"), StoreStatus::Ok);
    ASSERT_EQ(other.Merge("record.sqlite3"), StoreStatus::Ok);
    Same(other.Card(kA)->state, ReplayCard({&first}, policy));
  }
  // Passing null goes back to the defaults, dated a day after the earlier choice. The schedule
  // must again equal a replay under a plain ReviewPolicy, with no trace of the fitted value.
  ASSERT_EQ(read.SetWeights("ann", Direction::Read, nullptr, 20002LL * 86400000), StoreStatus::Ok);
  EXPECT_EQ(read.Weights("ann", Direction::Read), nullptr);
  Same(read.Card(kA)->state, ReplayCard({&first}, ReviewPolicy()));
}
