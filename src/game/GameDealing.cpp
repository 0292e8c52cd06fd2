#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/TileTopper.h"
#include "game/Game.h"
#include "base/Random.h"
#include "base/Utilities.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
// The units are mixed by at least this many swap attempts, or seven per unit when that is more (a
// family of pairs counts as one unit).
constexpr int32_t kMinimumSwaps = 500;
constexpr int32_t kSwapsPerUnit = 7;

// Whether `candidate` can stand as a decoy beside `shown`: it is none of them, matches none of them
// either way, and shares no text with any; its symbol is not shown either.
bool CanBeDecoyBeside(const DecoyFace& candidate, const std::vector<const TileTopper*>& shown) {
  const TileTopper* content = candidate.face->ContentClass();
  const TileTopper* symbolContent = candidate.symbol->ContentClass();
  for (const TileTopper* face : shown) {
    if (face == candidate.face || face == candidate.symbol) return false;
    if (candidate.face->HasPartner(face) || face->HasPartner(candidate.face)) return false;
    if (content != nullptr && face->ContentClass() == content) return false;
    if (symbolContent != nullptr && face->ContentClass() == symbolContent) return false;
  }
  return true;
}
}  // namespace

std::vector<DecoyFace> DecoyFacesOf(const TileSet& tileSet) {
  std::vector<DecoyFace> decoys;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
    const MatchGroup* group = tileSet.GroupAt(g);
    if (group == nullptr || group->SideCount() < 2) continue;
    for (int32_t row = 0; row < group->RowCount(); ++row) {
      TileTopper* first = group->FaceOfRow(row, 0);
      TileTopper* second = group->FaceOfRow(row, 1);
      if (first == nullptr || second == nullptr) continue;
      const bool secondIsSymbol =
          second->TypeCode() == kTypeCodeStroke && first->TypeCode() != kTypeCodeStroke;
      decoys.push_back(secondIsSymbol ? DecoyFace{first, second} : DecoyFace{second, first});
    }
  }
  return decoys;
}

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
  std::vector<int32_t> unitGroups;
  const int status = tileSet.DealLevel(level, &faces, tileSet.PairsByRow() ? &unitGroups : nullptr);
  const int32_t first = tiles.Count();
  const int taken = TakeFaces(faces);
  // In a TileSet of row pairs each group is a family, whose pairs are dealt onto one Screen.
  for (size_t unit = 0; unit < unitGroups.size(); ++unit)
    for (int32_t k = 0; k < 2; ++k)
      if (Tile* tile = tiles.At(first + static_cast<int32_t>(2 * unit) + k)) tile->SetFamily(unitGroups[unit] + 1);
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
  // The units to shuffle: a pair alone, or all the pairs of one family, in the order they first come.
  std::vector<std::vector<int32_t>> bundles;
  std::map<int32_t, size_t> familyBundle;
  for (int32_t u = 0; u < units; ++u) {
    const int32_t family = work.At(2 * u) != nullptr ? work.At(2 * u)->Family() : 0;
    if (family == 0) {
      bundles.push_back({u});
      continue;
    }
    const auto found = familyBundle.emplace(family, bundles.size());
    if (found.second) bundles.emplace_back();
    bundles[found.first->second].push_back(u);
  }
  const int32_t count = static_cast<int32_t>(bundles.size());
  const int32_t swaps = kSwapsPerUnit * count < kMinimumSwaps ? kMinimumSwaps : kSwapsPerUnit * count;
  if (seed != 0) SeedRandom(static_cast<uint32_t>(seed));
  for (int32_t i = 0; i < swaps; ++i) {
    // Both draws are made even when they turn out equal, so the sequence stays the same.
    int32_t a = NextRandom() % count;
    int32_t b = NextRandom() % count;
    if (a != b) std::swap(bundles[static_cast<size_t>(a)], bundles[static_cast<size_t>(b)]);
  }

  // The board is chosen for this deal before the Tiles per Screen are counted on it.
  if (dealFit_) dealFit_(work, limit);
  const int32_t fit = FitTileCount(limit, kFitCellHeight, kFitCellWidth, plat::GetClientRect(window));
  const int32_t perScreen = (fit / 2) * 2;
  if (perScreen < 2) return kDealNothingToDeal;
  const int32_t pairRoom = PairRoom(perScreen);
  // The Tiles of each Screen: a family that does not fit the room left begins a fresh Screen, and
  // only a family larger than a whole Screen goes on over two.
  std::vector<std::vector<Tile*>> loads;
  for (const std::vector<int32_t>& bundle : bundles) {
    const size_t size = 2 * bundle.size();
    if (loads.empty() ||
        (!loads.back().empty() && loads.back().size() + size > static_cast<size_t>(pairRoom)))
      loads.emplace_back();
    for (int32_t u : bundle) {
      if (loads.back().size() + 2 > static_cast<size_t>(pairRoom)) loads.emplace_back();
      loads.back().push_back(work.At(2 * u));
      loads.back().push_back(work.At(2 * u + 1));
    }
  }

  for (const std::vector<Tile*>& load : loads) {
    Screen* screen = new (std::nothrow) Screen();
    if (screen == nullptr) return kDealOutOfMemory;
    if (screens.Append(screen) != 0) {
      // A Screen that cannot be listed would belong to nobody; its Tiles stay undealt.
      delete screen;
      continue;
    }
    screen->SetMatchSound(soundFile);
    for (Tile* tile : load) screen->AddTile(tile);
    AddDecoys(screen, perScreen - static_cast<int32_t>(load.size()));
    screen->ShuffleAndLayOut(window);
    screen->SetContext(this);
  }
  NoteShownScreen();
  return 0;
}

