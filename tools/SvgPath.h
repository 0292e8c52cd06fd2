#pragma once

#include <cstddef>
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

// The most points a stroke face takes: its flattened points, and again its stored steps. A stroke
// stores its step count in 16 bits, and no real character comes near it.
constexpr size_t kMostFacePoints = 32767;

// What a face may still take: each flattened point costs one of `points`, each integer step one of
// `steps`. One budget spans all the paths of a face, so that the work and the memory of a face stay
// bounded however its file is made.
struct PointBudget {
  size_t points = kMostFacePoints;
  size_t steps = kMostFacePoints;
};

// Parses path data with the commands M, m, L, l, H, h, V, v, C, c, S, s, Z and z (and the implicit
// repetition of a command's arguments) and flattens every curve into lines that stay within
// `tolerance` of it. Each subpath becomes one polyline. False with *error set on a malformed path, a
// command this reader does not know, or (with a budget) more points than the budget has left.
bool Flatten(const std::string& d, double tolerance, std::vector<Polyline>* out, std::string* error,
             PointBudget* budget = nullptr);

// A polyline in whole pixels: a start point and relative steps. Every point is the rounded scaled
// point of the polyline, so rounding errors never add up and the last point is the rounded end.
// Chords longer than 255 pixels either way are cut into equal steps that a stroke face can store.
struct IntegerPath {
  int startX = 0;
  int startY = 0;
  std::vector<std::pair<int, int>> steps;  // no zero steps
};

IntegerPath ToIntegerPath(const Polyline& line, double scale);
// The same within a budget: false, with *out incomplete, when the steps would exceed what it has left.
// Nothing beyond the budget is stored.
bool ToIntegerPath(const Polyline& line, double scale, PointBudget* budget, IntegerPath* out);

// The reason given when a face's budget runs out.
std::string TooManyPointsText();

}  // namespace svgpath
