/*
 * Shuffles a Screen's tiles, finds the cell size they share and gives them rectangles in a grid
 * inside the board window. Shuffle reorders the list and PlaceTiles maps list index to cell, so
 * the list order decides where the tiles lie. The two layouts and the fit test get their grid from
 * GridFor, which measures the faces and hands the cell size to ComputeGrid. Layout steps return 0
 * on success and pass a failed step's status on to the caller.
 */
#include "board/Screen.h"

#include <algorithm>
#include <vector>

#include "board/Tile.h"
#include "base/Random.h"

namespace {
// The shuffle makes at least this many swaps, or seven per tile when that is more.
constexpr int32_t kMinimumSwaps = 500;
constexpr int32_t kSwapsPerTile = 7;

// The cell of the index-th tile, row by row.
plat::Rect CellAt(const GridLayout& grid, int32_t columns, int32_t index) {
  // Divides by columns, so callers first refuse a grid with fewer than 1. With 6 columns, index 8
  // lands in column 8 % 6 = 2 of row 8 / 6 = 1.
  plat::Rect rect;
  rect.left = grid.left + (index % columns) * grid.cellWidth;
  rect.top = grid.top + (index / columns) * grid.cellHeight;
  rect.right = rect.left + grid.cellWidth;
  rect.bottom = rect.top + grid.cellHeight;
  return rect;
}

// The columns of the grid; 0 when the board is narrower than one cell.
int32_t ColumnsOf(const GridLayout& grid) {
  return grid.cellWidth > 0 ? grid.boardWidth / grid.cellWidth : 0;
}
}  // namespace

// The Screen owns its tiles, while the list frees only its array of pointers, so the tiles are
// deleted before the list is cleared.
Screen::~Screen() {
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) break;
    delete tile;
  }
  context_ = nullptr;
  tiles_.Clear();
  missed_.Clear();
}

// After a 1 the tile is not in the list, so the destructor will not delete it.
int Screen::AddTile(Tile* tile) { return tiles_.Append(tile); }

int Screen::SetContext(const ScreenContext* context) {
  context_ = context;
  return 0;
}

plat::WindowId Screen::BoardWindow() const { return context_ != nullptr ? context_->window : plat::kNoWindow; }

void Screen::Shuffle() {
  const int32_t n = tiles_.Count();
  if (n <= 0) return;
  // For 71 tiles 7 * 71 = 497 is raised to 500; from 72 tiles on (504) the count per tile decides.
  const int32_t swaps = kSwapsPerTile * n < kMinimumSwaps ? kMinimumSwaps : kSwapsPerTile * n;
  for (int32_t i = 0; i < swaps; ++i) {
    // Swap does not check its indices. Draws are never negative, so the remainder stays within 0
    // .. n - 1; a equal to b just changes nothing.
    int32_t a = NextRandom() % n;
    int32_t b = NextRandom() % n;
    tiles_.Swap(a, b);
  }
}

int Screen::MeasureTiles(plat::DrawContext* dc, int32_t* cellWidth, int32_t* cellHeight) const {
  if (tiles_.Count() == 0) return kMeasureNothing;
  bool measured = false;
  // Removed tiles are not skipped here, so taking pairs off the board does not by itself change
  // the cell size.
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return kMeasureNullEntry;
    int32_t width = 0;
    int32_t height = 0;
    int status = tile->MeasureFace(dc, &width, &height);
    if (status < 0) return kMeasureFaceFailed;
    if (status > 0) continue;
    // The first measured face overwrites whatever the caller passed in; later ones only enlarge
    // it. Width and height grow separately, so the cell may match no single tile.
    if (!measured || width > *cellWidth) *cellWidth = width;
    if (!measured || height > *cellHeight) *cellHeight = height;
    measured = true;
  }
  return measured ? 0 : kMeasureNothing;
}

GridLayout Screen::ComputeGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cellWidth,
                               int32_t cellHeight, int32_t tileCount, int32_t divisor) {
  // 64-bit values keep the products of counts and pixel sizes below from overflowing.
  const int64_t w = cellWidth;
  const int64_t h = cellHeight;
  const int64_t height = bottom - top;
  const int64_t area = static_cast<int64_t>(tileCount) * w * h;
  int64_t width = right - left;
  // The board narrows one column at a time while the cells still fit by area and the block of rows
  // stays lower than a fraction of the board's width. Cells without size cannot be counted.
  if (w > 0 && h > 0 && divisor > 0) {
    // Example: 20 cells of 100 x 100 on a 1000 x 600 board with divisor 2. At width 700 there are
    // 7 columns and 3 rows, and 300 < 350, so it narrows to 600; there 4 rows give 400, not below
    // 300, and it stops. The test looks at the width before the step, so the final block may
    // exceed the fraction. Requiring 2 * w leaves at least one column.
    while ((width - w) * height >= area && width >= 2 * w) {
      const int64_t columns = width / w;
      const int64_t rows = (tileCount + columns - 1) / columns;
      if (!(rows * h < width / divisor)) break;
      width -= w;
    }
  }
  GridLayout grid;
  grid.left = left;
  grid.top = top;
  // Only the right edge moves in; the grid stays at the left of the area.
  grid.right = left + static_cast<int32_t>(width);
  grid.bottom = bottom;
  grid.cellWidth = cellWidth;
  grid.cellHeight = cellHeight;
  grid.tileCount = tileCount;
  grid.boardHeight = static_cast<int32_t>(height);
  grid.boardWidth = static_cast<int32_t>(width);
  return grid;
}

