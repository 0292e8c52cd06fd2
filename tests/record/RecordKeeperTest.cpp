// The record keeper across Games and writes: every Game's counts and reviews in the one record, what
// another copy of the program wrote kept, a failed write told once and written later, a miss booked to
// the pairs of both Tiles (also where two rows share a romanization), and grading outside a Game.

#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "faces/Text_TileTopper.h"
#include "game/GameTestSupport.h"
#include "platform/ByteIO.h"
#include "platform/Dialog.h"
#include "platform/TextCodec.h"
#include "record/RecordClock.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"
#include "record/CardOf.h"
#include "record/RecordKeeper.h"
#include "scores/WorkDirFixture.h"
#include "support/LetterTiles.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {

class RecordKeeperTest : public WorkDirTest {
 protected:
  void SetUp() override {
    WorkDirTest::SetUp();
    tileSet_ = LetterTileSet();
    tileSet_->LinkPartners(true);
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& info) {
      boxes_.push_back(info.text);
      return 1;
    });
  }
  void TearDown() override {
    plat::SetMessageBoxResponder(nullptr);
    plat::SetWriteFailureAfter(SIZE_MAX);
    WorkDirTest::TearDown();
  }

  // Starts a Game of every row of the TileSet for the player, counted by `keeper`.
  void StartGame(RecordKeeper& keeper, const std::string& player, const std::string& fileName = "Letters.til") {
    if (keeper.Path().empty()) keeper.Open(Record(), dir_);
    game_ = std::make_unique<Game>();
    keeper.Begin(game_.get(), tileSet_.get(), fileName, player);
    PtrVector<TileTopper> faces;
    for (int32_t g = 0; g < tileSet_->GroupCount(); ++g) tileSet_->GroupAt(g)->DealRow(0, &faces);
    ASSERT_EQ(game_->TakeFaces(faces), 0);
    game_->AttachWindow(window_.id());
    ASSERT_EQ(game_->DealAll(7, 30), 0);
    window_.Route(game_.get());
  }
  void Click(const std::string& text) {
    Tile* tile = LiveTileShowing(game_->CurrentScreen(), text);
    ASSERT_NE(tile, nullptr) << text;
    window_.ClickAt(tile);
  }
  void Solve() {
    while (game_->CurrentScreen() != nullptr && !game_->IsFinished()) {
      if (Tile* selected = game_->CurrentScreen()->SelectedTile()) window_.ClickAt(selected);
      gametest::SolveCurrentScreen(*game_, window_);
    }
  }
  // No file of this process can grow while the disk is full.
  static void DiskFull(bool full) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = full ? 0 : limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::string Record() const { return dir_ + "/record.sqlite3"; }
  // The pair's counts and schedule as the record on disk holds them now (read by a fresh keeper).
  PairCounts Stored(const std::string& name, int32_t group, const std::string& fileName = "Letters.til",
                    Direction direction = Direction::Read) const {
    RecordKeeper reader;
    reader.Open(Record(), dir_);
    const PlayerRecord record = reader.RecordOf(*tileSet_, fileName, name, direction);
    const PairCounts* counts = record.Find(PairKey{group, 0});
    return counts != nullptr ? *counts : PairCounts();
  }

  boardtest::FakeTicks ticks_;
  boardtest::BoardWindow window_{640, 400};
  std::unique_ptr<TileSet> tileSet_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> boxes_;
};

