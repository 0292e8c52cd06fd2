// The learning record's counting rules, played as click sequences on a known deal through a board
// window: what each click adds to the pairs' counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "record/LearningRecord.h"
#include "record/PlayCounter.h"
#include "record/RecordClock.h"
#include "record/ReviewRules.h"
#include "record/RecordFile.h"
#include "support/OldRecordText.h"
#include "record/RecordJson.h"
#include "support/LetterTiles.h"
#include "tileset/TileSet.h"

namespace {

// One step of play: a left click ("a"), a right click ("?a"), a double click ("*a"), solving the rest
// of the Screen ("solve"), time passing ("+250", milliseconds), or "decoy" for the first decoy in play
// ("?decoy" for a hint on it).
using Steps = std::vector<std::string>;

struct Case {
  const char* name;
  Steps steps;
  std::vector<std::string> pairs;  // the player's counts afterwards, as the file writes each pair
};

class PlayedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    tileSet_ = LetterTileSet(letters_);
    tileSet_->LinkPartners(true);
    StartGame();
  }

  // A new Game of level 4 (the first four letters), counted into the same record; a review Game
  // with decoys from the other letters when there are.
  void StartGame() {
    game_ = std::make_unique<Game>();
    counter_.Reset(tileSet_.get(), &player_);
    game_->SetObserver(&counter_);
    game_->TakeLevel(*tileSet_, 4);
    if (decoys_) game_->SetDecoyFaces(DecoyFacesOf(*tileSet_));
    game_->AttachWindow(window_.id());
    ASSERT_EQ(game_->DealAll(7, 30), 0);
    window_.Route(game_.get());
  }

  Tile* Find(const std::string& text) const { return LiveTileShowing(game_->CurrentScreen(), text); }

  void Play(const std::string& step) {
    if (step == "solve") {
      // Whatever is selected first goes back, so that solving adds no mistake.
      if (Screen* screen = game_->CurrentScreen()) {
        if (Tile* selected = screen->SelectedTile()) window_.ClickAt(selected);
      }
      gametest::SolveCurrentScreen(*game_, window_);
      return;
    }
    if (step[0] == '+') {
      ticks_.Advance(static_cast<uint32_t>(std::stoul(step.substr(1))));
      return;
    }
    const bool hint = step[0] == '?';
    const bool twice = step[0] == '*';
    const std::string text = hint || twice ? step.substr(1) : step;
    const std::vector<Tile*> decoys = gametest::LiveDecoys(game_->CurrentScreen());
    Tile* tile = text == "decoy" ? (decoys.empty() ? nullptr : decoys.front()) : Find(text);
    ASSERT_NE(tile, nullptr) << step;
    if (hint)
      window_.RightClickAt(tile);
    else if (twice)
      window_.DoubleClickAt(tile);
    else
      window_.ClickAt(tile);
  }

  std::string letters_ = "aiue";
  bool decoys_ = false;
  boardtest::FakeTicks ticks_;
  boardtest::BoardWindow window_{640, 400};
  std::unique_ptr<TileSet> tileSet_;
  PlayerRecord player_;
  PlayCounter counter_;
  std::unique_ptr<Game> game_;
};

class RecordCounting : public PlayedGame, public ::testing::WithParamInterface<Case> {};

TEST_P(RecordCounting, CountsThePlay) {
  for (const std::string& step : GetParam().steps) Play(step);
  std::vector<std::string> pairs;
  for (PairCounts counts : player_.pairs) {
    counts.schedule = ReviewState();  // the grading test sees to it
    pairs.push_back(PairCountsJson(counts));
  }
  EXPECT_EQ(pairs, GetParam().pairs);
}

// Every pair of the deal is shown once when the first Screen comes into play.
std::string Shown(int group, int matched = 0) {
  return "{\"group\": " + std::to_string(group) +
         ", \"row\": 0, \"shown\": 1, \"matched\": " + std::to_string(matched) +
         ", \"missed\": 0, \"hinted\": 0, \"confusedWith\": []}";
}

