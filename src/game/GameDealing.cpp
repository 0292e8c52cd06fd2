#include <new>

#include "board/Screen.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "base/Random.h"
#include "base/Utilities.h"
#include "tileset/TileSet.h"

namespace {
// The units are mixed by at least this many swap attempts, or seven per unit when that is more.
constexpr int32_t kMinimumSwaps = 500;
constexpr int32_t kSwapsPerUnit = 7;
}  // namespace

int32_t Game::FitTileCount(int32_t limit, int32_t cellHeight, int32_t cellWidth, const plat::Rect& rect) {
  if (cellHeight <= 0 || cellWidth <= 0) return 0;
  int32_t across = rect.Width() / cellWidth;
  int32_t down = rect.Height() / cellHeight;
  if (across <= 0 || down <= 0) return 0;
  int64_t cells = static_cast<int64_t>(across) * down;
  return cells >= limit ? limit : static_cast<int32_t>(cells);
}

int Game::TakeLevel(const TileSet& tileSet, int32_t level) {
  if (tileSet.SpeaksOnClick()) speakSounds = true;
  PtrVector<TileTopper> faces;
  const int status = tileSet.DealLevel(level, &faces);
  const int taken = TakeFaces(faces);
  return status != 0 ? status : taken;
}

int Game::TakeFaces(const PtrVector<TileTopper>& faces) {
  for (int32_t i = 0; i < faces.Count(); ++i) {
    Tile* tile = new (std::nothrow) Tile();
    if (tile == nullptr) return kDealOutOfMemory;
    tile->SetFace(faces.At(i));
    if (tiles.Append(tile) != 0) {
      delete tile;
      return kDealOutOfMemory;
    }
  }
  return 0;
}

int Game::DealAll(int32_t seed, int32_t limit) {
  maxTilesPerScreen = limit;
  return Deal(seed, limit, tiles);
}

int Game::Deal(int32_t seed, int32_t limit, const PtrVector<Tile>& source) {
  if (window == plat::kNoWindow || !plat::IsWindow(window)) return kDealNoWindow;
  if (source.Count() == 0) return kDealNothingToDeal;

  // A copy that runs out of memory deals only the part copied.
  PtrVector<Tile> work;
  for (int32_t i = 0; i < source.Count(); ++i)
    if (work.Append(source.At(i)) != 0) break;

  const int32_t units = work.Count() / 2;
  if (units == 0) return kDealNothingToDeal;
  const int32_t swaps = kSwapsPerUnit * units < kMinimumSwaps ? kMinimumSwaps : kSwapsPerUnit * units;
  if (seed != 0) SeedRandom(static_cast<uint32_t>(seed));
  for (int32_t i = 0; i < swaps; ++i) {
    // Both draws are made even when they turn out equal, so the sequence stays the same.
    int32_t a = (NextRandom() % units) * 2;
    int32_t b = (NextRandom() % units) * 2;
    if (a != b) {
      work.Swap(a, b);
      work.Swap(a + 1, b + 1);
    }
  }

  const int32_t fit = FitTileCount(limit, kFitCellHeight, kFitCellWidth, plat::GetClientRect(window));
  const int32_t perScreen = (fit / 2) * 2;
  if (perScreen < 2) return kDealNothingToDeal;
  const int32_t screenCount = (work.Count() + perScreen - 1) / perScreen;

  int32_t next = 0;
  for (int32_t s = 0; s < screenCount; ++s) {
    Screen* screen = new (std::nothrow) Screen();
    if (screen == nullptr) return kDealOutOfMemory;
    if (screens.Append(screen) != 0) {
      // A Screen that cannot be listed would belong to nobody; its Tiles stay undealt.
      delete screen;
      next += perScreen;
      continue;
    }
    screen->SetMatchSound(soundFile);
    for (int32_t k = 0; k < perScreen && next < work.Count(); ++k) screen->AddTile(work.At(next++));
    screen->ShuffleAndLayOut(window);
    screen->SetContext(this);
  }
  NoteShownScreen();
  return 0;
}

int Game::Redeal(Screen* solved, const PtrVector<Tile>& inPlay) {
  if (DropScreensAfter(solved) != 0) return kRedealDropFailed;
  if (Deal(FreshSeed(), maxTilesPerScreen, inPlay) != 0) return kRedealDealFailed;
  return 0;
}

int Game::DropScreensAfter(Screen* screen) {
  if (screen == nullptr) return 0;
  const int32_t k = screens.IndexOf(screen);
  if (k < 0) return kDropNotInGame;
  while (screens.Count() > k + 1) {
    Screen* later = screens.At(k + 1);
    if (later == nullptr) return kDropMissingEntry;
    later->EmptyTileList();
    screens.RemoveAt(k + 1);
    delete later;
  }
  return 0;
}
