#include "BoardPicture.h"

#include <algorithm>
#include <utility>

namespace {

bool IsGreen(QRgb p) { return qRed(p) == 0 && qGreen(p) == 128 && qBlue(p) == 0; }
bool IsBlue(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255; }

// The tiles on the board: connected regions of non-green pixels inside the green board area of the
// window at (wx, wy, ww, wh), large enough to be tiles (the time text is smaller).
std::vector<Box> FindRegions(const QImage& shot, int wx, int wy, int ww, int wh) {
  int x0 = wx + ww, y0 = wy + wh, x1 = wx, y1 = wy;
  for (int y = wy; y < wy + wh && y < shot.height(); ++y)
    for (int x = wx; x < wx + ww && x < shot.width(); ++x)
      if (IsGreen(shot.pixel(x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::vector<Box> tiles;
  if (x1 <= x0 || y1 <= y0) return tiles;
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      size_t i = static_cast<size_t>(y - y0) * w + (x - x0);
      if (seen[i] || IsGreen(shot.pixel(x, y))) continue;
      // Flood fill one region of non-green pixels.
      Box b{x, y, x, y};
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[i] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        b.left = std::min(b.left, cx), b.right = std::max(b.right, cx);
        b.top = std::min(b.top, cy), b.bottom = std::max(b.bottom, cy);
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          int nx = cx + dx[k], ny = cy + dy[k];
          if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
          size_t j = static_cast<size_t>(ny - y0) * w + (nx - x0);
          if (seen[j] || IsGreen(shot.pixel(nx, ny))) continue;
          seen[j] = 1;
          stack.push_back({nx, ny});
        }
      }
      if (b.right - b.left >= 20 && b.bottom - b.top >= 20) tiles.push_back(b);
    }
  }
  return tiles;
}

bool IsShadow(QRgb p) { return qRed(p) == 0x81 && qGreen(p) == 0x81 && qBlue(p) == 0x81; }

// Touching tiles form one region; cut each region into cells at the tiles' grey shadow lines (the
// right-most column and the bottom row of every tile, which the selection never changes).
std::vector<Box> SplitIntoCells(const QImage& shot, const std::vector<Box>& regions) {
  std::vector<Box> cells;
  for (const Box& r : regions) {
    std::vector<int> rights, bottoms;
    for (int x = r.left; x <= r.right; ++x)
      if (IsShadow(shot.pixel(x, r.top + 1)) && (x == r.right || !IsShadow(shot.pixel(x + 1, r.top + 1))))
        rights.push_back(x);
    for (int y = r.top; y <= r.bottom; ++y)
      if (IsShadow(shot.pixel(r.left + 1, y)) && (y == r.bottom || !IsShadow(shot.pixel(r.left + 1, y + 1))))
        bottoms.push_back(y);
    int top = r.top;
    for (int b : bottoms) {
      int left = r.left;
      for (int rt : rights) {
        // A row may hold fewer tiles than the first: keep only cells that are not board green.
        if (!IsGreen(shot.pixel((left + rt) / 2, (top + b) / 2))) cells.push_back({left, top, rt, b});
        left = rt + 1;
      }
      top = b + 1;
    }
  }
  return cells;
}

}  // namespace

std::vector<Box> FindTileCells(const QImage& shot, int wx, int wy, int ww, int wh) {
  return SplitIntoCells(shot, FindRegions(shot, wx, wy, ww, wh));
}

int CountColor(const QImage& shot, const Box& b, QRgb color) {
  int n = 0;
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
  return n;
}

bool AnyBlue(const QImage& shot, const Box& b) {
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      if (IsBlue(shot.pixel(x, y))) return true;
  return false;
}

bool ShowsStrokes(const QImage& shot, const Box& b) { return CountColor(shot, b, qRgb(0, 0, 0)) > 10; }

int InkCount(const QImage& shot, const Box& b) {
  int n = 0;
  for (int y = b.top + 3; y <= b.bottom - 3; ++y)
    for (int x = b.left + 3; x <= b.right - 3; ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}
