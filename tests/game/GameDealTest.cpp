/*
 * Checks how a Game deals its Tiles to Screens, and how it drops Screens, finds and frees Tiles,
 * keeps its settings and takes a level from a TileSet. The usual path is to put the Tiles in as
 * neighbouring pairs, attach a window for its client area, and call DealAll with a seed and a
 * limit per Screen; both earlier steps must come first or the deal is refused. The Game's own list
 * keeps its Tiles in their order throughout, while the Screens only refer to them, so a Screen can
 * go without its Tiles being lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "base/Random.h"
#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"

using boardtest::BoardWindow;
using gametest::Faces;
using gametest::ReferenceRandom;

namespace {

// The sizes stand in Screen order, so comparing the list also checks the number of Screens.
std::vector<int32_t> ScreenSizes(const Game& game) {
  std::vector<int32_t> sizes;
  for (int32_t i = 0; i < game.screens.Count(); ++i) sizes.push_back(game.screens.At(i)->Tiles().Count());
  return sizes;
}

// A cell is 46 wide and 40 high. 640 x 395 holds 13 columns of 9 rows, 117 cells, cut to the limit
// of 30, so 80 Tiles go out as 30, 30 and 20. An odd count is rounded down to keep pairs together:
// 29 cells take 28 Tiles, and 60 Tiles give 28, 28 and 4.
TEST(GameDeal, TilesPerScreenFollowTheClientArea) {
  struct Case {
    const char* name;
    int32_t width, height, pairs;
    std::vector<int32_t> sizes;
  };
  const Case cases[] = {
      {"117 cells, limit 30", 640, 395, 40, {30, 30, 20}},
      {"exactly 30 cells", 300, 200, 15, {30}},
      {"12 cells", 200, 120, 6, {12}},
      {"29 cells give 28", 46 * 29, 40, 30, {28, 28, 4}},
      {"2 cells give one pair", 92, 40, 2, {2, 2}},
  };
  for (const Case& c : cases) {
    BoardWindow window(c.width, c.height);
    Faces faces(c.pairs);
    Game game;
    faces.DealInto(game);
    game.AttachWindow(window.id());
    EXPECT_EQ(game.DealAll(5, 30), 0) << c.name;
    EXPECT_EQ(game.maxTilesPerScreen, 30) << c.name;
    EXPECT_EQ(ScreenSizes(game), c.sizes) << c.name;
    // Every Screen gets whole pairs and knows its Game.
    for (int32_t s = 0; s < game.screens.Count(); ++s) {
      Screen* screen = game.screens.At(s);
      EXPECT_EQ(screen->Context(), static_cast<const ScreenContext*>(&game));
      for (int32_t i = 0; i < screen->Tiles().Count(); ++i)
        EXPECT_NE(screen->FindPartner(screen->Tiles().At(i)), nullptr) << c.name;
    }
  }
}

// Without a window the status is kDealNoWindow. Having no whole pair, or room for just one Tile,
// gives kDealNothingToDeal, and no Screen is made.
TEST(GameDeal, RefusesWithoutWindowTilesOrRoom) {
  BoardWindow window(640, 400);
  BoardWindow tiny(46, 40);  // a single cell
  Faces faces(2);

  Game noWindow;
  faces.DealInto(noWindow);
  EXPECT_EQ(noWindow.DealAll(1, 30), Game::kDealNoWindow);

  Game empty;
  empty.AttachWindow(window.id());
  EXPECT_EQ(empty.DealAll(1, 30), Game::kDealNothingToDeal);
  // With no Screens there is nothing left to play, so the Game counts as finished and has no
  // current index.
  EXPECT_TRUE(empty.IsFinished());
  EXPECT_EQ(empty.CurrentScreenIndex(), -1);
  EXPECT_EQ(empty.TotalMistakes(), 0);

  Game single;
  single.AttachWindow(window.id());
  single.tiles.Append(boardtest::NewTile(faces.faces[0].get()));
  EXPECT_EQ(single.DealAll(1, 30), Game::kDealNothingToDeal);
  EXPECT_EQ(single.screens.Count(), 0);

  Game oneCell;
  faces.DealInto(oneCell);
  oneCell.AttachWindow(tiny.id());
  EXPECT_EQ(oneCell.DealAll(1, 30), Game::kDealNothingToDeal);
  EXPECT_EQ(oneCell.screens.Count(), 0);
}

// Replays the deal with the reference generator: units swapped max(500, 7 P) times, then each
// Screen's own max(500, 7 n) swaps, and compares every Screen's final order.
void ExpectDealMatchesReference(int pairs, uint32_t seed) {
  // This area has room for more than 30 Tiles, so the limit alone sets the Screen size, and the 30
  // and 29 used below depend on that.
  BoardWindow window(640, 395);
  Faces faces(pairs);
  Game game;
  faces.DealInto(game);
  game.AttachWindow(window.id());
  ASSERT_EQ(game.DealAll(static_cast<int32_t>(seed), 30), 0);

  std::vector<Tile*> work;
  // Reading the list after the deal still gives the starting order, because dealing does not
  // reorder it.
  for (int32_t i = 0; i < game.tiles.Count(); ++i) work.push_back(game.tiles.At(i));
  ReferenceRandom random(seed);
  const int32_t units = pairs;
  const int32_t swaps = std::max(500, 7 * units);
  for (int32_t i = 0; i < swaps; ++i) {
    // Doubling turns a unit's number into the position of its first Tile: unit 2 is Tiles 4 and 5.
    // Both numbers are drawn, in this order, even when they turn out equal; otherwise the
    // generator would fall out of step with the Game's.
    int32_t a = (random.Next() % units) * 2;
    int32_t b = (random.Next() % units) * 2;
    if (a != b) {
      std::swap(work[a], work[b]);
      std::swap(work[a + 1], work[b + 1]);
    }
  }
  size_t next = 0;
  // Rounds up for a last Screen that is not full: 200 Tiles give 229 / 30 = 7, and 6 Tiles give 35
  // / 30 = 1.
  ASSERT_EQ(game.screens.Count(), static_cast<int32_t>((work.size() + 29) / 30));
  for (int32_t s = 0; s < game.screens.Count(); ++s) {
    std::vector<Tile*> expected(work.begin() + next, work.begin() + std::min(work.size(), next + 30));
    next += expected.size();
    const int32_t n = static_cast<int32_t>(expected.size());
    // The same generator runs on without a new seed, so the Screens must be replayed in their
    // order. Single Tiles are swapped here, not units, so pairs may be separated within their
    // Screen.
    for (int32_t i = 0; i < std::max(500, 7 * n); ++i) {
      int32_t a = random.Next() % n;
      int32_t b = random.Next() % n;
      std::swap(expected[a], expected[b]);
    }
    const Screen* screen = game.screens.At(s);
    ASSERT_EQ(screen->Tiles().Count(), n);
    for (int32_t i = 0; i < n; ++i)
      EXPECT_EQ(screen->Tiles().At(i), expected[i]) << "screen " << s << " tile " << i;
  }
}

TEST(GameDeal, ShufflesUnitsThenEachScreenWithTheProgramGenerator) {
  ReferenceRandom first(1);
  // Ties the reference generator to a fixed value first, so that the deals below are compared with
  // something checked on its own.
  EXPECT_EQ(first.Next(), 41);
  ExpectDealMatchesReference(3, 1);     // 500 unit swaps
  ExpectDealMatchesReference(100, 77);  // 700 unit swaps over seven Screens
}

// With one unit each draw is taken modulo 1 and gives 0, so there is nothing to swap. The Screen
// may still exchange its two Tiles, which is why only their count is checked there.
TEST(GameDeal, OneUnitKeepsItsOrder) {
  BoardWindow window(640, 400);
  Faces faces(1);
  Game game;
  faces.DealInto(game);
  game.AttachWindow(window.id());
  Tile* first = game.tiles.At(0);
  ASSERT_EQ(game.DealAll(1, 30), 0);
  // The unit swap never moves a single unit, and the Game's own list is never reordered.
  EXPECT_EQ(game.tiles.At(0), first);
  ASSERT_EQ(game.screens.Count(), 1);
  EXPECT_EQ(game.screens.At(0)->Tiles().Count(), 2);
}

TEST(GameDeal, AScreenThatCannotBeListedIsNotKept) {
  BoardWindow window(640, 400);
  Faces faces(6);
  Game game;
  faces.DealInto(game);
  game.AttachWindow(window.id());
  // Makes the Game's list of Screens fail on its first growth, when the first of three Screens is
  // to be added. DealAll still returns 0.
  PtrVector<Screen>::FailNextGrowths(1);
  EXPECT_EQ(game.DealAll(3, 4), 0);
  // The setting is shared by all lists of Screens, so it is cleared to keep it out of later tests.
  PtrVector<Screen>::FailNextGrowths(0);
  // The first Screen's Tiles stay undealt; the others are dealt as usual.
  EXPECT_EQ(ScreenSizes(game), (std::vector<int32_t>{4, 4}));
  EXPECT_EQ(game.tiles.Count(), 12);
}

// The cell height comes before the width in the arguments. Here the count is not rounded to pairs:
// 1334 / 46 gives 29 columns in one row, and 29 is returned. A width of 45 holds no column, hence
// 0.
TEST(GameDeal, FitTileCountCountsWholeCellsUpToTheLimit) {
  struct Case {
    int32_t limit, width, height, expected;
  };
  const Case cases[] = {
      {30, 640, 395, 30}, {30, 300, 200, 30}, {30, 200, 120, 12},
      {30, 45, 400, 0},   {30, 1334, 40, 29}, {4, 92, 40, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Game::FitTileCount(c.limit, 40, 46, plat::Rect{0, 0, c.width, c.height}), c.expected)
        << c.width << " x " << c.height;
}

TEST(GameDeal, DropScreensAfterKeepsTheTilesAndChecksItsScreen) {
  BoardWindow window(640, 400);
  Faces faces(6);
  Game game;
  faces.DealInto(game);
  game.AttachWindow(window.id());
  ASSERT_EQ(game.DealAll(3, 4), 0);
  ASSERT_EQ(game.screens.Count(), 3);
  Screen stranger;
  EXPECT_EQ(game.DropScreensAfter(&stranger), Game::kDropNotInGame);
  // Null is accepted with status 0, and the first Screen is still there for the next call.
  EXPECT_EQ(game.DropScreensAfter(nullptr), 0);
  EXPECT_EQ(game.DropScreensAfter(game.screens.At(0)), 0);
  EXPECT_EQ(game.screens.Count(), 1);
  EXPECT_EQ(game.tiles.Count(), 12);
  // The Tiles of the dropped Screens are still the Game's and can be dealt again.
  PtrVector<Tile> rest;
  for (int32_t i = 0; i < game.tiles.Count(); ++i)
    if (!game.screens.At(0)->Tiles().Contains(game.tiles.At(i))) rest.Append(game.tiles.At(i));
  // Eight Tiles are left over, and they are dealt behind the kept Screen in two lots of four: the
  // limit given to DealAll still holds.
  EXPECT_EQ(game.Redeal(game.screens.At(0), rest), 0);
  EXPECT_EQ(ScreenSizes(game), (std::vector<int32_t>{4, 4, 4}));
}

// A face of the same kind that is another object is not found, since only addresses count.
TEST(GameDeal, FindTileByFaceComparesIdentity) {
  Faces faces(2);
  boardtest::SizedFace lookalike(80, 40, 0);
  Tile a, b;
  a.SetFace(faces.faces[0].get());
  b.SetFace(faces.faces[1].get());
  PtrVector<Tile> list;
  EXPECT_EQ(Game::FindTileByFace(list, faces.faces[0].get()), Game::kFindNotFound);
  list.Append(&a);
  list.Append(&b);
  EXPECT_EQ(Game::FindTileByFace(list, faces.faces[0].get()), 0);
  EXPECT_EQ(Game::FindTileByFace(list, faces.faces[1].get()), 1);
  EXPECT_EQ(Game::FindTileByFace(list, &lookalike), Game::kFindNotFound);
  PtrVector<Tile> broken;
  // The null entry stands before the Tile that would match, so the search reports it instead of
  // reaching the match.
  broken.Append(nullptr);
  broken.Append(&a);
  EXPECT_EQ(Game::FindTileByFace(broken, faces.faces[0].get()), Game::kFindMissingEntry);
}

// Fourteen Tiles with a limit of four make Screens of 4, 4, 4 and 2. A count of exactly 14 shows
// that the Game frees each Tile and that the Screens, which list the same ones, do not free them
// again.
TEST(GameLifetime, DestroyingAGameFreesEveryTileOnceAndLeavesTheRegistry) {
  struct CountedTile : Tile {
    explicit CountedTile(int* count) : count_(count) {}
    ~CountedTile() override { ++*count_; }
    int* count_;
  };
  BoardWindow window(640, 400);
  Faces faces(7);
  int deleted = 0;
  // The registry is global and may already hold other Games, so the test compares with the count
  // found at the start.
  const int32_t listedBefore = liveGames.Count();
  {
    Game game;
    EXPECT_EQ(liveGames.Count(), listedBefore + 1);
    EXPECT_EQ(liveGames.At(liveGames.Count() - 1), &game);
    for (size_t i = 0; i < faces.faces.size(); ++i) {
      auto* tile = new CountedTile(&deleted);
      // i ^ 1 exchanges the two members of a pair, 0 with 1 and 2 with 3, and so keeps the pairs
      // side by side as the deal needs them.
      tile->SetFace(faces.faces[i ^ 1].get());
      game.tiles.Append(tile);
    }
    game.AttachWindow(window.id());
    ASSERT_EQ(game.DealAll(9, 4), 0);
    EXPECT_EQ(game.screens.Count(), 4);
    game.SetSoundFile("pop01.wav");
    game.SetCaption("\nof level 7");
  }
  EXPECT_EQ(deleted, 14);
  EXPECT_EQ(liveGames.Count(), listedBefore);
}

TEST(GameSettings, SoundFileIsCopiedAndSharedWithEveryScreen) {
  BoardWindow window(640, 400);
  Faces faces(4);
  Game game;
  faces.DealInto(game);
  game.AttachWindow(window.id());
  char name[] = "clack01.wav";
  game.SetSoundFile(name);
  ASSERT_EQ(game.DealAll(2, 4), 0);
  // Changing the caller's buffer must not reach the Game, which holds its own copy.
  name[0] = 'X';
  EXPECT_STREQ(game.soundFile, "clack01.wav");
  // Set after the deal, so the new name has to reach Screens that already exist. The check below
  // compares addresses: they share the Game's copy, and one left with the former pointer would
  // show up.
  game.SetSoundFile("pop01.wav");
  for (int32_t i = 0; i < game.screens.Count(); ++i)
    EXPECT_EQ(game.screens.At(i)->MatchSound(), game.soundFile);
  game.SetSoundFile(nullptr);
  EXPECT_EQ(game.soundFile, nullptr);
  EXPECT_EQ(game.screens.At(0)->MatchSound(), nullptr);
  game.SetCaption("x");
  EXPECT_STREQ(game.caption, "x");
  game.SetCaption(nullptr);
  EXPECT_EQ(game.caption, nullptr);
}

}  // namespace

// A level takes that many groups, so level 2 gives two pairs, 4 Tiles. Level 4 asks for more than
// the three groups there are: the status reports it, yet all 6 faces are taken and added to the 4
// from before.
TEST(GameDeal, TakeLevelMakesATileForEachDealtFaceAndTakesTheSoundFlag) {
  for (bool speaks : {false, true}) {
    TileSet tileSet;
    tileSet.SetFlags(speaks ? TileSet::kFlagSoundOnClick : 0);
    for (const char* pair : {"a", "b", "c"}) {
      auto* group = new MatchGroup(2);
      auto* lower = new Text_TileTopper();
      lower->SetText(pair);
      auto* upper = new Text_TileTopper();
      // Makes the capital of the pair's letter, 'b' to 'B' for instance, so the two faces of a
      // group differ in text.
      upper->SetText(std::string(1, static_cast<char>(pair[0] - 'a' + 'A')).c_str());
      group->AddFace(0, lower);
      group->AddFace(1, upper);
      tileSet.AppendGroup(group);
    }
    PtrVector<TileTopper> dealt;
    // Dealing a level twice gives the same faces in the same order, so this list can serve as the
    // expected one for TakeLevel.
    ASSERT_EQ(tileSet.DealLevel(2, &dealt), 0);
    Game game;
    EXPECT_EQ(game.TakeLevel(tileSet, 2), 0);
    ASSERT_EQ(game.tiles.Count(), dealt.Count());
    for (int32_t i = 0; i < dealt.Count(); ++i) EXPECT_EQ(game.tiles.At(i)->Face(), dealt.At(i)) << i;
    EXPECT_EQ(game.speakSounds, speaks);
    EXPECT_EQ(game.TakeLevel(tileSet, 4), TileSet::kDealTooFewRows) << "the TileSet's own status";
    EXPECT_EQ(game.tiles.Count(), 4 + 6) << "what could be dealt is taken";
  }
}
