// The record keeper across Games and saves: this run's counts added to the file as it is at the save,
// a failed save told once, a miss booked to the pairs of both Tiles (also where two rows share a
// romanization), and grading outside a Game.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    SetRecordClock(nullptr);
    WorkDirTest::TearDown();
  }

  // Starts a Game of every row of the TileSet for the player, counted by `keeper`.
  void StartGame(RecordKeeper& keeper, const std::string& player, const std::string& fileName = "Letters.til") {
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
  static PairCounts Stored(const std::string& name, int32_t group, const std::string& path = "Letters.stats.json") {
    LearningRecord record;
    LoadRecordFile(path, &record);
    const PlayerRecord* player = record.Find(name);
    const PairCounts* counts = player != nullptr ? player->Find(PairKey{group, 0}) : nullptr;
    return counts != nullptr ? *counts : PairCounts();
  }

  boardtest::FakeTicks ticks_;
  boardtest::BoardWindow window_{640, 400};
  std::unique_ptr<TileSet> tileSet_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> boxes_;
};

TEST_F(RecordKeeperTest, ASaveAddsThisRunsCountsToTheFileAsItIsThen) {
  WriteText("Letters.stats.json", R"({"players": [{"name": "Bob", "pairs": []},
      {"name": "Ann", "pairs": [{"group": 0, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 0}]}]})");
  RecordKeeper first, second;
  StartGame(first, "Ann");
  Click("a");
  Click("I");
  Solve();
  // Another copy of the program, started before the first one saved, plays a clean Game and saves first.
  StartGame(second, "ANN");
  Solve();
  ASSERT_EQ(second.Save(), kRecordOk);
  ASSERT_EQ(SaveRecordFile("Letters.stats.json", PlayerRecord{"Cy", {}}), kRecordOk);
  ASSERT_EQ(first.Save(), kRecordOk);

  const PairCounts a = Stored("Ann", 0);
  EXPECT_EQ(a.shown, 2 + 1 + 2);  // a's pair came back on a second Screen after the miss
  EXPECT_EQ(a.matched, 2 + 1 + 2);
  EXPECT_EQ(a.missed, 1);
  // The later review (the first keeper's Game ended after the second's began, but both are dated now):
  // one of the two Games' grades, never a mix.
  EXPECT_EQ(a.schedule.reps, 1);
  LearningRecord record;
  ASSERT_EQ(LoadRecordFile("Letters.stats.json", &record), kRecordOk);
  ASSERT_EQ(record.players.size(), 3u);
  EXPECT_EQ(record.players[0].name, "Bob");
  EXPECT_EQ(record.players[2].name, "Cy");
  // The keeper's record is now the file's: both runs' counts.
  EXPECT_EQ(first.Player().Find(PairKey{0, 0})->shown, 5);
  EXPECT_EQ(first.Save(), kRecordOk) << "nothing more to add";
  EXPECT_EQ(Stored("Ann", 0).shown, 5);
}

// Every graded pair counts once on its day for the plot of reviews, however many saves follow.
TEST_F(RecordKeeperTest, TheDaysReviewsReachTheFileOnceEach) {
  SetRecordClock([] { return int64_t{1798300800}; });  // 2026-12-26T12:00:00Z
  RecordKeeper keeper;
  for (int game = 0; game < 2; ++game) {
    StartGame(keeper, "Ann");
    Solve();
    ASSERT_EQ(keeper.Save(), kRecordOk);
    ASSERT_EQ(keeper.Save(), kRecordOk);
  }
  LearningRecord record;
  ASSERT_EQ(LoadRecordFile("Letters.stats.json", &record), kRecordOk);
  ASSERT_NE(record.Find("Ann"), nullptr);
  ASSERT_EQ(record.Find("Ann")->days.size(), 1u);
  EXPECT_EQ(record.Find("Ann")->days[0].day, 1798300800 / 86400);
  EXPECT_EQ(record.Find("Ann")->days[0].reviews, 2 * 3)
      << "two Games of four pairs, whose last match is forced and no review";
}

