#include "KanaStrokeData.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ImportKanjiVg.h"
#include "SvgPath.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/ByteIO.h"

namespace {
using Line = std::vector<svgpath::Point>;

// How far a face's point may lie from the stroke data, in pixels: whole pixels round by up to 0.71,
// and the face's curves are flattened to within a quarter pixel.
constexpr double kNearPixels = 1.5;

// One kana's strokes as polylines in the units of its box.
struct Kana {
  std::vector<Line> strokes;
  double box = 0;
};

bool LoadKana(const std::string& dir, uint32_t codePoint, Kana* kana, std::string* error) {
  const std::string path = dir + "/" + kanjivg::FileName(codePoint);
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, &bytes)) {
    *error = "cannot read " + path;
    return false;
  }
  std::vector<std::string> paths;
  if (!kanjivg::ReadStrokePaths(std::string(bytes.begin(), bytes.end()), &paths, &kana->box, error))
    return false;
  for (const std::string& d : paths) {
    std::vector<svgpath::Polyline> lines;
    if (!svgpath::Flatten(d, 0.02, &lines, error)) return false;
    kana->strokes.insert(kana->strokes.end(), lines.begin(), lines.end());
  }
  return true;
}

Line FacePoints(const Stroke& stroke) {
  Line points = {{static_cast<double>(stroke.startX), static_cast<double>(stroke.startY)}};
  for (int32_t k = 0; k < stroke.StepCount(); ++k)
    points.push_back({points.back().x + stroke.StepAt(k).dx, points.back().y + stroke.StepAt(k).dy});
  return points;
}

double Distance(svgpath::Point a, svgpath::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where a kana's box went in the face: a face pixel is a box unit times scale, plus (x, y); and the
// bounds of its ink in the face.
struct Placement {
  double scale = 0, x = 0, y = 0;
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  svgpath::Point At(svgpath::Point p) const { return {p.x * scale + x, p.y * scale + y}; }
};

// The scale and shift that carry the points `from` onto the points `to` best (least squares).
void FitPairs(const std::vector<std::pair<svgpath::Point, svgpath::Point>>& pairs, Placement* at) {
  svgpath::Point p = {0, 0}, q = {0, 0};
  const double n = static_cast<double>(pairs.size());
  for (const auto& [from, to] : pairs) {
    p = {p.x + from.x / n, p.y + from.y / n};
    q = {q.x + to.x / n, q.y + to.y / n};
  }
  double num = 0, den = 0;
  for (const auto& [from, to] : pairs) {
    num += (from.x - p.x) * (to.x - q.x) + (from.y - p.y) * (to.y - q.y);
    den += (from.x - p.x) * (from.x - p.x) + (from.y - p.y) * (from.y - p.y);
  }
  at->scale = den > 0 ? num / den : 0;
  at->x = q.x - at->scale * p.x;
  at->y = q.y - at->scale * p.y;
}

// The point of line nearest to p.
svgpath::Point Nearest(svgpath::Point p, const Line& line) {
  svgpath::Point best = line.front();
  for (size_t i = 1; i < line.size(); ++i) {
    const svgpath::Point a = line[i - 1], b = line[i];
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    const svgpath::Point c = {a.x + t * dx, a.y + t * dy};
    if (Distance(p, c) < Distance(p, best)) best = c;
  }
  return best;
}

// Where the kana's box went: first the scale and shift that carry its stroke ends onto the face's,
// then refined a few times against every point of the face and the nearest point of its stroke in
// the data, since a few rounded ends alone leave a small kana's scale uncertain by some percent.
Placement Fit(const Kana& kana, const std::vector<Line>& face) {
  std::vector<std::pair<svgpath::Point, svgpath::Point>> pairs;
  for (size_t i = 0; i < face.size(); ++i) {
    pairs.emplace_back(kana.strokes[i].front(), face[i].front());
    pairs.emplace_back(kana.strokes[i].back(), face[i].back());
  }
  Placement at;
  FitPairs(pairs, &at);
  for (int round = 0; round < 4 && at.scale > 0; ++round) {
    pairs.clear();
    for (size_t i = 0; i < face.size(); ++i) {
      Line data;
      for (svgpath::Point p : kana.strokes[i]) data.push_back(at.At(p));
      for (svgpath::Point f : face[i]) {
        const svgpath::Point c = Nearest(f, data);
        pairs.emplace_back(svgpath::Point{(c.x - at.x) / at.scale, (c.y - at.y) / at.scale}, f);
      }
    }
    FitPairs(pairs, &at);
  }
  for (const Line& line : face) {
    for (svgpath::Point f : line) {
      at.left = std::min(at.left, f.x);
      at.right = std::max(at.right, f.x);
      at.top = std::min(at.top, f.y);
      at.bottom = std::max(at.bottom, f.y);
    }
  }
  return at;
}

// Stroke by stroke: both ends where the data's are (order and direction), and the two polylines
// never farther apart than rounding allows (shape).
testing::AssertionResult SameStrokes(const Kana& kana, const std::vector<Line>& face, const Placement& at) {
  for (size_t i = 0; i < face.size(); ++i) {
    Line data;
    for (svgpath::Point p : kana.strokes[i]) data.push_back(at.At(p));
    const std::string which = "stroke " + std::to_string(i + 1);
    if (Distance(face[i].front(), data.front()) > kNearPixels ||
        Distance(face[i].back(), data.back()) > kNearPixels)
      return testing::AssertionFailure() << which << " does not run from its data's start to its end";
    for (svgpath::Point f : face[i])
      if (Distance(f, Nearest(f, data)) > kNearPixels)
        return testing::AssertionFailure() << which << " leaves its path at (" << f.x << ", " << f.y << ")";
    for (svgpath::Point d : data)
      if (Distance(d, Nearest(d, face[i])) > kNearPixels)
        return testing::AssertionFailure() << which << " misses its path at (" << d.x << ", " << d.y << ")";
  }
  return testing::AssertionSuccess();
}
}  // namespace

