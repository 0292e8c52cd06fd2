#pragma once

#include <cstdint>

namespace plat {

// A colour as 0x00BBGGRR: red in the low byte.
using Color = uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return c & 0xFF; }
constexpr int GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Color c) { return (c >> 16) & 0xFF; }

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// A point between pixels, for smooth drawing.
struct PointF {
  double x = 0;
  double y = 0;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

// Left and top are inside the rectangle, right and bottom are not.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
  void SetEmpty() { left = top = right = bottom = 0; }
  void Offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void Inflate(int32_t dx, int32_t dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Intersection of two rectangles; returns false (and an all-zero rectangle) when it is empty.
bool IntersectRects(Rect* out, const Rect& a, const Rect& b);

}  // namespace plat
