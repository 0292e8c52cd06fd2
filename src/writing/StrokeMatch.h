#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class Stroke_TileTopper;

// Checking a written stroke against the strokes of a stroke face. Everything here works in the
// writing box's own pixels; every figure is a fraction of the box's side or of a stroke's length, so
// the same hand passes in a box of any size. How the figures were chosen is in docs/writing.md.
//
// What was written is judged as a whole: the strokes written so far are fitted to their expected
// strokes by one similarity (scale, a little rotation, an offset), and the stroke is judged after that
// fit by its shape, its length beside the strokes already written, and its place among them.

struct PenPoint {
  double x = 0;
  double y = 0;
};
using PenPath = std::vector<PenPoint>;

// Points both paths are resampled to before they are compared.
constexpr int kMatchSamples = 32;
// The mean distance a stroke may lie from its expected stroke after the fit, as a share of the side.
constexpr double kShapeTolerance = 0.032;
// How far a stroke's ends may over- or undershoot, as a share of its expected length.
constexpr double kEndForgiveness = 0.08;
// A stroke's length beside the strokes already written (the fit's scale): at least this share ...
constexpr double kShortestLength = 0.68;
// ... and at most this many times its expected length.
constexpr double kLongestLength = 1.45;
// What the fit allows: the symbol's size, its turn (degrees) and how far its centre may move (share of
// the side). Beyond them the learner is told to write larger or nearer the middle.
constexpr double kSmallestScale = 0.6;
constexpr double kLargestScale = 1.45;
constexpr double kMostTurn = 12;
constexpr double kMostOffset = 0.20;
// A later stroke must lie nearer than this share of the expected stroke's distance to be taken instead.
constexpr double kClearlyNearer = 0.5;

// The path through `count` points spaced evenly along its length (count >= 2). A path without length
// (one point, or all points equal) gives `count` copies of its first point; an empty path, none.
PenPath ResampleByArcLength(const PenPath& path, int count);
// The mean distance between corresponding points of the two paths, each resampled to kMatchSamples
// points; 0 when either is empty.
double MeanDistance(const PenPath& a, const PenPath& b);
PenPath Reversed(const PenPath& path);
double PathLength(const PenPath& path);
// The length counting only moves of at least `spacing` (and the last one): a jittering pointer's
// stroke is as long as a steady one.
double SteadyLength(const PenPath& path, double spacing);

// The mean distance of `written` to `expected` when the written ends may lie up to kEndForgiveness of
// the expected length short of the expected ends or beyond them (along the stroke's end directions).
// It keeps the direction: a stroke written backwards lies far from it.
double EndForgivingDistance(const PenPath& written, const PenPath& expected);

// A similarity about a pivot: p -> pivot + offset + scale * R(turn) * (p - pivot).
struct Similarity {
  double scale = 1;
  double turn = 0;  // radians
  PenPoint pivot;
  PenPoint offset;
  PenPoint Apply(const PenPoint& p) const;
  PenPoint Inverse(const PenPoint& p) const;
};
PenPath Apply(const Similarity& fit, const PenPath& path);
PenPath Inverse(const Similarity& fit, const PenPath& path);

// Fits expected[i] onto written[i] (pairs with an empty written path are left out) by least squares,
// each stroke weighted by its expected length; the turn is limited to kMostTurn. With `limited`, the
// scale and the offset are kept within what the fit allows too.
Similarity FitSimilarity(const std::vector<PenPath>& expected, const std::vector<PenPath>& written,
                         const PenPoint& pivot, double side, bool limited);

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
  kWriteLarger,     // the expected stroke, in a symbol written smaller than the fit allows
  kNearerMiddle,    // the expected stroke, in a symbol written further off than the fit allows
};

struct StrokeJudgement {
  StrokeVerdict verdict = StrokeVerdict::kWrongShape;
  size_t stroke = 0;    // the stroke it was taken for: `next`, or the later one
  double distance = 0;  // its distance to that stroke after the fit, in box pixels
  double length = 1;    // its length after the fit, as a share of that stroke's length
  Similarity fit;       // the fit it was judged after
};

// Judges `written` as stroke `next` of `expected` (next < expected.size()) in a box of side `side`.
// hand[i] (i < next) is the learner's own stroke i, empty for one drawn for the learner; a missing
// or empty hand judges the stroke alone. The fit takes the learner's strokes with this one; the
// stroke's length is compared with the scale of the learner's strokes before it. A later stroke within
// its tolerance and clearly nearer than the expected one (kClearlyNearer) makes it that stroke; else
// the expected stroke is taken when it lies within its tolerance with a fitting length, and the wrong
// direction when it does so reversed.
StrokeJudgement JudgeStroke(const PenPath& written, const std::vector<PenPath>& expected, size_t next,
                            double side, const std::vector<PenPath>& hand = {});

// The status line's words for a stroke that did not match: "wrong direction", "that is stroke N"
// (counted from 1), "wrong shape", "write it larger", "nearer the middle"; empty for a match.
std::string VerdictText(const StrokeJudgement& judgement);