int Screen::PlaceTiles(const GridLayout& grid) {
  // A board narrower than one cell has no column to place a tile in.
  const int32_t columns = ColumnsOf(grid);
  if (columns < 1) return kLayoutBeyondGrid;
  for (int32_t i = 0; i < tiles_.Count(); ++i) {
    if (i >= grid.tileCount) return kLayoutBeyondGrid;
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return kLayoutNullEntry;
    tile->SetRect(CellAt(grid, columns, i));
  }
  return 0;
}

int Screen::GridFor(plat::WindowId window, int32_t count, GridLayout* grid) const {
  return GridFor(window, plat::GetClientRect(window), count, grid);
}

int Screen::GridFor(plat::WindowId window, const plat::Rect& client, int32_t count, GridLayout* grid) const {
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  {
    // The inner block gives the draw context back as soon as the faces are measured.
    std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
    if (!dc) return kLayoutNoContext;
    if (MeasureTiles(dc.get(), &cellWidth, &cellHeight) < 0) return kLayoutMeasureFailed;
  }
  *grid = ComputeGrid(client.left, client.top, client.right, client.bottom, cellWidth, cellHeight, count,
                      kGridDivisor);
  return 0;
}

int Screen::ShuffleAndLayOut(plat::WindowId window) {
  if (window == plat::kNoWindow || !plat::IsWindow(window)) return kLayoutNoWindow;
  if (tiles_.Count() == 0) return kLayoutNoTiles;
  // The new order stays even when a later step fails and no tile is placed.
  Shuffle();
  GridLayout grid;
  const int status = GridFor(window, tiles_.Count(), &grid);
  return status != 0 ? status : PlaceTiles(grid);
}

int Screen::LayOutRemaining(plat::WindowId window) {
  if (window == plat::kNoWindow || !plat::IsWindow(window)) return kLayoutNoWindow;
  std::vector<Tile*> live;
  for (int32_t i = 0; i < tiles_.Count(); ++i) {
    Tile* tile = tiles_.At(i);
    if (tile == nullptr) return kLayoutNullEntry;
    if (!tile->IsRemoved()) live.push_back(tile);
  }
  if (live.empty()) return kLayoutNoTiles;
  // Sorting by present position lets the remaining tiles close the gaps without changing their
  // order for the player. Only this local list is sorted; tiles_ keeps its own order.
  std::stable_sort(live.begin(), live.end(),
                   [](const Tile* a, const Tile* b) { return ComesFirstInReadingOrder(*a, *b); });
  GridLayout grid;
  const int status = GridFor(window, static_cast<int32_t>(live.size()), &grid);
  if (status != 0) return status;
  const int32_t columns = ColumnsOf(grid);
  if (columns < 1) return kLayoutBeyondGrid;
  for (size_t i = 0; i < live.size(); ++i) live[i]->SetRect(CellAt(grid, columns, static_cast<int32_t>(i)));
  return 0;
}

int Screen::RemainingFit(plat::WindowId window) const {
  return RemainingFit(window, plat::GetWindowZoom(window));
}

int Screen::RemainingFit(plat::WindowId window, int percent, int32_t reservedBottom) const {
  int32_t live = 0;
  ForEachLiveTile(tiles_, [&live](const Tile*) { ++live; });
  return CountFits(window, percent, reservedBottom, live);
}

int Screen::CountFits(plat::WindowId window, int percent, int32_t reservedBottom, int32_t live) const {
  if (window == plat::kNoWindow || !plat::IsWindow(window)) return 0;
  if (live <= 0) return 1;
  // The client area the window would have at that zoom; the tiles keep their logical size.
  const plat::Size size = plat::ClientSizeAtZoom(window, percent);
  const int32_t height = size.height - std::max<int32_t>(reservedBottom, 0);
  if (height <= 0) return 0;
  GridLayout grid;
  if (GridFor(window, plat::Rect{0, 0, size.width, height}, live, &grid) != 0 || grid.cellHeight <= 0)
    return 0;
  const int64_t columns = ColumnsOf(grid);
  if (columns < 1) return 0;
  // Rounds up, so a partly filled last row counts in full: 20 tiles in 6 columns need 4 rows. With
  // cells 100 high they fit a board height of 400 but not 399.
  const int64_t rows = (live + columns - 1) / columns;
  return rows * grid.cellHeight <= grid.boardHeight ? 1 : 0;
}

int Screen::IsSolved() const {
  // Decoys have no partner on the Screen: they stay when everything else is matched.
  return ForEachLiveTile(tiles_, [](const Tile* tile) { return tile->IsDecoy(); }) ? 1 : 0;
}

Tile* Screen::FindPartner(const Tile* tile) const {
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* candidate = tiles_.At(i);
    if (candidate == nullptr) return nullptr;
    // Removed tiles count here too, unlike in FindLivePartner.
    if (candidate->IsPartnerOf(tile)) return candidate;
  }
  return nullptr;
}

Tile* Screen::FindLivePartner(const Tile* tile) const {
  for (int32_t i = tiles_.Count() - 1; i >= 0; --i) {
    Tile* candidate = tiles_.At(i);
    if (candidate == nullptr) return nullptr;
    // A partner already taken off the board is passed over, so the result may be null where
    // FindPartner finds a tile.
    if (!candidate->IsRemoved() && candidate->IsPartnerOf(tile)) return candidate;
  }
  return nullptr;
}