TEST_F(RecordKeeperTest, TwoCopiesOfTheProgramWritingTheRecordLoseNothingAndTheOlderFileIsImportedOnce) {
  WriteText("Letters.stats.json", R"({"players": [{"name": "Bob", "pairs": []},
      {"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 0}]}]})");
  RecordKeeper first, second;
  StartGame(first, "Ann");
  Click("a");
  Click("I");
  Solve();
  // Another copy of the program, started before the first one wrote, plays a clean Game and writes first.
  StartGame(second, "ANN");
  Solve();
  ASSERT_EQ(second.Save(), kRecordOk);
  ASSERT_EQ(first.Save(), kRecordOk);

  const PairCounts a = Stored("Ann", 0);
  EXPECT_EQ(a.shown, 2 + 1 + 2);  // a's pair came back on a second Screen after the miss
  EXPECT_EQ(a.matched, 2 + 1 + 2);
  EXPECT_EQ(a.missed, 1);
  EXPECT_EQ(a.schedule.reps, 1) << "the day's first review schedules; the second is kept and schedules nothing";
  {
    RecordKeeper reader;
    reader.Open(Record(), dir_);
    CardKey card;
    ASSERT_TRUE(CardOf(*tileSet_, "Letters", "Ann", PairKey{0, 0}, Direction::Read, &card));
    const size_t played = static_cast<size_t>(
        std::count_if(reader.Store().Reviews().begin(), reader.Store().Reviews().end(),
                      [&card](const ReviewEntry& r) { return r.card == card && r.way != ReviewWay::Imported; }));
    EXPECT_EQ(played, 2u) << "both Games' reviews are kept";
  }
  EXPECT_EQ(first.Save(), kRecordOk) << "nothing more to add";
  EXPECT_EQ(Stored("Ann", 0).shown, 5);
  EXPECT_EQ(ReadFile("Letters.stats.json").empty(), false) << "the older file stays as a backup";
}

// A file-sync tool left two conflict copies beside the record: both are merged at start, moved aside
// and told once; the next start finds nothing more to merge.
TEST_F(RecordKeeperTest, ConflictCopiesBesideTheRecordAreMergedAtStartMovedAsideAndToldOnce) {
  const std::vector<std::string> copies = {"record (conflicted copy 2027-01-02).sqlite3",
                                           "record.sync-conflict-20270102-101010.sqlite3"};
  for (size_t n = 0; n < copies.size(); ++n) {
    RecordStore copy;
    ASSERT_EQ(copy.Open(dir_ + "/" + copies[n]), StoreStatus::Ok);
    ReviewEntry review;
    review.card = CardKey{"ann", "Letters:" + std::to_string(n) + ":0", "", Direction::Read};
    review.timeMs = 1798254000000 + static_cast<int64_t>(n);
    ASSERT_EQ(copy.Append({review}), StoreStatus::Ok);
  }
  WriteText("conflict notes.txt", "not a record");
  {
    RecordKeeper keeper;
    keeper.Open(Record(), dir_);
    EXPECT_EQ(keeper.Store().Reviews().size(), 2u);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("merged with 2 copies"), std::string::npos) << boxes_[0];
  }
  for (const std::string& copy : copies) EXPECT_TRUE(Exists(copy + ".merged")) << copy;
  EXPECT_TRUE(Exists("conflict notes.txt")) << "a file that is no record stays as it is";
  RecordKeeper again;
  again.Open(Record(), dir_);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Stored("Ann", 1).schedule.reps, 1);
}

// Every graded pair counts once on its day for the plot of reviews, however many saves follow.
TEST_F(RecordKeeperTest, TheDaysReviewsReachTheFileOnceEach) {
  RecordKeeper keeper;
  keeper.SetClock([] { return int64_t{1798300800}; });  // 2026-12-26T12:00:00Z
  for (int game = 0; game < 2; ++game) {
    StartGame(keeper, "Ann");
    Solve();
    ASSERT_EQ(keeper.Save(), kRecordOk);
    ASSERT_EQ(keeper.Save(), kRecordOk);
  }
  RecordKeeper reader;
  reader.Open(Record(), dir_);
  const PlayerRecord record = reader.RecordOf(*tileSet_, "Letters.til", "Ann");
  ASSERT_EQ(record.days.size(), 1u);
  EXPECT_EQ(record.days[0].day, 1798300800 / 86400);
  EXPECT_EQ(record.days[0].reviews, 2 * 3) << "two Games of four pairs, whose last match is forced and no review";
  EXPECT_EQ(reader.Store().Reviews().size(), 6u);
}

