// The learning record's counting rules, played as click sequences on a known deal through a board
// window: what each click adds to the pairs' counts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "record/LearningRecord.h"
#include "record/PlayCounter.h"
#include "record/RecordJson.h"
#include "support/LetterTiles.h"
#include "tileset/TileSet.h"

namespace {

// One step of play: a left click ("a"), a right click ("?a") or solving the rest of the Screen ("solve").
using Steps = std::vector<std::string>;

struct Case {
  const char* name;
  Steps steps;
  std::vector<std::string> pairs;  // the player's counts afterwards, as the file writes each pair
};

class RecordCounting : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    tileSet_ = LetterTileSet();
    tileSet_->LinkPartners(true);
    counter_.Reset(tileSet_.get(), &player_);
    game_.SetObserver(&counter_);
    game_.TakeLevel(*tileSet_, 4);
    game_.AttachWindow(window_.id());
    ASSERT_EQ(game_.DealAll(7, 30), 0);
    window_.Route(&game_);
  }

  Tile* Find(const std::string& text) const { return LiveTileShowing(game_.CurrentScreen(), text); }

  void Play(const std::string& step) {
    if (step == "solve") {
      // Whatever is selected first goes back, so that solving adds no mistake.
      if (Screen* screen = game_.CurrentScreen()) {
        if (Tile* selected = screen->SelectedTile()) window_.ClickAt(selected);
      }
      gametest::SolveCurrentScreen(game_, window_);
      return;
    }
    const bool hint = step[0] == '?';
    Tile* tile = Find(hint ? step.substr(1) : step);
    ASSERT_NE(tile, nullptr) << step;
    if (hint)
      window_.RightClickAt(tile);
    else
      window_.ClickAt(tile);
  }

  boardtest::FakeTicks ticks_;
  boardtest::BoardWindow window_{640, 400};
  std::unique_ptr<TileSet> tileSet_;
  PlayerRecord player_;
  PlayCounter counter_;
  Game game_;
};

TEST_P(RecordCounting, CountsThePlay) {
  for (const std::string& step : GetParam().steps) Play(step);
  std::vector<std::string> pairs;
  for (const PairCounts& counts : player_.pairs) pairs.push_back(PairCountsJson(counts));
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
        // The clicked capital starts no mistake: the selected letter's pair is the one missed.
        Case{
            "Mistake",
            {"a", "I"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 0, "missed": 1, "hinted": 0, "confusedWith": [[1, 0, 1]]})",
             Shown(1), Shown(2), Shown(3)}},
        Case{
            "MistakeRepeatedAndAnother",
            {"a", "I", "I", "U", "A"},
            {R"({"group": 0, "row": 0, "shown": 1, "matched": 1, "missed": 3, "hinted": 0, "confusedWith": [[1, 0, 2], [2, 0, 1]]})",
             Shown(1), Shown(2), Shown(3)}},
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
             R"({"group": 1, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 0, "confusedWith": []})",
             R"({"group": 2, "row": 0, "shown": 2, "matched": 2, "missed": 0, "hinted": 1, "confusedWith": []})",
             Shown(3, 1)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
