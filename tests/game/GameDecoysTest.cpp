// Decoys: answers whose symbol is not on the Screen, dealt only when the Game is given decoy faces.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/GameTestSupport.h"

using boardtest::BoardWindow;
using gametest::Faces;
using gametest::LiveDecoys;

namespace {

// Decoy candidates for every row of `faces`: the face on side 0 stands for the symbol on side 1.
std::vector<DecoyFace> DecoysOf(const Faces& faces) {
  std::vector<DecoyFace> decoys;
  for (size_t i = 0; i + 1 < faces.faces.size(); i += 2)
    decoys.push_back(DecoyFace{faces.faces[i].get(), faces.faces[i + 1].get()});
  return decoys;
}

// A Game dealing the first `dealt` rows of `faces` on `window`, with decoys of every row unless none.
void DealGame(Game& game, const Faces& faces, int dealt, const BoardWindow& window, bool decoys,
              int32_t seed) {
  for (int i = 0; i < dealt; ++i) {
    game.tiles.Append(boardtest::NewTile(faces.faces[2 * i + 1].get()));
    game.tiles.Append(boardtest::NewTile(faces.faces[2 * i].get()));
  }
  if (decoys) game.SetDecoyFaces(DecoysOf(faces));
  game.AttachWindow(window.id());
  ASSERT_EQ(game.DealAll(seed, 30), 0);
}

// Every Screen to be played holds two or three decoys that match nothing on it, repeat none of its
// faces and stand for symbols it does not show; the pairs keep whole, and no Screen exceeds the limit.
void ExpectDecoysSound(const Game& game, std::set<size_t>* counts) {
  for (int32_t s = 0; s < game.screens.Count(); ++s) {
    SCOPED_TRACE(s);
    const Screen* screen = game.screens.At(s);
    if (screen->IsSolved()) continue;
    const std::vector<Tile*> decoys = LiveDecoys(screen);
    counts->insert(decoys.size());
    EXPECT_GE(decoys.size(), 2u);
    EXPECT_LE(decoys.size(), 3u);
    EXPECT_LE(screen->Tiles().Count(), 30);
    std::set<const TileTopper*> faces;
    for (int32_t i = 0; i < screen->Tiles().Count(); ++i) {
      const Tile* tile = screen->Tiles().At(i);
      EXPECT_TRUE(faces.insert(tile->Face()).second) << "a face shown twice";
      if (!tile->IsDecoy()) {
        EXPECT_NE(screen->FindPartner(tile), nullptr);
      }
    }
    for (const Tile* decoy : decoys) {
      EXPECT_EQ(screen->FindPartner(decoy), nullptr);
      EXPECT_EQ(faces.count(decoy->AbsentPartner()), 0u) << "its symbol is on the Screen";
      EXPECT_TRUE(decoy->Face()->HasPartner(decoy->AbsentPartner()));
    }
  }
}

TEST(GameDecoys, OnlyAGameGivenDecoyFacesDealsTwoOrThreeOnEveryScreen) {
  BoardWindow window(640, 395);  // 30 tiles a Screen
  Faces faces(45);
  std::set<size_t> counts;
  for (int32_t seed : {3, 4, 5, 6, 7, 8}) {
    Game level;
    DealGame(level, faces, 30, window, false, seed);
    for (int32_t s = 0; s < level.screens.Count(); ++s) EXPECT_TRUE(LiveDecoys(level.screens.At(s)).empty());
    EXPECT_EQ(level.screens.Count(), 2) << "a deal without decoys: 30 and 30";

    Game review;
    DealGame(review, faces, 30, window, true, seed);
    // Three cells of each Screen are kept for decoys: 26, 26 and 8 pair tiles.
    ASSERT_EQ(review.screens.Count(), 3);
    EXPECT_EQ(review.tiles.Count(), 60) << "decoys are not the Game's pairs";
    ExpectDecoysSound(review, &counts);
  }
  EXPECT_EQ(counts, (std::set<size_t>{2, 3})) << "both counts come up over the seeds";

  // Candidates that all match the dealt pairs give no decoy.
  Game review;
  Faces few(3);
  DealGame(review, few, 3, window, true, 5);
  ASSERT_EQ(review.screens.Count(), 1);
  EXPECT_TRUE(LiveDecoys(review.screens.At(0)).empty());
}

// Matching every pair solves the Screen with its decoys left; a decoy picked as a symbol's partner is
// a wrong pick whose symbol comes back on a fresh Screen with fresh decoys, the decoy never.
TEST(GameDecoys, AScreenIsSolvedWhenOnlyDecoysRemainAndADecoyPickBringsTheSymbolBack) {
  boardtest::FakeTicks ticks;
  BoardWindow window(640, 395);
  Faces faces(12);
  Game game;
  DealGame(game, faces, 4, window, true, 11);
  window.Route(&game);
  Screen* first = game.CurrentScreen();
  ASSERT_NE(first, nullptr);
  const std::vector<Tile*> decoys = LiveDecoys(first);
  ASSERT_GE(decoys.size(), 2u);

  Tile* symbol = gametest::FirstLiveTile(first);
  window.ClickAt(symbol);
  window.ClickAt(decoys[0]);
  EXPECT_EQ(first->MistakeCount(), 1);
  ASSERT_EQ(first->MissedTiles().Count(), 1);
  EXPECT_EQ(first->MissedTiles().At(0), symbol);
  // The decoy selected first and a symbol picked after it: a wrong pick too.
  window.ClickAt(symbol);  // deselects
  window.ClickAt(decoys[1]);
  window.ClickAt(symbol);
  EXPECT_EQ(first->MistakeCount(), 2);
  EXPECT_EQ(first->MissedTiles().Count(), 1);
  window.ClickAt(decoys[1]);  // deselects

  gametest::SolveCurrentScreen(game, window);
  EXPECT_TRUE(first->IsSolved());
  EXPECT_TRUE(LiveDecoys(first).empty()) << "the decoys leave the board with their Screen";
  Screen* again = game.CurrentScreen();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, first);
  int32_t pairTiles = 0;
  for (int32_t i = 0; i < again->Tiles().Count(); ++i)
    if (!again->Tiles().At(i)->IsDecoy()) {
      ++pairTiles;
      EXPECT_TRUE(again->Tiles().At(i)->Face() == symbol->Face() ||
                  again->FindPartner(again->Tiles().At(i))->Face() == symbol->Face());
    }
  EXPECT_EQ(pairTiles, 2) << "only the missed symbol's pair comes back";
  std::set<size_t> counts;
  ExpectDecoysSound(game, &counts);