bool KanaStrokeData::Present(uint32_t probe) const {
  return access((dir_ + "/" + kanjivg::FileName(probe)).c_str(), R_OK) == 0;
}

testing::AssertionResult KanaStrokeData::Draws(const Stroke_TileTopper& face,
                                               const std::string& syllable) const {
  std::vector<uint32_t> codePoints;
  if (!kanjivg::DecodeUtf8(syllable, &codePoints) || codePoints.empty())
    return testing::AssertionFailure() << "no kana";
  std::vector<Line> faceStrokes;
  for (int32_t i = 0; i < face.Strokes().Count(); ++i)
    faceStrokes.push_back(FacePoints(*face.Strokes().At(i)));

  std::vector<Placement> placements;
  size_t next = 0;
  for (size_t k = 0; k < codePoints.size(); ++k) {
    Kana kana;
    std::string error;
    if (!LoadKana(dir_, codePoints[k], &kana, &error)) return testing::AssertionFailure() << error;
    if (faceStrokes.size() - next < kana.strokes.size())
      return testing::AssertionFailure()
             << "kana " << k + 1 << " lacks strokes: the face has " << faceStrokes.size() << " in all";
    const std::vector<Line> mine(
        faceStrokes.begin() + static_cast<std::ptrdiff_t>(next),
        faceStrokes.begin() + static_cast<std::ptrdiff_t>(next + kana.strokes.size()));
    next += kana.strokes.size();
    placements.push_back(Fit(kana, mine));
    const Placement& at = placements.back();
    testing::AssertionResult same = SameStrokes(kana, mine, at);
    if (!same) return testing::AssertionFailure() << "kana " << k + 1 << ", " << same.message();
    if (at.left < 0 || at.top < 0 || at.right >= face.Width() || at.bottom >= face.Height())
      return testing::AssertionFailure() << "kana " << k + 1 << " reaches outside the face";
    // The kana of a combined face keep clear of the face's edges, where the tile's frame is drawn.
    const double margin = codePoints.size() > 1 ? face.Width() / 16.0 : 0;
    if (at.left < margin || at.top < margin || at.right >= face.Width() - margin ||
        at.bottom >= face.Height() - margin)
      return testing::AssertionFailure() << "kana " << k + 1 << " comes within " << margin
                                         << " pixels of the face's edge";
    if (codePoints.size() == 1) {
      const double boxScale = face.Width() / kana.box;
      if (std::fabs(at.scale / boxScale - 1) > 0.02 || std::fabs(at.x) > 1 || std::fabs(at.y) > 1)
        return testing::AssertionFailure() << "the kana does not fill the face as its box does: " << at.scale
                                           << " pixels a unit from (" << at.x << ", " << at.y << ")";
    } else if (k > 0) {
      const Placement& big = placements.front();
      if (big.scale < 0.5 * face.Width() / kana.box)
        return testing::AssertionFailure()
               << "the kana are drawn at less than half the size of a single kana";
      // Whole-pixel rounding leaves a small kana's fitted scale uncertain by a few percent.
      if (std::fabs(at.scale / big.scale - 1) > 0.05)
        return testing::AssertionFailure()
               << "kana " << k + 1 << " is drawn at " << at.scale << " pixels a unit, "
               << "the first at " << big.scale;
      if (at.left <= big.right || (at.top + at.bottom) / 2 <= (big.top + big.bottom) / 2)
        return testing::AssertionFailure()
               << "kana " << k + 1 << " is not to the right of and lower than the first";
    }
  }
  if (next != faceStrokes.size())
    return testing::AssertionFailure()
           << "the face has " << faceStrokes.size() << " strokes, its kana " << next;
  return testing::AssertionSuccess();
}