TEST_F(RecordKeeperTest, AFailedSaveIsToldOnceAndItsCountsReachTheFileWithTheNextSave) {
  struct Case {
    const char* name;
    std::function<void()> spoil;  // puts something in the record's place, or fills the disk
    std::string told;             // a part of the one box
  };
  const std::vector<Case> cases = {
      {"full disk", [] { plat::SetWriteFailureAfter(0); }, "Your hard drive is full."},
      {"folder", [] { mkdir("Letters.stats.json", 0755); }, "\"Letters.stats.json\" is a folder."},
      {"FIFO", [] { mkfifo("Letters.stats.json", 0644); }, "\"Letters.stats.json\" is not a regular file."},
      {"device link", [] { ASSERT_EQ(symlink("/dev/null", "Letters.stats.json"), 0); },
       "\"Letters.stats.json\" is not a regular file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    std::remove("Letters.stats.json");
    RecordKeeper keeper;
    StartGame(keeper, "Ann");
    Click("a");
    Click("I");
    c.spoil();
    EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
    Solve();
    EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
    ASSERT_EQ(boxes_.size(), 1u) << "told once";
    EXPECT_NE(boxes_[0].find(c.told), std::string::npos) << boxes_[0];

    plat::SetWriteFailureAfter(SIZE_MAX);
    std::remove("Letters.stats.json");
    rmdir("Letters.stats.json");
    EXPECT_EQ(keeper.Save(), kRecordOk);
    EXPECT_EQ(Stored("Ann", 0).missed, 1);
    EXPECT_EQ(Stored("Ann", 0).shown, 2);
    EXPECT_EQ(Stored("Ann", 1).missed, 1);
    // Told again once a save of the file succeeded.
    StartGame(keeper, "Ann");
    Solve();
    std::remove("Letters.stats.json");
    c.spoil();
    EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
    EXPECT_EQ(boxes_.size(), 2u);
    plat::SetWriteFailureAfter(SIZE_MAX);
    std::remove("Letters.stats.json");
    rmdir("Letters.stats.json");
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{}) << "no empty record or temporary file is left";
}

// Counts that could not be written are not let go when the next Game is another record's: they get
// one more try first, so a disk that had room again by then keeps them.
TEST_F(RecordKeeperTest, CountsAFailedSaveKeptGetOneMoreTryWhenTheNextGameIsAnotherRecords) {
  RecordKeeper keeper;
  StartGame(keeper, "Ann");
  Click("a");
  Click("I");
  plat::SetWriteFailureAfter(0);
  EXPECT_EQ(keeper.Save(), kRecordWriteFailed);
  plat::SetWriteFailureAfter(SIZE_MAX);
  StartGame(keeper, "Bob");
  EXPECT_EQ(Stored("Ann", 0).missed, 1) << "Ann's counts were written before Bob's Game began";
  StartGame(keeper, "Cy", "Other.til");
  Solve();
  EXPECT_EQ(keeper.Save(), kRecordOk);
  EXPECT_EQ(Stored("Ann", 0).missed, 1);
  EXPECT_EQ(Stored("Bob", 0).missed, 0);
}

TEST_F(RecordKeeperTest, ATileSetNameTooLongForTheRecordsEndingSavesUnderACutName) {
  // Names of up to 255 bytes, with and without ".til", a two-byte character where the cut may fall.
  for (const char* ending : {".til", ".dat", ""}) {
    for (size_t length : {245u, 248u, 251u, 255u}) {
      SCOPED_TRACE(std::string(ending) + " " + std::to_string(length));
      const size_t letters = length - std::string(ending).size() - 2 - 7;
      const std::string name = std::string(letters, 'k') + "\xC3\xA9" + "kkkkkkk" + ending;
      ASSERT_EQ(name.size(), length);
      const std::string path = StatsFilePath(name);
      EXPECT_LE(path.size(), 255u);
      EXPECT_EQ(path.substr(path.size() - 11), ".stats.json");
      EXPECT_TRUE(plat::IsValidUtf8(path.data(), path.size()));
      RecordKeeper keeper;
      StartGame(keeper, "Ann", name);
      Solve();
      ASSERT_EQ(keeper.Save(), kRecordOk);
      EXPECT_EQ(Stored("Ann", 0, path).matched, 1);
      EXPECT_TRUE(boxes_.empty());
      std::remove(path.c_str());
    }
  }
  // A name that fits is never cut.
  EXPECT_EQ(StatsFilePath(std::string(244, 'k') + ".til"), std::string(244, 'k') + ".stats.json");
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

  const PairCounts ha = Stored("Ann", 0, "Kana.stats.json");
  const PairCounts ka = Stored("Ann", 1, "Kana.stats.json");
  const PairCounts nu = Stored("Ann", 2, "Kana.stats.json");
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

TEST_F(RecordKeeperTest, GradingOutsideAGameSchedulesThePairAndSavesIt) {
  int64_t now = 1798254000;
  SetRecordClock([&now] { return now; });
  const Fsrs fsrs;
  RecordKeeper keeper;
  // Without a Game: straight into the file, read back by RecordOf.
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{2, 0}, true), kRecordOk);
  const ReviewState first = fsrs.Review(ReviewState(), Grade::Good, now);
  EXPECT_EQ(Stored("Ann", 2).schedule.due, first.due);
  EXPECT_EQ(keeper.RecordOf("Letters.til", "ann").Find(PairKey{2, 0})->schedule.due, first.due);
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{4, 0}, true), kRecordNoSuchPair);
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{0, 1}, true), kRecordNoSuchPair);

  // During a Game of the same record: in the keeper's record and the file at once.
  now += 2 * 86400;
  StartGame(keeper, "Ann");
  EXPECT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "ANN", PairKey{2, 0}, false), kRecordOk);
  const ReviewState second = fsrs.Review(first, Grade::Again, now);
  EXPECT_EQ(keeper.Player().Find(PairKey{2, 0})->schedule.due, second.due);
  EXPECT_EQ(Stored("Ann", 2).schedule.due, second.due);
  EXPECT_EQ(Stored("Ann", 2).schedule.lapses, 1);
  EXPECT_EQ(Stored("Ann", 2).shown, 1) << "the Game's counts so far are saved with it";
}

