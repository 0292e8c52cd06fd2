#pragma once

#include <cstdint>

// Where a Screen's grid of equal cells lies in the board window's client area.
struct GridLayout {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t tileCount = 0;
  int32_t boardHeight = 0;  // bottom - top
  int32_t boardWidth = 0;   // right - left
};
