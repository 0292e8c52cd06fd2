/*
 * Turns a symbol's ideal strokes into imitation pointer input. WriteByHand draws one similarity
 * for the whole symbol and fits it to the box, then takes each stroke through changed ends,
 * rounding, its own resize, shift and wobble, that shared similarity, and last the thinning to
 * whole pixels. The helpers before it work on one path at a time and hold no state. All randomness
 * comes from the caller's HandRandom, which advances with each draw, so adding, removing or
 * reordering a draw changes everything drawn after it.
 */
#include "SyntheticHand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Even points about a pixel apart.
PenPath Dense(const PenPath& path) {
  // One point more than the gaps: a path 100 pixels long gets 101 points. The floor of 8 keeps
  // very short paths usable.
  const int count = std::max(8, static_cast<int>(std::ceil(PathLength(path))) + 1);
  return ResampleByArcLength(path, count);
}

// Corners rounded: each point the mean of its neighbours within `reach` points, fewer near the ends
// so that the ends stay where they are.
PenPath Rounded(const PenPath& path, int reach) {
  if (reach < 1 || path.size() < 3) return path;
  PenPath out(path.size());
  const int n = static_cast<int>(path.size());
  for (int i = 0; i < n; ++i) {
    // The window shrinks equally on both sides, so the mean is not pulled inward near an end. With
    // reach 4, point 2 averages points 0 to 4, and point 0 only itself.
    const int r = std::min({reach, i, n - 1 - i});
    PenPoint sum;
    for (int k = i - r; k <= i + r; ++k) {
      sum.x += path[static_cast<size_t>(k)].x;
      sum.y += path[static_cast<size_t>(k)].y;
    }
    out[static_cast<size_t>(i)] = PenPoint{sum.x / (2 * r + 1), sum.y / (2 * r + 1)};
  }
  return out;
}

// The path with its start moved `start` pixels along it (less than 0: beyond it, straight on) and its
// end moved `end` pixels back (less than 0: beyond it).
PenPath Ends(const PenPath& path, double start, double end) {
  if (path.size() < 2) return path;
  const double length = PathLength(path);
  PenPath even = ResampleByArcLength(path, std::max(8, static_cast<int>(length) + 1));
  const size_t n = even.size();
  // Continues the line from `inner` through `endPoint` by `by` pixels. Coinciding points give no
  // direction, so the end is returned unmoved.
  auto beyond = [](const PenPoint& endPoint, const PenPoint& inner, double by) {
    const double d = std::hypot(endPoint.x - inner.x, endPoint.y - inner.y);
    if (d <= 0) return endPoint;
    return PenPoint{endPoint.x + (endPoint.x - inner.x) / d * by,
                    endPoint.y + (endPoint.y - inner.y) / d * by};
  };
  // The direction is taken from a point about a twelfth of the path inward, not the nearest
  // neighbour, so a tiny hook at the tip does not decide it. 120 points give a lead of 10.
  const size_t lead = std::min(n - 1, std::max<size_t>(1, n / 12));
  const PenPoint before = beyond(even.front(), even[lead], -start);
  const PenPoint after = beyond(even.back(), even[n - 1 - lead], -end);
  // Trim by whole points (a pixel apart), or add the straight piece beyond.
  const size_t dropFront = start > 0 ? std::min(n / 2, static_cast<size_t>(start)) : 0;
  // The two caps together leave at least one point: of 8 points, at most 4 go from the front and 3
  // from the back.
  const size_t dropBack = end > 0 ? std::min(n / 2 - 1, static_cast<size_t>(end)) : 0;
  PenPath out;
  if (start < 0) out.push_back(before);
  out.insert(out.end(), even.begin() + static_cast<long>(dropFront),
             even.end() - static_cast<long>(dropBack));
  if (end < 0) out.push_back(after);
  return out;
}

PenPoint Middle(const PenPath& path) {
  PenPoint sum;
  for (const PenPoint& p : path) {
    sum.x += p.x;
    sum.y += p.y;
  }
  return path.empty() ? sum : PenPoint{sum.x / path.size(), sum.y / path.size()};
}

}  // namespace

// Apart from the scale limits, the turn and the shares of a stroke's own length or size, these are
// shares of the box's shorter side: at 300 pixels, an offset of 0.06 is up to 18 pixels.
HandStyle TypicalHand() {
  HandStyle hand;
  hand.smallest = 0.8;
  hand.largest = 1.2;
  hand.turnDegrees = 8;
  hand.offset = 0.06;
  hand.ends = 0.10;
  hand.strokeShift = 0.012;
  hand.strokeSize = 0.06;
  hand.wobble = 0.006;
  hand.corners = 0.015;
  return hand;
}

HandStyle CarefulHand() {
  HandStyle hand;
  hand.smallest = 0.9;
  hand.largest = 1.1;
  hand.turnDegrees = 4;
  hand.offset = 0.03;
  hand.ends = 0.05;
  hand.strokeShift = 0.008;
  hand.strokeSize = 0.04;
  hand.wobble = 0.004;
  hand.corners = 0.01;
  return hand;
}

uint64_t HandRandom::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double HandRandom::Uniform(double from, double to) {
  // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2 to
  // the 53rd, so the fraction stays below 1.
  return from + (to - from) * (static_cast<double>(Next() >> 11) / 9007199254740992.0);
}

double HandRandom::Normal() {
  // The Box-Muller transform, using two draws a call. The floor keeps the logarithm finite when
  // the draw is 0.
  const double u = std::max(Uniform(0, 1), 1e-12);
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * Uniform(0, 1));
}

// A count of 0 returns 0 without advancing the generator.
uint32_t HandRandom::Below(uint32_t count) { return count == 0 ? 0 : static_cast<uint32_t>(Next() % count); }

