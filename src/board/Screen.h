#pragma once

#include <cstdint>

#include "board/GridLayout.h"
#include "board/ScreenContext.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "base/PtrVector.h"

class PlayObserver;
class Tile;
class TileTopper;

// One board of Tiles, laid out as a grid in the board window of its context. The tile list only
// borrows its Tiles (the Game owns them), except that destroying a Screen deletes the Tiles still listed, so the Game
// empties the list first.
class Screen {
 public:
  // ShuffleAndLayOut statuses.
  static constexpr int kLayoutNoWindow = 4;
  static constexpr int kLayoutNoTiles = 8;
  static constexpr int kLayoutMeasureFailed = 32;
  static constexpr int kLayoutBeyondGrid = 64;  // also: the board is narrower than one cell
  static constexpr int kLayoutNullEntry = 128;
  static constexpr int kLayoutNoContext = 2048;
  // MeasureTiles statuses.
  static constexpr int kMeasureNothing = -2;
  static constexpr int kMeasureNullEntry = -4;
  static constexpr int kMeasureFaceFailed = -8;
  // Click and paint statuses.
  static constexpr int kClickNoWindowOrFace = 2;
  static constexpr int kPaintNullEntry = 2;
  static constexpr int kPaintNoContext = 16;
  // The layout keeps the block of rows under this fraction of the board's width.
  static constexpr int32_t kGridDivisor = 3;

  Screen() = default;
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Model and layout.
  int AddTile(Tile* tile);  // 0, or 1 when the list cannot grow
  // The play this Screen belongs to (not owned; it must outlive the Screen's play); null for none.
  int SetContext(const ScreenContext* context);
  const ScreenContext* Context() const { return context_; }
  plat::WindowId BoardWindow() const;
  void SetMatchSound(const char* name) { matchSound_ = name; }
  const char* MatchSound() const { return matchSound_; }
  // Forgets the listed Tiles without deleting them.
  void EmptyTileList() { tiles_.Truncate(0); }

  int ShuffleAndLayOut(plat::WindowId window);
  // Lays out the tiles still in play again on the window's present client area (after a zoom), in the
  // grid's reading order of their present places, without shuffling; the same statuses.
  int LayOutRemaining(plat::WindowId window);
  // Whether the tiles still in play fit in whole rows on the window's present client area: 1 or 0.
  int RemainingFit(plat::WindowId window) const;
  // The same for the client area the window would have at `percent` zoom, less `reservedBottom`
  // pixels at its bottom (kept free for the clock); the window is not touched.
  int RemainingFit(plat::WindowId window, int percent, int32_t reservedBottom = 0) const;
  // Whether `count` cells, each as large as every listed tile needs, fit in whole rows there: 1 or 0.
  int CountFits(plat::WindowId window, int percent, int32_t reservedBottom, int32_t count) const;
  int MeasureTiles(plat::DrawContext* dc, int32_t* cellWidth, int32_t* cellHeight) const;
  static GridLayout ComputeGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cellWidth,
                                int32_t cellHeight, int32_t tileCount, int32_t divisor);

  // 1 when no tile but decoys is left in play.
  int IsSolved() const;
  Tile* FindPartner(const Tile* tile) const;
  Tile* FindLivePartner(const Tile* tile) const;

  const PtrVector<Tile>& Tiles() const { return tiles_; }
  const PtrVector<Tile>& MissedTiles() const { return missed_; }
  int32_t MistakeCount() const { return mistakes_; }
  Tile* LastClicked() const { return lastClicked_; }

  // Interaction.
  int LeftClick(int32_t x, int32_t y);
  int RightClick(int32_t x, int32_t y);
  int DoubleClick(int32_t x, int32_t y);
  int Paint(plat::DrawContext* dc, const plat::Rect* rect);

  Tile* TileAt(int32_t x, int32_t y) const;
  Tile* SelectedTile() const;
  int32_t CountTilesInRow(int32_t x, int32_t y) const;
  int32_t CountTilesInColumn(int32_t x, int32_t y) const;
  Tile* NearestTileRightOf(int32_t x, int32_t y) const;
  Tile* NearestTileBelow(int32_t x, int32_t y) const;
  void CloseGapLeftward(plat::Rect gap);
  void CloseGapUpward(plat::Rect gap);

 private:
  void Shuffle();
  int PlaceTiles(const GridLayout& grid);
  // The grid for `count` tiles on the window's client area with the cell all listed tiles need.
  int GridFor(plat::WindowId window, int32_t count, GridLayout* grid) const;
  // The same on a given client area (its logical size at some zoom); the window gives the measure.
  int GridFor(plat::WindowId window, const plat::Rect& client, int32_t count, GridLayout* grid) const;
  // Slides neighbours into the gap, along the row or the column through the click point.
  void CloseGap(const plat::Rect& gap, int32_t x, int32_t y);
  void RecordMissed(Tile* tile);
  // Takes back the mistake of the last click, when that click was the first of a double click on
  // `tile`: the count, the Tiles it put on the list of missed ones, and what the observer counted.
  void WithdrawWrongPick(const Tile* tile);
  bool SpeaksSounds() const;
  PlayObserver* Observer() const;

  PtrVector<Tile> tiles_;
  const ScreenContext* context_ = nullptr;
  PtrVector<Tile> missed_;
  int32_t mistakes_ = 0;
  Tile* lastClicked_ = nullptr;
  // The mistake the last click made, while no other click came since; the Tiles it newly listed as
  // missed are remembered so that a withdrawal takes only those off again.
  struct WrongPick {
    Tile* selected = nullptr;
    Tile* clicked = nullptr;
    bool listedSelected = false;
    bool listedClicked = false;
  };
  WrongPick lastWrongPick_;
  const char* matchSound_ = nullptr;
  // The face last drawn stroke by stroke, and the message loop's idle count when it ended: a double
  // click on that face handled before the loop next went idle came while it was drawing.
  const TileTopper* animatedFace_ = nullptr;
  uint64_t animationEndIdle_ = 0;
};
