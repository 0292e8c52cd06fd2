#pragma once

#include <string>
#include <vector>

// Reading SVG path data ("d" attributes) and turning it into integer polylines.
namespace svgpath {

struct Point {
  double x;
  double y;
};

// One subpath as a polyline: its first point is where the subpath starts (M/m), the last where it ends.
using Polyline = std::vector<Point>;

// Parses path data with the commands M, m, L, l, H, h, V, v, C, c, S, s, Z and z (and the implicit
// repetition of a command's arguments) and flattens every curve into lines that stay within
// `tolerance` of it. Each subpath becomes one polyline. False with *error set on a malformed path or a
// command this reader does not know.
bool Flatten(const std::string& d, double tolerance, std::vector<Polyline>* out, std::string* error);

// A polyline in whole pixels: a start point and relative steps. Every point is the rounded scaled
// point of the polyline, so rounding errors never add up and the last point is the rounded end.
// Chords longer than 255 pixels either way are cut into equal steps that a stroke face can store.
struct IntegerPath {
  int startX = 0;
  int startY = 0;
  std::vector<std::pair<int, int>> steps;  // no zero steps
};

IntegerPath ToIntegerPath(const Polyline& line, double scale);

}  // namespace svgpath