TEST_F(RecordKeeperTest, AFailedWriteIsToldOnceAndItsReviewsReachTheRecordWithTheNextWrite) {
  struct Case {
    const char* name;
    bool beforeOpen;                           // something in the record's place from the start
    std::function<void(RecordKeeper&)> spoil;
    std::function<void(RecordKeeper&)> mend;
    std::string told;  // a part of the one box
  };
  sqlite3* holder = nullptr;
  const auto unlink = [this](RecordKeeper&) {
    std::remove(Record().c_str());
    rmdir(Record().c_str());
  };
  const std::vector<Case> cases = {
      {"full disk", false, [](RecordKeeper&) { DiskFull(true); }, [](RecordKeeper&) { DiskFull(false); },
       "Your hard drive is full."},
      {"folder", true, [this](RecordKeeper&) { mkdir(Record().c_str(), 0755); }, unlink, "record.sqlite3\" is a folder."},
      {"FIFO", true, [this](RecordKeeper&) { mkfifo(Record().c_str(), 0644); }, unlink,
       "record.sqlite3\" is not a regular file."},
      {"device link", true, [this](RecordKeeper&) { ASSERT_EQ(symlink("/dev/null", Record().c_str()), 0); }, unlink,
       "record.sqlite3\" is not a regular file."},
      {"dangling link", true, [this](RecordKeeper&) { ASSERT_EQ(symlink("gone/record", Record().c_str()), 0); }, unlink,
       "is a symbolic link to a file that does not exist"},
      {"locked", false,
       [this, &holder](RecordKeeper& k) {
         k.Store().SetBusyTimeoutMs(50);
         ASSERT_EQ(sqlite3_open(Record().c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&holder](RecordKeeper&) {
         sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
       },
       "is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    std::remove(Record().c_str());
    RecordKeeper keeper;
    if (c.beforeOpen) c.spoil(keeper);
    keeper.Open(Record(), dir_);
    if (!c.beforeOpen) c.spoil(keeper);
    StartGame(keeper, "Ann");
    Click("a");
    Click("I");
    EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
    Solve();
    EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
    // A Game of another player in between keeps them too.
    StartGame(keeper, "Bob");
    ASSERT_EQ(boxes_.size(), 1u) << "told once: " << boxes_.back();
    EXPECT_NE(boxes_[0].find(c.told), std::string::npos) << boxes_[0];

    c.mend(keeper);
    EXPECT_EQ(keeper.Save(), kRecordOk);
    EXPECT_FALSE(keeper.Store().HasPending());
    EXPECT_EQ(Stored("Ann", 0).missed, 1);
    EXPECT_EQ(Stored("Ann", 0).shown, 2);
    EXPECT_EQ(Stored("Ann", 1).missed, 1);
    EXPECT_EQ(Stored("Ann", 1).schedule.reps, 1);
    keeper.Stop();
  }
  // Told again once a write succeeded in between.
  RecordKeeper keeper;
  StartGame(keeper, "Ann");
  DiskFull(true);
  Solve();
  boxes_.clear();
  EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
  DiskFull(false);
  EXPECT_EQ(keeper.Save(), kRecordOk);
  StartGame(keeper, "Ann");
  Solve();
  DiskFull(true);
  EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
  DiskFull(false);
  EXPECT_EQ(boxes_.size(), 2u);
}

// Two rows share a romanization: "HA" and "KA" (two kana) are both read "a", each row with its own
// "a" Tile, and either "a" matches either kana. "NU" stands alone.
std::unique_ptr<TileSet> SharedRomanizationTileSet() {
  auto tileSet = std::make_unique<TileSet>();
  for (const auto& row : std::vector<std::pair<const char*, const char*>>{{"HA", "a"}, {"KA", "a"}, {"NU", "nu"}}) {
    auto* group = new MatchGroup(2);
    for (int side = 0; side < 2; ++side) {
      auto* face = new Text_TileTopper();
      face->SetText(side == 0 ? row.first : row.second);
      face->SetTextColor(side == 0 ? 0x000000 : 0x0000FF);
      group->AddFace(side, face);
    }
    tileSet->AppendGroup(group);
  }
  tileSet->LinkPartners(true);
  return tileSet;
}

TEST_F(RecordKeeperTest, AWrongPickWithASharedRomanizationCountsForThePairItCouldStillBeMatchedIn) {
  tileSet_ = SharedRomanizationTileSet();
  RecordKeeper keeper;
  StartGame(keeper, "Ann", "Kana.til");
  // KA is matched with the "a" dealt from HA's row: the match counts for KA's pair.
  const TileTopper* haA = tileSet_->GroupAt(0)->FaceOfRow(0, 1);
  Tile* haATile = nullptr;
  for (int32_t i = 0; i < game_->CurrentScreen()->Tiles().Count(); ++i)
    if (game_->CurrentScreen()->Tiles().At(i)->Face() == haA) haATile = game_->CurrentScreen()->Tiles().At(i);
  ASSERT_NE(haATile, nullptr);
  Click("KA");
  window_.ClickAt(haATile);
  ASSERT_TRUE(haATile->IsRemoved());
  // The "a" left (dealt from KA's row) can only go with HA now: picking NU for it is HA's miss.
  Click("a");
  Click("NU");
  Solve();
  ASSERT_EQ(keeper.Save(), kRecordOk);

  const PairCounts ha = Stored("Ann", 0, "Kana.til");
  const PairCounts ka = Stored("Ann", 1, "Kana.til");
  const PairCounts nu = Stored("Ann", 2, "Kana.til");
  EXPECT_EQ(ka.matched, 1);
  EXPECT_EQ(ka.missed, 0);
  EXPECT_TRUE(ka.confusedWith.empty());
  EXPECT_FALSE(ka.schedule.lastForgotten) << "KA was recalled";
  EXPECT_EQ(ha.missed, 1);
  ASSERT_EQ(ha.confusedWith.size(), 1u);
  EXPECT_EQ(ha.confusedWith[0].pair, (PairKey{2, 0}));
  EXPECT_TRUE(ha.schedule.lastForgotten);
  EXPECT_EQ(nu.missed, 1);
  ASSERT_EQ(nu.confusedWith.size(), 1u);
  EXPECT_EQ(nu.confusedWith[0].pair, (PairKey{0, 0}));
  EXPECT_TRUE(nu.schedule.lastForgotten);
}

TEST_F(RecordKeeperTest, GradingOutsideAGameSchedulesOnlyThatDirectionsCardAndWritesIt) {
  int64_t now = 1798254000;
  const Fsrs fsrs;
  RecordKeeper keeper;
  keeper.SetClock([&now] { return now; });
  keeper.Open(Record(), dir_);
  // Without a Game: straight into the record.
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{2, 0}, Direction::Write,
                                    ReviewWay::Writing, 3, 1500),
            kRecordOk);
  const ReviewState first = fsrs.Review(ReviewState(), Grade::Good, now);
  EXPECT_EQ(Stored("Ann", 2, "Letters.til", Direction::Write).schedule.due, first.due);
  EXPECT_TRUE(Stored("Ann", 2).schedule.IsNew()) << "writing leaves the read card alone";
  EXPECT_EQ(keeper.Store().Reviews().back().responseMs, 1500);
  EXPECT_EQ(keeper.Store().Reviews().back().way, ReviewWay::Writing);
  for (const PairKey& missing : {PairKey{4, 0}, PairKey{0, 1}, PairKey{-1, 0}})
    EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", missing, Direction::Write,
                                      ReviewWay::Writing, 3),
              kRecordNoSuchPair);
  for (int32_t grade : {0, 5})
    EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{2, 0}, Direction::Write,
                                      ReviewWay::Writing, grade),
              kRecordNoSuchPair);
  EXPECT_EQ(keeper.Store().Reviews().size(), 1u);

  // A typed answer during a Game of the same record: in the Game's record and on disk at once.
  now += 2 * 86400;
  StartGame(keeper, "Ann");
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "ANN", PairKey{2, 0}, Direction::Read,
                                    ReviewWay::Typed, 1),
            kRecordOk);
  const ReviewState read = fsrs.Review(ReviewState(), Grade::Again, now);
  EXPECT_EQ(keeper.RecordOf(*tileSet_, "Letters.til", "Ann").Find(PairKey{2, 0})->schedule.due, read.due);
  EXPECT_EQ(Stored("Ann", 2).schedule.due, read.due);
  EXPECT_EQ(Stored("Ann", 2, "Letters.til", Direction::Write).schedule.due, first.due);
}

