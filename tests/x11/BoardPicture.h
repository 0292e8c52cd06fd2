#pragma once

#include <QImage>
#include <vector>

// Reading the board from a screenshot: where the tiles are and what they show.

struct Box {
  int left, top, right, bottom;  // inclusive
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
};

// The tiles on the board inside the window's client area at (wx, wy, ww, wh), one box per tile.
std::vector<Box> FindTileCells(const QImage& shot, int wx, int wy, int ww, int wh);

int CountColor(const QImage& shot, const Box& b, QRgb color);
// A selected tile shows pure blue (white exclusive-or yellow).
bool AnyBlue(const QImage& shot, const Box& b);
// A stroke face draws black strokes; a romanization is dark blue text.
bool ShowsStrokes(const QImage& shot, const Box& b);
// How much the face inside the tile draws (its pixels that are not the tile's white), a signature
// that tells faces apart without reading them. Meaningful only while the tile is not selected.
int InkCount(const QImage& shot, const Box& b);