TEST_F(RecordKeeperTest, TheRetentionSettingTakesSeventyToNinetySevenPercentAndSchedulesForIt) {
  const std::vector<std::pair<const char*, double>> settings = {
      {"90", 0.90}, {"70", 0.70}, {"97", 0.97}, {"85", 0.85}, {"69", 0.90}, {"98", 0.90}, {"100", 0.90},
      {"", 0.90},   {"8O", 0.90}, {" 80", 0.90}, {"-80", 0.90}, {"80.5", 0.90}, {"080", 0.90}};
  for (const auto& setting : settings) EXPECT_DOUBLE_EQ(RetentionFromSetting(setting.first), setting.second) << setting.first;

  int64_t now = 1798254000;
  SetRecordClock([&now] { return now; });
  RecordKeeper keeper;
  keeper.SetRetention(RetentionFromSetting("70"));
  ASSERT_EQ(keeper.GradeOutsideGame(tileSet_.get(), "Letters.til", "Ann", PairKey{1, 0}, true), kRecordOk);
  const int64_t due = Stored("Ann", 1).schedule.due;
  EXPECT_EQ(due, Fsrs(0.70).Review(ReviewState(), Grade::Good, now).due);
  EXPECT_GT(due, Fsrs(0.90).Review(ReviewState(), Grade::Good, now).due) << "a lower retention waits longer";
}

}  // namespace