TEST_F(RecordKeeperTest, TheRetentionSettingTakesSeventyToNinetySevenPercentAndSchedulesForIt) {
  const std::vector<std::pair<const char*, double>> settings = {
      {"90", 0.90}, {"70", 0.70}, {"97", 0.97}, {"85", 0.85}, {"69", 0.85}, {"98", 0.85}, {"100", 0.85},
      {"", 0.85},   {"8O", 0.85}, {" 80", 0.85}, {"-80", 0.85}, {"80.5", 0.85}, {"080", 0.85}};
  for (const auto& setting : settings) EXPECT_DOUBLE_EQ(RetentionFromSetting(setting.first), setting.second) << setting.first;

  int64_t now = 1798254000;
  RecordKeeper keeper;
  keeper.SetClock([&now] { return now; });
  keeper.Open(Record(), dir_);
  keeper.SetRetention(RetentionFromSetting("70"));
  ASSERT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{1, 0}, Direction::Read,
                                    ReviewWay::Typed, 3),
            kRecordOk);
  const int64_t due = keeper.RecordOf(*tileSet_, "Letters.til", "Ann").Find(PairKey{1, 0})->schedule.due;
  EXPECT_EQ(due, Fsrs(0.70).Review(ReviewState(), Grade::Good, now).due);
  EXPECT_GT(due, Fsrs(0.90).Review(ReviewState(), Grade::Good, now).due) << "a lower retention waits longer";
}

}  // namespace
