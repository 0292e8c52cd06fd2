/*
 * Compares a pen path with the strokes of a face and says which stroke it was and whether it ran
 * the right way. StrokePathsInBox first brings the face's strokes into box pixels, the same space
 * as the pen path. JudgeStroke then measures shapes through MeanDistance, which resamples both
 * paths to equally many evenly spaced points and averages the gaps between pairs. VerdictText puts
 * the result into words.
 */
#include "writing/StrokeMatch.h"

#include <algorithm>
#include <cmath>

#include "faces/Stroke_TileTopper.h"

namespace {

double Distance(const PenPoint& a, const PenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

PenPath ResampleByArcLength(const PenPath& path, int count) {
  PenPath out;
  if (path.empty() || count < 1) return out;
  std::vector<double> reach(path.size(), 0.0);  // length from the start to each point
  for (size_t i = 1; i < path.size(); ++i) reach[i] = reach[i - 1] + Distance(path[i - 1], path[i]);
  const double length = reach.back();
  out.reserve(static_cast<size_t>(count));
  // Handled apart because the loop below divides by count - 1 and needs a second point to
  // interpolate towards.
  if (length <= 0 || count == 1) {
    out.assign(static_cast<size_t>(count), path.front());
    return out;
  }
  // The targets only grow with k, so segment never has to move back. For (0,0), (3,0), (3,4) reach
  // is 0, 3, 7; with count 8 and k = 5 the target is 5, in the second segment at f = (5 - 3) / 4 =
  // 0.5, which gives (3,2).
  size_t segment = 0;
  for (int k = 0; k < count; ++k) {
    const double at = length * k / (count - 1);
    while (segment + 2 < path.size() && reach[segment + 1] < at) ++segment;
    const double span = reach[segment + 1] - reach[segment];
    // Repeated points make a segment of zero length, which must not be divided by; the clamp
    // absorbs rounding at the ends.
    const double f = span > 0 ? std::clamp((at - reach[segment]) / span, 0.0, 1.0) : 0.0;
    const PenPoint& a = path[segment];
    const PenPoint& b = path[segment + 1];
    out.push_back(PenPoint{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
  }
  return out;
}

// Points are paired by index, so the result depends on direction. The 0 for an empty path looks
// like a perfect fit, which is why JudgeStroke turns away an empty written path beforehand.
double MeanDistance(const PenPath& a, const PenPath& b) {
  if (a.empty() || b.empty()) return 0;
  const PenPath ra = ResampleByArcLength(a, kMatchSamples);
  const PenPath rb = ResampleByArcLength(b, kMatchSamples);
  double sum = 0;
  for (size_t i = 0; i < ra.size(); ++i) sum += Distance(ra[i], rb[i]);
  return sum / static_cast<double>(ra.size());
}

PenPath Reversed(const PenPath& path) { return PenPath(path.rbegin(), path.rend()); }

FaceInBox FitFaceInBox(int32_t faceWidth, int32_t faceHeight, const plat::Rect& box) {
  FaceInBox fit;
  // The floor of 1 avoids a division by zero for a face without size. A 200 by 100 face in a 100
  // by 100 box gets scale 0.5 and fills the width, with 25 pixels free above and below.
  const int32_t larger = std::max(std::max(faceWidth, faceHeight), 1);
  fit.scale = std::min(box.Width(), box.Height()) / static_cast<double>(larger);
  fit.left = box.left + (box.Width() - faceWidth * fit.scale) / 2;
  fit.top = box.top + (box.Height() - faceHeight * fit.scale) / 2;
  return fit;
}

std::vector<PenPath> StrokePathsInBox(const Stroke_TileTopper& face, const plat::Rect& box) {
  const FaceInBox fit = FitFaceInBox(face.Width(), face.Height(), box);
  std::vector<PenPath> paths;
  const PtrVector<Stroke>& strokes = face.Strokes();
  for (int32_t i = 0; i < strokes.Count(); ++i) {
    const Stroke* stroke = strokes.At(i);
    if (stroke == nullptr) break;  // drawing stops at a missing stroke too
    // Skipping shifts the numbering: a path's index can be lower than its stroke's index in the
    // face.
    if (stroke->IsEmpty()) continue;
    PenPath path;
    path.reserve(static_cast<size_t>(stroke->StepCount()) + 1);
    double x = stroke->startX;
    double y = stroke->startY;
    path.push_back(PenPoint{fit.left + x * fit.scale, fit.top + y * fit.scale});
    for (int32_t s = 0; s < stroke->StepCount(); ++s) {
      // Steps are relative to the previous point, so they are summed in face units and scaled only
      // when a point is stored.
      x += stroke->StepAt(s).dx;
      y += stroke->StepAt(s).dy;
      path.push_back(PenPoint{fit.left + x * fit.scale, fit.top + y * fit.scale});
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

namespace {

// Trying both ways round lets a stroke written backwards still count as the right shape;
// JudgeStroke settles the direction afterwards.
double ShapeDistance(const PenPath& written, const PenPath& expected) {
  return std::min(MeanDistance(written, expected), MeanDistance(written, Reversed(expected)));
}

}  // namespace

StrokeJudgement JudgeStroke(const PenPath& written, const std::vector<PenPath>& expected, size_t next,
                            double side) {
  StrokeJudgement judgement;
  judgement.stroke = next;
  if (next >= expected.size() || written.empty()) return judgement;
  const double tolerance = kShapeTolerance * side;
  const double own = ShapeDistance(written, expected[next]);
  judgement.distance = own;
  // A later stroke is taken for what was written only when it lies clearly nearer than the expected
  // one: small strokes side by side (the two ticks of a voiced kana) stay in order for a hand that
  // writes the whole symbol a little off.
  size_t nearest = next;
  double nearestDistance = own;
  for (size_t later = next + 1; later < expected.size(); ++later) {
    const double d = ShapeDistance(written, expected[later]);
    // With side 200 the tolerance is 20. If own is 18, a later stroke at 8 is taken, being under
    // 18 * 0.5 = 9, while one at 10 is not. On a tie the earlier stroke stays.
    if (d <= tolerance && d < nearestDistance && d < own * kClearlyNearer) {
      nearest = later;
      nearestDistance = d;
    }
  }
  // Decided before own is held against the tolerance, so a stroke far from the expected one can
  // still be recognised as a later one.
  if (nearest != next) {
    judgement.verdict = StrokeVerdict::kLaterStroke;
    judgement.stroke = nearest;
    judgement.distance = nearestDistance;
    return judgement;
  }
  if (own > tolerance) return judgement;  // wrong shape
  const PenPath& want = expected[next];
  // A closed stroke (the small circle of a p-row kana) starts where it ends: its way round decides.
  const bool closed = Distance(want.front(), want.back()) <= tolerance;
  // On a tie a closed stroke passes as forward, but an open one counts as the wrong direction.
  const bool forward = closed
                           ? MeanDistance(written, want) <= MeanDistance(written, Reversed(want))
                           : Distance(written.front(), want.front()) < Distance(written.front(), want.back());
  judgement.verdict = forward ? StrokeVerdict::kMatch : StrokeVerdict::kWrongDirection;
  return judgement;
}

std::string VerdictText(const StrokeJudgement& judgement) {
  switch (judgement.verdict) {
    case StrokeVerdict::kMatch:
      return std::string();
    case StrokeVerdict::kWrongDirection:
      return "wrong direction";
    case StrokeVerdict::kLaterStroke:
      return "that is stroke " + std::to_string(judgement.stroke + 1);
    case StrokeVerdict::kWrongShape:
      break;
  }
  return "wrong shape";
}