  gametest::SolveCurrentScreen(game, window);
  EXPECT_TRUE(game.IsFinished());
}

// Whether a deal fits is judged with the cell its decoys need too, and with the Screen its decoys fill.
TEST(GameDecoys, ADealFitsOnlyWithRoomForItsDecoys) {
  BoardWindow window(640, 395);
  Faces pairs(13, 60, 40);  // 26 tiles of 64 x 44: 10 x 8 cells
  Faces narrow(4, 60, 40);
  Faces wide(4, 200, 40);  // 204 wide: 3 x 8 cells, fewer than 26 + 3
  struct Case {
    const char* name;
    const Faces* decoys;
    bool fits;
  };
  for (const Case& c : {Case{"no decoys", nullptr, true}, Case{"decoys of the same size", &narrow, true},
                        Case{"wide decoys", &wide, false}}) {
    SCOPED_TRACE(c.name);
    Game game;
    pairs.DealInto(game);
    if (c.decoys != nullptr) game.SetDecoyFaces(DecoysOf(*c.decoys));
    game.AttachWindow(window.id());
    const plat::Rect client = plat::GetClientRect(window.id());
    EXPECT_EQ(game.FullestScreen(30, game.tiles.Count(), client), c.decoys != nullptr ? 29 : 26);
    EXPECT_EQ(game.DealFits(game.tiles, 30, 100, 0), c.fits);
  }
}

// A hint on a decoy shows the symbol it stands for, and puts nothing on the missed tiles.
TEST(GameDecoys, AHintOnADecoyShowsItsAbsentSymbol) {
  boardtest::FakeTicks ticks;
  BoardWindow window(640, 395);
  Faces faces(8);
  Game game;
  DealGame(game, faces, 2, window, true, 2);
  window.Route(&game);
  Screen* screen = game.CurrentScreen();
  const std::vector<Tile*> decoys = LiveDecoys(screen);
  ASSERT_FALSE(decoys.empty());
  const TileTopper* shown = nullptr;
  ticks.probe = [&](uint32_t) { shown = decoys[0]->Face(); };
  window.RightClickAt(decoys[0]);
  EXPECT_EQ(shown, decoys[0]->AbsentPartner());
  EXPECT_NE(decoys[0]->Face(), decoys[0]->AbsentPartner()) << "its own face once the hint is over";
  EXPECT_EQ(screen->MissedTiles().Count(), 0);
}

}  // namespace