std::vector<PenPath> Transformed(const std::vector<PenPath>& strokes, const plat::Rect& box, double scale,
                                 double turnDegrees, double dx, double dy) {
  Similarity fit;
  fit.scale = scale;
  fit.turn = turnDegrees * kPi / 180;
  fit.pivot = PenPoint{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
  fit.offset = PenPoint{dx, dy};
  std::vector<PenPath> out;
  for (const PenPath& path : strokes) out.push_back(Apply(fit, path));
  return out;
}

std::vector<PenPath> WriteByHand(const std::vector<PenPath>& strokes, const plat::Rect& box,
                                 const HandStyle& hand, HandRandom& random) {
  const double side = std::min(box.Width(), box.Height());
  Similarity whole;
  whole.scale = random.Uniform(hand.smallest, hand.largest);
  whole.turn = random.Uniform(-hand.turnDegrees, hand.turnDegrees) * kPi / 180;
  whole.pivot = PenPoint{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
  // The square root spreads the moves evenly over the disc's area; without it they would crowd the
  // centre. A draw of 0.25 gives half the greatest distance.
  const double away = hand.offset * side * std::sqrt(random.Uniform(0, 1));
  const double toward = random.Uniform(0, 2 * kPi);
  whole.offset = PenPoint{away * std::cos(toward), away * std::sin(toward)};
  // A writer stays on the paper: a symbol that would leave the box is moved back in, and made smaller
  // when it cannot fit.
  for (int round = 0; round < 8; ++round) {
    // Without any points these start values pass every test below, so nothing is resized or moved.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const PenPath& path : strokes)
      for (const PenPoint& p : path) {
        const PenPoint q = whole.Apply(p);
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
      }
    const double margin = 2;
    if (right - left > box.Width() - 2 * margin || bottom - top > box.Height() - 2 * margin) {
      // Shrinks by 3 % and measures again, since the moves below need the bounds at the final
      // scale.
      whole.scale *= 0.97;
      continue;
    }
    // The size fits by now, so at most one side per axis sticks out and a single pass of moves is
    // enough.
    if (left < box.left + margin) whole.offset.x += box.left + margin - left;
    if (right > box.right - margin) whole.offset.x -= right - (box.right - margin);
    if (top < box.top + margin) whole.offset.y += box.top + margin - top;
    if (bottom > box.bottom - margin) whole.offset.y -= bottom - (box.bottom - margin);
    break;
  }
  std::vector<PenPath> out;
  for (const PenPath& path : strokes) {
    const double length = PathLength(path);
    // A positive draw trims the end and a negative one extends it: with `ends` 0.10, a 200 pixel
    // stroke changes by up to 20 pixels at each end.
    PenPath p = Ends(path, random.Uniform(-hand.ends, hand.ends) * length,
                     random.Uniform(-hand.ends, hand.ends) * length);
    // Rounding counts its reach in points, so the path is made dense first. That also fills the
    // long gap to a point added beyond an end.
    p = Rounded(Dense(p), static_cast<int>(std::lround(hand.corners * side)));
    // The stroke on its own: resized about its middle, moved, wobbling slowly.
    const PenPoint middle = Middle(p);
    const double size = 1 + random.Uniform(-hand.strokeSize, hand.strokeSize);
    const PenPoint shift{random.Normal() * hand.strokeShift * side,
                         random.Normal() * hand.strokeShift * side};
    const double fx = random.Uniform(0.5, 1.5), fy = random.Uniform(0.5, 1.5);
    const double px = random.Uniform(0, 2 * kPi), py = random.Uniform(0, 2 * kPi);
    for (size_t i = 0; i < p.size(); ++i) {
      const double t = p.size() > 1 ? static_cast<double>(i) / (p.size() - 1) : 0;
      // The wobble runs through half to one and a half waves along the stroke, with separate rates
      // and phases for x and y. The symbol's own transform comes last, so it scales and turns the
      // wobble too.
      p[i] = PenPoint{middle.x + (p[i].x - middle.x) * size + shift.x +
                          hand.wobble * side * std::sin(2 * kPi * fx * t + px),
                      middle.y + (p[i].y - middle.y) * size + shift.y +
                          hand.wobble * side * std::sin(2 * kPi * fy * t + py)};
      p[i] = whole.Apply(p[i]);
    }
    // The pointer's reports: whole pixels, an uneven distance apart (slow at the ends, fast between),
    // kept inside the box.
    const std::vector<PenPoint> dense = Dense(p);
    PenPath reported;
    double next = 0;
    const double phase = random.Uniform(0, 2 * kPi);
    for (size_t i = 0; i < dense.size(); ++i) {
      // The last point is exempt from the skipping, so the stroke's end is reported.
      if (static_cast<double>(i) + 1e-9 < next && i + 1 != dense.size()) continue;
      const double t = static_cast<double>(i) / std::max<size_t>(1, dense.size() - 1);
      // The gap is 1.5 points at the ends and between 2.7 and 7.5 halfway, depending on the phase.
      next = static_cast<double>(i) + 1.5 + 6 * std::sin(kPi * t) * (0.6 + 0.4 * std::sin(5 * t + phase));
      // The box was fitted to the undistorted strokes, so overshoot, shift and wobble can still
      // cross its edge. With `right` at 300 the largest x reported is 299.
      const PenPoint at{std::clamp(std::round(dense[i].x), static_cast<double>(box.left), box.right - 1.0),
                        std::clamp(std::round(dense[i].y), static_cast<double>(box.top), box.bottom - 1.0)};
      // Rounding and clamping can put neighbours on the same pixel; such a repeat is dropped.
      if (reported.empty() || at.x != reported.back().x || at.y != reported.back().y) reported.push_back(at);
    }
    out.push_back(reported);
  }
  return out;
}
