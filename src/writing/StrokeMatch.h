#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class Stroke_TileTopper;

// Checking a written stroke against the strokes of a stroke face. Everything here works in the
// writing box's own pixels; the tolerances are fractions of the box's side, so the same hand passes in
// a box of any size. How the figures were chosen is in docs/writing.md.

struct PenPoint {
  double x = 0;
  double y = 0;
};
using PenPath = std::vector<PenPoint>;

// Points both paths are resampled to before they are compared.
constexpr int kMatchSamples = 32;
// Largest mean distance between a written stroke and its expected stroke, as a fraction of the side.
constexpr double kShapeTolerance = 0.10;
// A later stroke must lie nearer than this share of the expected stroke's distance to be taken instead.
constexpr double kClearlyNearer = 0.5;

// The path through `count` points spaced evenly along its length (count >= 2). A path without length
// (one point, or all points equal) gives `count` copies of its first point; an empty path, none.
PenPath ResampleByArcLength(const PenPath& path, int count);
// The mean distance between corresponding points of the two paths, each resampled to kMatchSamples
// points; 0 when either is empty.
double MeanDistance(const PenPath& a, const PenPath& b);
PenPath Reversed(const PenPath& path);

// Where a face's drawing lands in the box: its larger side fills the box and the drawing is centred.
struct FaceInBox {
  double scale = 1;
  double left = 0;
  double top = 0;
};
FaceInBox FitFaceInBox(int32_t faceWidth, int32_t faceHeight, const plat::Rect& box);
// The face's strokes in stroke order as paths in box pixels; empty strokes are left out.
std::vector<PenPath> StrokePathsInBox(const Stroke_TileTopper& face, const plat::Rect& box);

// What a written stroke was, compared with the strokes still to write.
enum class StrokeVerdict {
  kMatch,           // the expected stroke, written the right way
  kWrongDirection,  // the expected stroke's shape, from its end to its start
  kLaterStroke,     // the shape of a stroke that comes later
  kWrongShape,      // none of the strokes still to write
};

struct StrokeJudgement {
  StrokeVerdict verdict = StrokeVerdict::kWrongShape;
  size_t stroke = 0;    // the stroke it was taken for: `next`, or the later one
  double distance = 0;  // its mean distance (either way round) to that stroke, in box pixels
};

// Judges `written` as stroke `next` of `expected` (next < expected.size()) in a box of side `side`.
// The shape distance of a stroke is the smaller of the mean distances to it and to it reversed. A
// later stroke within the tolerance and clearly nearer than the expected one (kClearlyNearer) makes
// it that stroke; else the expected stroke is taken when it lies within the tolerance, and its
// direction is right when the written start lies nearer the expected start than the expected end
// (for a closed stroke, whose ends lie within the tolerance of each other, when it fits better
// forwards than reversed).
StrokeJudgement JudgeStroke(const PenPath& written, const std::vector<PenPath>& expected, size_t next,
                            double side);

// The status line's words for a stroke that did not match: "wrong direction", "that is stroke N"
// (counted from 1), "wrong shape"; empty for a match.
std::string VerdictText(const StrokeJudgement& judgement);
