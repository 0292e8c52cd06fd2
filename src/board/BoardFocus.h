#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Window.h"

class Screen;
class Tile;

// The keyboard focus on the current Screen: one live Tile, found again by its place after the board
// changed. Its frame is drawn only once the player has used the keyboard in this Game; moving it
// repaints the tile it leaves and the tile it reaches, nothing else.
class BoardFocus {
 public:
  enum class Direction { kLeft, kRight, kUp, kDown };

  // The focused Tile, or none before the first key or once the Game is over.
  Tile* FocusedTile() const { return tile_; }
  bool IsShown() const { return shown_; }
  // The centre of the focused Tile, where the keys click; false when nothing has the focus.
  bool FocusPoint(int32_t* x, int32_t* y) const;

  // From now on the frame is drawn.
  void Show(plat::WindowId window);
  // The focus goes to the top-left Tile of the Screen.
  void MoveHome(const Screen* screen, plat::WindowId window);
  // The focus goes to the next Tile in that direction; at an edge it stays.
  void Move(const Screen* screen, Direction direction, plat::WindowId window);
  // After the board changed: on the same Screen the focus goes to the Tile that now stands at its
  // place, else to the nearest one; on another Screen to its top-left Tile; with none, nowhere.
  void Follow(const Screen* screen, plat::WindowId window);

  // The searches, on the live, placed Tiles of a Screen (ties go to the first in reading order).
  static Tile* TopLeftTile(const Screen& screen);
  // In the same row (Left, Right) or column (Up, Down) the nearest in that direction; where there is
  // none, the nearest whose centre lies in that direction, by distance between centres.
  static Tile* NextTile(const Screen& screen, const Tile& from, Direction direction);
  // The Tile standing at the place, else the one whose centre is nearest the place's centre.
  static Tile* TileNearest(const Screen& screen, const plat::Rect& place);

 private:
  void FocusOn(Tile* tile, plat::WindowId window);

  Tile* tile_ = nullptr;
  plat::Rect place_;
  bool shown_ = false;
};