INSTANTIATE_TEST_SUITE_P(
    ClickSequences, RecordCounting,
    ::testing::Values(
        Case{"Deal", {}, {Shown(0), Shown(1), Shown(2), Shown(3)}},
        Case{"Match", {"a", "A"}, {Shown(0, 1), Shown(1), Shown(2), Shown(3)}},
        // A wrong pick is a miss of both pairs, each confused with the other.
        Case{
            "Mistake",
            {"a", "I"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[1, 0, 1]]})",
             R"({"group": 1, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[0, 0, 1]]})",
             Shown(2), Shown(3)}},
        Case{
            "MistakeRepeatedAndAnother",
            {"a", "I", "I", "U", "A"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 1, "missed": 3, "hinted": 0, "confusedWith": [[1, 0, 2], [2, 0, 1]]})",
             R"({"group": 1, "row": 0, "shown": 1, "matched": 0, "missed": 2, "hinted": 0, "confusedWith": [[0, 0, 2]]})",
             R"({"group": 2, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[0, 0, 1]]})",
             Shown(3)}},
        // A double click asks for the strokes: the wrong pick of its first press is no mistake, and an
        // earlier real one stays.
        Case{"DoubleClickOnASecondTile", {"a", "*I"}, {Shown(0), Shown(1), Shown(2), Shown(3)}},
        Case{
            "DoubleClickAfterAMistake",
            {"a", "I", "*I", "*U"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[1, 0, 1]]})",
             R"({"group": 1, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[0, 0, 1]]})",
             Shown(2), Shown(3)}},
        // Moving the selection to an alike tile, or taking it back, is no mistake.
        Case{"AlikeAndDeselect", {"a", "i", "i", "u", "U"}, {Shown(0), Shown(1), Shown(2, 1), Shown(3)}},
        Case{
            "HintsEachCount",
            {"?e", "?e", "?A"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 0, "hinted": 1, "confusedWith": []})",
             Shown(1), Shown(2),
             R"({"group": 3, "row": 0, "shown": 1, "matched": 0, "missed": 0, "hinted": 2, "confusedWith": []})"}},
        // The missed pairs of the mistake and of the hint come back on a second Screen and are shown
        // again; a Screen solved without misses ends the Game.
        Case{
            "ReturnOfMissedPairs",
            {"a", "I", "?u", "solve", "solve"},
            {R"({"group": 0, "row": 0, "shown": 2, "matched": 2, "missed": 1, "hinted": 0, "confusedWith": [[1, 0, 1]]})",
             R"({"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 1, "hinted": 0, "confusedWith": [[0, 0, 1]]})",
             R"({"group": 2, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 1, "confusedWith": []})",
             Shown(3, 1)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The grading table: which pairs a Game's play grades, how, and with what response time (from the
// pick before, or the Screen's coming into play, to the pick or hint that gave the grade). A match
// pauses 100 ms and a hint 1500 ms after the click. Decoy Games deal "aiue" with decoys of "OKST".
struct GradeCase {
  const char* name;
  bool decoys;
  Steps steps;
  std::vector<std::string> reviews;  // "letter grade milliseconds", in the order given
};

class Grading : public PlayedGame, public ::testing::WithParamInterface<GradeCase> {
 protected:
  Grading() {
    letters_ = "aiueokst";
    decoys_ = GetParam().decoys;
  }
};