int32_t Game::PairRoom(int32_t perScreen) const {
  if (decoyFaces_.empty()) return perScreen;
  const int32_t room = ((perScreen - kMostDecoys) / 2) * 2;
  return room >= 2 ? room : 2;
}

void Game::AddDecoys(Screen* screen, int32_t room) {
  if (decoyFaces_.empty() || room <= 0) return;
  std::vector<const TileTopper*> shown;
  ForEachLiveTile(screen->Tiles(), [&shown](const Tile* tile) {
    if (tile->Face() != nullptr) shown.push_back(tile->Face());
  });
  int32_t wanted = kFewestDecoys + NextRandom() % (kMostDecoys - kFewestDecoys + 1);
  if (wanted > room) wanted = room;
  std::vector<const DecoyFace*> candidates;
  for (const DecoyFace& decoy : decoyFaces_)
    if (decoy.face != nullptr && decoy.symbol != nullptr && CanBeDecoyBeside(decoy, shown))
      candidates.push_back(&decoy);
  while (wanted > 0 && !candidates.empty()) {
    const size_t pick = static_cast<size_t>(NextRandom()) % candidates.size();
    const DecoyFace* decoy = candidates[pick];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    // Two decoys of one Screen must not match each other or repeat a text either.
    if (!CanBeDecoyBeside(*decoy, shown)) continue;
    Tile* tile = new (std::nothrow) Tile();
    if (tile == nullptr) return;
    tile->SetFace(decoy->face);
    tile->MakeDecoy(decoy->symbol);
    decoyTiles_.push_back(tile);
    if (screen->AddTile(tile) != 0) return;
    shown.push_back(decoy->face);
    --wanted;
  }
}

int32_t Game::FullestScreen(int32_t limit, int32_t sourceCount, const plat::Rect& client) const {
  const int32_t perScreen = (FitTileCount(limit, kFitCellHeight, kFitCellWidth, client) / 2) * 2;
  if (perScreen < 2 || sourceCount < 2) return 0;
  const int32_t pairRoom = PairRoom(perScreen);
  const int32_t pairs = std::min(pairRoom, (sourceCount / 2) * 2);
  if (decoyFaces_.empty()) return pairs;
  return pairs + std::min(kMostDecoys, perScreen - pairs);
}

const std::vector<TileTopper*>& Game::LargestDecoys() const {
  if (decoysMeasured_) return largestDecoys_;
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
  if (!dc) return largestDecoys_;
  decoysMeasured_ = true;
  TileTopper* widest = nullptr;
  TileTopper* tallest = nullptr;
  int32_t mostWidth = 0, mostHeight = 0;
  for (const DecoyFace& decoy : decoyFaces_) {
    if (decoy.face == nullptr) continue;
    Tile tile;
    tile.SetFace(decoy.face);
    int32_t width = 0, height = 0;
    // A face that cannot be measured is left to the deal's own measuring, as on any Screen.
    if (tile.MeasureFace(dc.get(), &width, &height) != 0) continue;
    if (widest == nullptr || width > mostWidth) {
      widest = decoy.face;
      mostWidth = width;
    }
    if (tallest == nullptr || height > mostHeight) {
      tallest = decoy.face;
      mostHeight = height;
    }
  }
  if (widest != nullptr) largestDecoys_.push_back(widest);
  if (tallest != nullptr && tallest != widest) largestDecoys_.push_back(tallest);
  return largestDecoys_;
}

bool Game::DealFits(const PtrVector<Tile>& source, int32_t limit, int percent, int32_t reservedBottom) const {
  if (window == plat::kNoWindow || !plat::IsWindow(window)) return false;
  // The count comes from the whole client area at that zoom, as Deal takes it.
  const plat::Size size = plat::ClientSizeAtZoom(window, percent);
  const int32_t count = FullestScreen(limit, source.Count(), plat::Rect{0, 0, size.width, size.height});
  if (count <= 0) return false;
  // A Screen listing every Tile the deal may use measures the cell all of them need.
  Screen probe;
  std::vector<std::unique_ptr<Tile>> decoys;
  for (int32_t i = 0; i < source.Count(); ++i)
    if (Tile* tile = source.At(i)) probe.AddTile(tile);
  for (TileTopper* face : LargestDecoys()) {
    decoys.push_back(std::make_unique<Tile>());
    decoys.back()->SetFace(face);
    probe.AddTile(decoys.back().get());
  }
  const int fits = probe.CountFits(window, percent, reservedBottom, count);
  probe.EmptyTileList();
  return fits != 0;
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
