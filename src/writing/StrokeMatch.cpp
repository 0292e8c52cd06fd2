#include "writing/StrokeMatch.h"

#include <algorithm>
#include <cmath>

#include "faces/Stroke_TileTopper.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Moves of the pen shorter than this share of the side do not add to a stroke's length.
constexpr double kSteadySpacing = 0.012;
// Strokes shorter than this share of the side are too short to measure another stroke's length by.
constexpr double kPairwiseShortest = 0.15;
// What moving an end by the whole forgiveness adds to the distance, as a share of that move.
constexpr double kEndCost = 0.0;

double Distance(const PenPoint& a, const PenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The length from the start of the path to each of its points.
std::vector<double> Reach(const PenPath& path) {
  std::vector<double> reach(path.size(), 0.0);
  for (size_t i = 1; i < path.size(); ++i) reach[i] = reach[i - 1] + Distance(path[i - 1], path[i]);
  return reach;
}

// The point `at` along the path (clamped to its ends).
PenPoint PointAt(const PenPath& path, const std::vector<double>& reach, double at) {
  if (path.size() == 1 || at <= 0) return path.front();
  if (at >= reach.back()) return path.back();
  const size_t i = static_cast<size_t>(std::upper_bound(reach.begin(), reach.end(), at) - reach.begin());
  const size_t segment = std::min(std::max<size_t>(i, 1), path.size() - 1) - 1;
  const double span = reach[segment + 1] - reach[segment];
  const double f = span > 0 ? (at - reach[segment]) / span : 0.0;
  const PenPoint& a = path[segment];
  const PenPoint& b = path[segment + 1];
  return PenPoint{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

}  // namespace

PenPath ResampleByArcLength(const PenPath& path, int count) {
  PenPath out;
  if (path.empty() || count < 1) return out;
  const std::vector<double> reach = Reach(path);
  const double length = reach.back();
  out.reserve(static_cast<size_t>(count));
  if (length <= 0 || count == 1) {
    out.assign(static_cast<size_t>(count), path.front());
    return out;
  }
  for (int k = 0; k < count; ++k) out.push_back(PointAt(path, reach, length * k / (count - 1)));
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

double PathLength(const PenPath& path) {
  double length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += Distance(path[i - 1], path[i]);
  return length;
}

double SteadyLength(const PenPath& path, double spacing) {
  // The pointer's own jitter of a pixel or so would add to the length of a short stroke: only moves
  // of `spacing` or more count, and the last stretch to the end.
  if (path.empty()) return 0;
  double length = 0;
  PenPoint at = path.front();
  for (size_t i = 1; i < path.size(); ++i) {
    const double d = Distance(at, path[i]);
    if (d >= spacing || i + 1 == path.size()) {
      length += d;
      at = path[i];
    }
  }
  return length;
}

double EndForgivingDistance(const PenPath& written, const PenPath& expected) {
  if (written.empty() || expected.empty()) return 0;
  const std::vector<double> reach = Reach(expected);
  const double length = reach.back();
  const PenPath ours = ResampleByArcLength(written, kMatchSamples);
  if (length <= 0) {
    double sum = 0;
    for (const PenPoint& p : ours) sum += Distance(p, expected.front());
    return sum / ours.size();
  }
  // The expected stroke goes on straight past its ends, along the direction of its first and last
  // few per cent, so that an overshoot is measured against where the stroke was heading.
  const double extra = kEndForgiveness * length;
  const PenPoint lead = PointAt(expected, reach, std::min(length, 0.08 * length + 1e-9));
  const PenPoint tail = PointAt(expected, reach, std::max(0.0, 0.92 * length));
  auto beyond = [extra](const PenPoint& end, const PenPoint& inner) {
    const double d = Distance(end, inner);
    if (d <= 0) return end;
    return PenPoint{end.x + (end.x - inner.x) / d * extra, end.y + (end.y - inner.y) / d * extra};
  };
  PenPath longer;
  longer.reserve(expected.size() + 2);
  longer.push_back(beyond(expected.front(), lead));
  longer.insert(longer.end(), expected.begin(), expected.end());
  longer.push_back(beyond(expected.back(), tail));
  const std::vector<double> longerReach = Reach(longer);
  const double first = longerReach[1];  // where the expected stroke starts on the longer path
  double best = -1;
  constexpr int kSteps = 3;  // each end tried at 2 * kSteps + 1 places
  for (int a = -kSteps; a <= kSteps; ++a) {
    for (int b = -kSteps; b <= kSteps; ++b) {
      const double from = first + extra * a / kSteps;
      const double to = first + length + extra * b / kSteps;
      if (to - from < 0.5 * length) continue;
      double sum = 0;
      for (int k = 0; k < kMatchSamples; ++k)
        sum += Distance(ours[static_cast<size_t>(k)],
                        PointAt(longer, longerReach, from + (to - from) * k / (kMatchSamples - 1)));
      // An end moved costs a little: of two strokes that differ only by an end, the nearer wins.
      const double mean = sum / kMatchSamples + kEndCost * extra * (std::abs(a) + std::abs(b)) / kSteps;
      if (best < 0 || mean < best) best = mean;
    }
  }
  return best;
}

PenPoint Similarity::Apply(const PenPoint& p) const {
  const double c = std::cos(turn) * scale, s = std::sin(turn) * scale;
  const double x = p.x - pivot.x, y = p.y - pivot.y;
  return PenPoint{pivot.x + offset.x + c * x - s * y, pivot.y + offset.y + s * x + c * y};
}

PenPoint Similarity::Inverse(const PenPoint& p) const {
  const double c = std::cos(-turn) / scale, s = std::sin(-turn) / scale;
  const double x = p.x - pivot.x - offset.x, y = p.y - pivot.y - offset.y;
  return PenPoint{pivot.x + c * x - s * y, pivot.y + s * x + c * y};
}

PenPath Apply(const Similarity& fit, const PenPath& path) {
  PenPath out;
  out.reserve(path.size());
  for (const PenPoint& p : path) out.push_back(fit.Apply(p));
  return out;
}

PenPath Inverse(const Similarity& fit, const PenPath& path) {
  PenPath out;
  out.reserve(path.size());
  for (const PenPoint& p : path) out.push_back(fit.Inverse(p));
  return out;
}

namespace {

// The least-squares similarity taking `from` onto `to` (relative to the pivot), point by point.
Similarity SolveSimilarity(const std::vector<PenPoint>& from, const std::vector<PenPoint>& to,
                           const std::vector<double>& weight, const PenPoint& pivot, double side,
                           bool limited) {
  Similarity fit;
  fit.pivot = pivot;
  if (from.empty()) return fit;
  double total = 0;
  PenPoint meanFrom, meanTo;
  for (size_t k = 0; k < from.size(); ++k) {
    total += weight[k];
    meanFrom.x += weight[k] * from[k].x;
    meanFrom.y += weight[k] * from[k].y;
    meanTo.x += weight[k] * to[k].x;
    meanTo.y += weight[k] * to[k].y;
  }
  meanFrom = PenPoint{meanFrom.x / total, meanFrom.y / total};
  meanTo = PenPoint{meanTo.x / total, meanTo.y / total};
  double dot = 0, cross = 0, spread = 0;
  for (size_t k = 0; k < from.size(); ++k) {
    const double ex = from[k].x - meanFrom.x, ey = from[k].y - meanFrom.y;
    const double wx = to[k].x - meanTo.x, wy = to[k].y - meanTo.y;
    dot += weight[k] * (ex * wx + ey * wy);
    cross += weight[k] * (ex * wy - ey * wx);
    spread += weight[k] * (ex * ex + ey * ey);
  }
  const double most = kMostTurn * kPi / 180;
  double scale = 1;
  if (spread > 1e-9 * side * side * total) {
    fit.turn = std::clamp(std::atan2(cross, dot), -most, most);
    scale = (dot * std::cos(fit.turn) + cross * std::sin(fit.turn)) / spread;
  }
  // A scale of nothing or below (a stroke that is all one point, or written the other way) is none.
  if (!(scale > 0.05)) scale = limited ? 1 : 0.05;
  if (limited) scale = std::clamp(scale, kSmallestScale, kLargestScale);
  fit.scale = scale;
  const double c = std::cos(fit.turn) * scale, s = std::sin(fit.turn) * scale;
  fit.offset =
      PenPoint{meanTo.x - (c * meanFrom.x - s * meanFrom.y), meanTo.y - (s * meanFrom.x + c * meanFrom.y)};
  if (limited) {
    const double away = std::hypot(fit.offset.x, fit.offset.y);
    const double allowed = kMostOffset * side;
    if (away > allowed) fit.offset = PenPoint{fit.offset.x * allowed / away, fit.offset.y * allowed / away};
  }
  return fit;
}

// The point of the path nearest to p.
PenPoint Nearest(const PenPath& path, const PenPoint& p) {
  PenPoint best = path.front();
  double bestDistance = Distance(best, p);
  for (size_t i = 1; i < path.size(); ++i) {
    const PenPoint& a = path[i - 1];
    const PenPoint& b = path[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double span = dx * dx + dy * dy;
    const double f = span > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / span, 0.0, 1.0) : 0.0;
    const PenPoint q{a.x + f * dx, a.y + f * dy};
    const double d = Distance(q, p);
    if (d < bestDistance) {
      best = q;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

Similarity FitSimilarity(const std::vector<PenPath>& expected, const std::vector<PenPath>& written,
                         const PenPoint& pivot, double side, bool limited) {
  // Corresponding points of each pair, spaced evenly along both; each weighs its stroke's length.
  std::vector<PenPoint> from, to;
  std::vector<double> weight;
  std::vector<size_t> strokeOf;
  for (size_t i = 0; i < expected.size() && i < written.size(); ++i) {
    if (written[i].empty() || expected[i].empty()) continue;
    const PenPath e = ResampleByArcLength(expected[i], kMatchSamples);
    const PenPath w = ResampleByArcLength(written[i], kMatchSamples);
    const double each = std::max(PathLength(expected[i]), 0.02 * side) / kMatchSamples;
    for (size_t k = 0; k < e.size(); ++k) {
      from.push_back(PenPoint{e[k].x - pivot.x, e[k].y - pivot.y});
      to.push_back(PenPoint{w[k].x - pivot.x, w[k].y - pivot.y});
      weight.push_back(each);
      strokeOf.push_back(i);
    }
  }
  Similarity fit = SolveSimilarity(from, to, weight, pivot, side, limited);
  // Points matched by their share of the length shift along a stroke whose ends over- or undershoot:
  // each written point is matched again with the nearest point of its expected stroke, twice.
  for (int round = 0; round < 2 && !from.empty(); ++round) {
    for (size_t k = 0; k < from.size(); ++k) {
      const PenPoint back = fit.Inverse(PenPoint{to[k].x + pivot.x, to[k].y + pivot.y});
      const PenPoint near = Nearest(expected[strokeOf[k]], back);
      from[k] = PenPoint{near.x - pivot.x, near.y - pivot.y};
    }
    fit = SolveSimilarity(from, to, weight, pivot, side, limited);
  }
  return fit;
}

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

// The stroke judged as one of the expected ones, after a fit.
struct Trial {
  double forward = 0;   // end-forgiving distance, written the right way
  double backward = 0;  // and the other way
  double length = 1;    // its length as a share of the expected one, at the scale of the strokes before
  double pairwise = 1;  // the most its length beside one stroke before differs from theirs (a factor >= 1)
  Similarity fit;
};

class Judge {
 public:
  Judge(const PenPath& written, const std::vector<PenPath>& expected, size_t next, double side,
        const std::vector<PenPath>& hand)
      : written_(written), side_(side) {
    // The pivot is the middle of the whole expected symbol: the fit's offset is how far the symbol's
    // middle moved.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const PenPath& path : expected)
      for (const PenPoint& p : path) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
      }
    pivot_ = PenPoint{(left + right) / 2, (top + bottom) / 2};
    for (size_t i = 0; i < next && i < hand.size(); ++i) {
      if (hand[i].empty()) continue;
      before_.push_back(expected[i]);
      beforeHand_.push_back(hand[i]);
    }
    if (!before_.empty()) {
      scaleBefore_ = FitSimilarity(before_, beforeHand_, pivot_, side_, false).scale;
      hasBefore_ = true;
    }
  }

  double Tolerance() const { return kShapeTolerance * side_; }

  Trial Try(const PenPath& want, bool limited) const {
    Trial trial;
    std::vector<PenPath> expected = before_, hand = beforeHand_;
    expected.push_back(want);
    hand.push_back(written_);
    trial.fit = FitSimilarity(expected, hand, pivot_, side_, limited);
    const PenPath back = Inverse(trial.fit, written_);
    trial.forward = EndForgivingDistance(back, want);
    trial.backward = EndForgivingDistance(back, Reversed(want));
    // Beside the strokes before it; the first stroke, which has none, beside the fit's scale.
    const double wanted = PathLength(want) * (hasBefore_ ? scaleBefore_ : trial.fit.scale);
    const double ours = SteadyLength(written_, kSteadySpacing * side_);
    trial.length = wanted > 0 ? ours / wanted : 1;
    // Beside each long stroke before it on its own: the top bars of 土 and 士 differ by their length
    // beside the bottom bar.
    for (size_t i = 0; i < before_.size(); ++i) {
      const double theirs = SteadyLength(beforeHand_[i], kSteadySpacing * side_);
      const double expected = PathLength(before_[i]);
      if (expected < kPairwiseShortest * side_ || theirs <= 0 || PathLength(want) <= 0) continue;
      const double ratio = (ours / theirs) / (PathLength(want) / expected);
      trial.pairwise = std::max({trial.pairwise, ratio, 1 / std::max(ratio, 1e-9)});
    }
    return trial;
  }

  // Fits the stroke: near it after the fit, nearer it than it reversed (a short tick's two ways lie
  // close together), and of a fitting length.
  bool Fits(const Trial& trial) const {
    return trial.forward <= Tolerance() && trial.forward <= trial.backward && LengthFits(trial);
  }
  static bool LengthFits(const Trial& trial) {
    return trial.length >= kShortestLength && trial.length <= kLongestLength &&
           trial.pairwise <= kLongestLength;
  }
  double ShapeDistance(const Trial& trial) const { return std::min(trial.forward, trial.backward); }

 private:
  const PenPath& written_;
  double side_;
  PenPoint pivot_;
  std::vector<PenPath> before_, beforeHand_;
  double scaleBefore_ = 1;
  bool hasBefore_ = false;
};

}  // namespace

StrokeJudgement JudgeStroke(const PenPath& written, const std::vector<PenPath>& expected, size_t next,
                            double side, const std::vector<PenPath>& hand) {
  StrokeJudgement judgement;
  judgement.stroke = next;
  if (next >= expected.size() || written.empty()) return judgement;
  const Judge judge(written, expected, next, side, hand);
  const PenPath& want = expected[next];
  const Trial own = judge.Try(want, true);
  judgement.fit = own.fit;
  judgement.distance = own.forward;
  judgement.length = own.length;
  const bool fits = judge.Fits(own);
  // The right stroke in a symbol smaller or further off than the fit allows is told so, whether or not
  // the limited fit would still take it.
  const Trial free = judge.Try(want, false);
  if (judge.Fits(free)) {
    if (free.fit.scale < kSmallestScale) {
      judgement.verdict = StrokeVerdict::kWriteLarger;
      judgement.fit = free.fit;
      return judgement;
    }
    if (std::hypot(free.fit.offset.x, free.fit.offset.y) > kMostOffset * side) {
      judgement.verdict = StrokeVerdict::kNearerMiddle;
      judgement.fit = free.fit;
      return judgement;
    }
  }
  // A later stroke is taken for what was written only when it lies clearly nearer than the expected
  // one: small strokes side by side (the two ticks of a voiced kana) stay in order.
  const double ownDistance = judge.ShapeDistance(own);
  size_t nearest = next;
  double nearestDistance = ownDistance;
  for (size_t later = next + 1; later < expected.size(); ++later) {
    const Trial other = judge.Try(expected[later], true);
    const double d = judge.ShapeDistance(other);
    if (d <= judge.Tolerance() && Judge::LengthFits(other) && d < nearestDistance &&
        d < ownDistance * kClearlyNearer) {
      nearest = later;
      nearestDistance = d;
    }
  }
  if (nearest != next) {
    judgement.verdict = StrokeVerdict::kLaterStroke;
    judgement.stroke = nearest;
    judgement.distance = nearestDistance;
    return judgement;
  }
  if (fits) {
    judgement.verdict = StrokeVerdict::kMatch;
    return judgement;
  }
  const bool lengthFits = Judge::LengthFits(own);
  if (lengthFits && own.backward <= judge.Tolerance() && own.backward < own.forward) {
    judgement.verdict = StrokeVerdict::kWrongDirection;
    judgement.distance = own.backward;
    return judgement;
  }
  return judgement;  // wrong shape
}

std::string VerdictText(const StrokeJudgement& judgement) {
  switch (judgement.verdict) {
    case StrokeVerdict::kMatch:
      return std::string();
    case StrokeVerdict::kWrongDirection:
      return "wrong direction";
    case StrokeVerdict::kLaterStroke:
      return "that is stroke " + std::to_string(judgement.stroke + 1);
    case StrokeVerdict::kWriteLarger:
      return "write it larger";
    case StrokeVerdict::kNearerMiddle:
      return "nearer the middle";
    case StrokeVerdict::kWrongShape:
      break;
  }
  return "wrong shape";
}