TEST_P(Grading, GradesThePlay) {
  if (decoys_) {
    ASSERT_GE(gametest::LiveDecoys(game_->CurrentScreen()).size(), 2u);
  }
  for (const std::string& step : GetParam().steps) Play(step);
  std::vector<std::string> reviews;
  for (const PlayCounter::GradedReview& review : counter_.Reviews()) {
    EXPECT_EQ(player_.For(review.pair).schedule.reps, 1);
    reviews.push_back(std::string(1, letters_[static_cast<size_t>(review.pair.group)]) +
                      (review.grade == Grade::Good    ? " Good "
                       : review.grade == Grade::Again ? " Again "
                                                      : " ? ") +
                      std::to_string(review.responseMs));
  }
  EXPECT_EQ(reviews, GetParam().reviews);
  // What was not graded keeps its schedule, and the decoys' pairs are counted in nothing.
  for (int32_t group = 0; group < 8; ++group) {
    const PairCounts* counts = player_.Find(PairKey{group, 0});
    const bool graded =
        std::any_of(counter_.Reviews().begin(), counter_.Reviews().end(),
                    [group](const PlayCounter::GradedReview& r) { return r.pair.group == group; });
    if (!graded && counts != nullptr) {
      EXPECT_TRUE(counts->schedule.IsNew()) << letters_[group];
    }
    if (group >= 4 && counts != nullptr) {
      PairCounts untouched;
      untouched.pair = counts->pair;
      EXPECT_EQ(PairCountsJson(*counts), PairCountsJson(untouched)) << letters_[group];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Grading,
    ::testing::Values(
        GradeCase{"FirstPickRight", false, {"+700", "a", "+300", "A"}, {"a Good 1000"}},
        GradeCase{"FromThePickBefore", false, {"+100", "a", "A", "+400", "i", "+250", "I"},
                  {"a Good 100", "i Good 750"}},
        // A wrong pick forgets both pairs; their later match grades nothing more.
        GradeCase{"WrongPick", false, {"+50", "a", "+150", "I", "A", "+20", "i", "I"},
                  {"a Again 200", "i Again 200"}},
        GradeCase{"Hint", false, {"+300", "?u", "+200", "u", "U"}, {"u Again 300"}},
        // The first press of a double click is no pick: its wrong pick is taken back, time included.
        GradeCase{"WithdrawnMistake", false, {"+200", "a", "+300", "*I", "+500", "A"}, {"a Good 1000"}},
        // Only e's two tiles are left for the last match: it is not graded.
        GradeCase{"ForcedLast", false, {"a", "A", "i", "I", "u", "U", "e", "E"},
                  {"a Good 0", "i Good 100", "u Good 100"}},
        // With decoys no match is forced.
        GradeCase{"DecoysLeaveNothingForced", true, {"a", "A", "i", "I", "u", "U", "e", "E"},
                  {"a Good 0", "i Good 100", "u Good 100", "e Good 100"}},
        GradeCase{"DecoyPickedAfterTheSymbol", true, {"+80", "a", "decoy", "A"}, {"a Again 80"}},
        GradeCase{"DecoyPickedBeforeTheSymbol", true, {"+60", "decoy", "+20", "i", "I"}, {"i Again 80"}},
        GradeCase{"HintOnADecoy", true, {"?decoy", "a", "A"}, {"a Good 1500"}}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.name); });

// Each Game grades each pair once, at its first outcome: a wrong pick or a hint is Again, a clean match
// Good. The schedule is what the file then holds, and the next Game, days later, reviews it again.
class ReviewGrading : public PlayedGame {
 protected:
  void SetUp() override {
    counter_.SetClock([this] { return now_; });
    PlayedGame::SetUp();
  }
  // Writes the record as the older program did and reads it back, as its import would.
  void SaveAndReload() {
    std::ofstream(files_.Path("Letters.stats.json"), std::ios::binary | std::ios::trunc)
        << OldRecordText(LearningRecord{{player_}});
    LearningRecord record;
    ASSERT_EQ(LoadRecordFile(files_.Path("Letters.stats.json"), &record), kRecordOk);
    ASSERT_NE(record.Find("Ann"), nullptr);
    player_ = *record.Find("Ann");
  }
  const ReviewState& State(int32_t group) { return player_.For(PairKey{group, 0}).schedule; }

  struct TempFolder {
    TempFolder() {
      char pattern[] = "/tmp/tessora-grading-XXXXXX";
      dir = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string dir;
  } files_;
  int64_t now_ = 1798254000;  // 2026-12-26T03:00:00Z
};

TEST_F(ReviewGrading, EachPairIsGradedOnceAtItsFirstOutcomeAndReviewedAgainDaysLater) {
  player_.name = "Ann";
  const Fsrs fsrs;
  const int64_t start = now_;
  // a is picked wrongly with I (a and i forgotten), u is hinted (forgotten), e is matched cleanly; all
  // are matched in the end, which changes no grade.
  for (const char* step : {"a", "I", "?u", "e", "E", "solve", "solve"}) Play(step);
  ASSERT_TRUE(game_->IsFinished());
  SaveAndReload();
  const ReviewState forgotten = fsrs.Review(ReviewState(), Grade::Again, start);
  const ReviewState recalled = fsrs.Review(ReviewState(), Grade::Good, start);
  for (int32_t group : {0, 1, 2}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(State(group).reps, 1);
    EXPECT_TRUE(State(group).lastForgotten);
    EXPECT_EQ(State(group).due, forgotten.due);
    EXPECT_DOUBLE_EQ(State(group).stability, forgotten.stability);
  }
  EXPECT_EQ(State(3).reps, 1);
  EXPECT_FALSE(State(3).lastForgotten);
  EXPECT_EQ(State(3).due, recalled.due);
  EXPECT_EQ(IsoUtc(State(3).lastReview), "2026-12-26T03:00:00Z");
  EXPECT_GT(recalled.due, forgotten.due);

  // Three days on, a clean Game: every pair but the forced last match is recalled from the state the
  // file held.
  now_ = start + 3 * 86400;
  const ReviewState before0 = State(0), before3 = State(3);
  StartGame();
  for (const char* step : {"solve"}) Play(step);
  ASSERT_TRUE(game_->IsFinished());
  SaveAndReload();
  const ReviewState again0 = fsrs.Review(before0, Grade::Good, now_);
  const ReviewState again3 = fsrs.Review(before3, Grade::Good, now_);
  EXPECT_EQ(State(0).reps, 2);
  EXPECT_FALSE(State(0).lastForgotten);
  EXPECT_EQ(State(0).lapses, 0);
  EXPECT_EQ(State(0).due, again0.due);
  EXPECT_EQ(State(3).due, again3.due);
  EXPECT_NEAR(State(3).stability, again3.stability, 1e-9);
  EXPECT_EQ(IsoUtc(State(3).lastReview), "2026-12-29T03:00:00Z");
  EXPECT_GT(State(3).due, State(0).due) << "the pair recalled twice is due last";
}

// A Game played again the same day (or Practise These) keeps the schedule the day's first review set:
// its reviews change nothing but mark a pair missed today.
TEST_F(ReviewGrading, AGamePlayedAgainTheSameDayKeepsTheSchedule) {
  setenv("TZ", "UTC0", 1);
  tzset();
  player_.name = "Ann";
  now_ = 1798279200;  // 2026-12-26T10:00:00Z
  for (const char* step : {"a", "I", "solve", "solve"}) Play(step);  // a and i forgotten, u and e recalled
  ASSERT_TRUE(game_->IsFinished());
  SaveAndReload();
  const ReviewState first0 = State(0), first3 = State(3);

  now_ += 5 * 3600;  // the afternoon: e is missed, a recalled
  StartGame();
  for (const char* step : {"e", "U", "solve", "solve"}) Play(step);
  ASSERT_TRUE(game_->IsFinished());
  SaveAndReload();  // the file keeps the miss
  const ReviewPolicy policy;
  for (int32_t group : {0, 3}) {
    SCOPED_TRACE(group);
    const ReviewState& before = group == 0 ? first0 : first3;
    EXPECT_EQ(State(group).due, before.due);
    EXPECT_EQ(State(group).lastReview, before.lastReview);
    EXPECT_EQ(State(group).reps, 1);
    EXPECT_EQ(State(group).stability, before.stability);
  }
  EXPECT_TRUE(MissedToday(State(3), now_, policy)) << "missed this afternoon";
  EXPECT_TRUE(IsWeakCard(State(3), Direction::Read, now_, policy));
  EXPECT_FALSE(MissedToday(State(3), now_ + 86400, policy));
  unsetenv("TZ");
  tzset();
}

// The wrong pick of a double click's first press is no outcome: it grades neither pair, and the pair
// is graded at its real first outcome.
TEST_F(ReviewGrading, AWithdrawnWrongPickGradesNothing) {
  player_.name = "Ann";
  Play("a");
  Play("*I");
  EXPECT_TRUE(State(0).IsNew());
  EXPECT_TRUE(State(1).IsNew());
  Play("A");
  EXPECT_EQ(State(0).reps, 1);
  EXPECT_FALSE(State(0).lastForgotten) << "recalled: matched before any real mistake";
  EXPECT_TRUE(State(1).IsNew());
}

}  // namespace
