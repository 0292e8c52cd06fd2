#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SvgPath.h"

namespace {
using svgpath::Point;
using svgpath::Polyline;

std::vector<Polyline> FlattenOk(const std::string& d, double tolerance = 0.1) {
  std::vector<Polyline> lines;
  std::string error;
  EXPECT_TRUE(svgpath::Flatten(d, tolerance, &lines, &error)) << d << ": " << error;
  return lines;
}

struct LineCase {
  const char* d;
  std::vector<Point> points;
};

TEST(SvgPath, StraightCommandsGiveTheirPointsAbsoluteAndRelative) {
  const LineCase cases[] = {
      {"M10,20L30,40", {{10, 20}, {30, 40}}},
      {"m10,20l5,5h3v-2z", {{10, 20}, {15, 25}, {18, 25}, {18, 23}, {10, 20}}},
      {"M1 2H7V9", {{1, 2}, {7, 2}, {7, 9}}},
      // Extra pairs after a moveto are linetos, relative after m.
      {"M0 0 10 0 10 10", {{0, 0}, {10, 0}, {10, 10}}},
      {"m1,1 2,2 3,0", {{1, 1}, {3, 3}, {6, 3}}},
      // Numbers packed as SVG writers pack them: ".5.5" is two numbers, a minus starts a new one.
      {"M.5.5L-1e1-2", {{0.5, 0.5}, {-10, -2}}},
  };
  for (const LineCase& c : cases) {
    std::vector<Polyline> lines = FlattenOk(c.d);
    ASSERT_EQ(lines.size(), 1u) << c.d;
    ASSERT_EQ(lines[0].size(), c.points.size()) << c.d;
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(lines[0][i].x, c.points[i].x) << c.d << " point " << i;
      EXPECT_DOUBLE_EQ(lines[0][i].y, c.points[i].y) << c.d << " point " << i;
    }
  }
}

TEST(SvgPath, EveryMovetoStartsANewPolyline) {
  std::vector<Polyline> lines = FlattenOk("M0,0L5,0M10,10l1,1");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[1][0].x, 10);
  EXPECT_DOUBLE_EQ(lines[1][1].y, 11);
}

Point Cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  double u = 1 - t;
  return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
          u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// The largest distance from the middle of any chord of the polyline to the true curve.
double WorstChordError(const Polyline& line, size_t from, size_t to, Point p0, Point p1, Point p2, Point p3) {
  double worst = 0;
  for (size_t i = from; i < to; ++i) {
    Point mid{(line[i].x + line[i + 1].x) / 2, (line[i].y + line[i + 1].y) / 2};
    double best = 1e9;
    for (int k = 0; k <= 4000; ++k) {
      Point c = Cubic(p0, p1, p2, p3, k / 4000.0);
      best = std::min(best, std::hypot(c.x - mid.x, c.y - mid.y));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

TEST(SvgPath, CurvesStayWithinTheToleranceAndEndOnTheirEndPoint) {
  // The first stroke of the character "a" (hiragana): relative curves.
  const double tolerance = 0.25;
  std::vector<Polyline> lines =
      FlattenOk("M31,33c0.88,0.88,2.75,1.82,5.25,1.75c8.62-0.25,20-2.12,29.5-4.25", tolerance);
  ASSERT_EQ(lines.size(), 1u);
  const Polyline& line = lines[0];
  EXPECT_DOUBLE_EQ(line.back().x, 31 + 5.25 + 29.5);
  EXPECT_DOUBLE_EQ(line.back().y, 33 + 1.75 - 4.25);
  // Find where the first curve ends, then check each curve's chords against it.
  size_t joint = 0;
  while (joint < line.size() && !(line[joint].x == 36.25 && line[joint].y == 34.75)) ++joint;
  ASSERT_LT(joint, line.size());
  EXPECT_LE(WorstChordError(line, 0, joint, {31, 33}, {31.88, 33.88}, {33.75, 34.82}, {36.25, 34.75}),
            tolerance);
  EXPECT_LE(WorstChordError(line, joint, line.size() - 1, {36.25, 34.75}, {44.87, 34.5}, {56.25, 32.63},
                            {65.75, 30.5}),
            tolerance);
  // A finer tolerance takes more points.
  EXPECT_GT(FlattenOk("M31,33c0.88,0.88,2.75,1.82,5.25,1.75c8.62-0.25,20-2.12,29.5-4.25", 0.01)[0].size(),
            line.size());
}

TEST(SvgPath, SmoothCurveMirrorsThePreviousControlPointOrUsesTheCurrentPoint) {
  // After C the S curve's first control point is (10, -10); its middle is then (15, -7.5).
  Polyline after = FlattenOk("M0,0C0,10 10,10 10,0S20,-10 20,0", 0.001)[0];
  // Without a previous curve the first control point is the current point (10, 0): middle (15, -3.75).
  Polyline alone = FlattenOk("M10,0S20,-10 20,0", 0.001)[0];
  // Distance from p to the nearest chord of the polyline.
  auto closest = [](const Polyline& line, Point p) {
    double best = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      Point a = line[i], b = line[i + 1];
      double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
      double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
  };
  EXPECT_LT(closest(after, {15, -7.5}), 0.05);
  EXPECT_LT(closest(alone, {15, -3.75}), 0.05);
  EXPECT_GT(closest(alone, {15, -7.5}), 1.0);
}

TEST(SvgPath, MalformedPathsAreRefusedWithAReason) {
  const char* bad[] = {"L10,10", "M10", "M0,0A1,1 0 0 1 5,5", "M0,0Z5,5", "10,10", "M0,0C1,2,3"};
  for (const char* d : bad) {
    std::vector<Polyline> lines;
    std::string error;
    EXPECT_FALSE(svgpath::Flatten(d, 0.1, &lines, &error)) << d;
    EXPECT_FALSE(error.empty()) << d;
  }
}

TEST(SvgPath, IntegerStepsFollowTheRoundedPointsWithoutAddingUpErrors) {
  // Eleven points 0.3 apart: rounding each step alone would never move; rounding the points does.
  Polyline line;
  for (int i = 0; i <= 10; ++i) line.push_back({i * 0.3, 2.0 - i * 0.3});
  svgpath::IntegerPath path = svgpath::ToIntegerPath(line, 1.0);
  EXPECT_EQ(path.startX, 0);
  EXPECT_EQ(path.startY, 2);
  int x = path.startX, y = path.startY;
  for (const auto& step : path.steps) {
    EXPECT_TRUE(step.first != 0 || step.second != 0) << "zero step";
    x += step.first;
    y += step.second;
  }
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -1);
  // Scaling applies before rounding.
  svgpath::IntegerPath scaled = svgpath::ToIntegerPath({{10, 10}, {20, 5}}, 0.5);
  EXPECT_EQ(scaled.startX, 5);
  ASSERT_EQ(scaled.steps.size(), 1u);
  EXPECT_EQ(scaled.steps[0], std::make_pair(5, -2));  // 2.5 rounds away from zero to 3
}

TEST(SvgPath, FarOutNumbersStayWithinBounds) {
  // Control points near the largest double: the segment count and the pixels stay finite.
  std::vector<Polyline> lines = FlattenOk("M0,0C1e308,-1e308 -1e308,1e308 5,5", 0.25);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LE(lines[0].size(), 1001u);
  svgpath::IntegerPath path = svgpath::ToIntegerPath({{0, 0}, {1e300, -1e300}}, 1e10);
  int64_t x = 0;
  for (const auto& step : path.steps) x += step.first;
  EXPECT_EQ(x, 1000000);
}

TEST(SvgPath, LongChordsAreCutIntoStepsAStrokeCanStore) {
  // 600 pixels right and 7 down: three steps of at most 255, ending exactly at the end.
  svgpath::IntegerPath path = svgpath::ToIntegerPath({{0, 0}, {600, 7}}, 1.0);
  ASSERT_EQ(path.steps.size(), 3u);
  int x = 0, y = 0;
  for (const auto& step : path.steps) {
    EXPECT_LE(std::abs(step.first), 255);
    EXPECT_LE(std::abs(step.second), 255);
    x += step.first;
    y += step.second;
  }
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 7);
}
// A face's budget of points spans every command and every path given it: exactly the budget passes,
// one point more is refused with the reason, and a refused path stores nothing past the budget.
TEST(SvgPath, ABudgetBoundsThePointsAndTheStepsOfAFace) {
  const struct {
    const char* d;
    size_t points;
    bool fits;
  } cases[] = {
      {"M0,0L1,1L2,2", 3, true},
      {"M0,0L1,1L2,2L3,3", 3, false},
      {"M0,0 1,1 2,2 3,3", 3, false},  // implicit linetos count as well
      {"M0,0ZM1,1Z", 4, true},
      {"M0,0ZM1,1Z", 3, false},
      // One curve of 10 chords after its start point: 11 points.
      {"M0,0C0,40 40,40 40,0", 11, true},
      {"M0,0C0,40 40,40 40,0", 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    svgpath::PointBudget budget;
    budget.points = c.points;
    std::vector<Polyline> lines;
    std::string error;
    const double tolerance = 0.45;
    EXPECT_EQ(svgpath::Flatten(c.d, tolerance, &lines, &error, &budget), c.fits) << error;
    size_t kept = 0;
    for (const Polyline& line : lines) kept += line.size();
    EXPECT_LE(kept, c.points);
    if (c.fits) {
      EXPECT_EQ(budget.points, c.points - kept);
    } else {
      EXPECT_NE(error.find("more than the 32767 points a face can hold"), std::string::npos) << error;
    }
  }
  // Without a budget the same curve has its 10 chords.
  EXPECT_EQ(FlattenOk("M0,0C0,40 40,40 40,0", 0.45)[0].size(), 11u);

  // Steps: 600 pixels across takes three steps of at most 255.
  svgpath::PointBudget steps;
  steps.steps = 3;
  svgpath::IntegerPath path;
  EXPECT_TRUE(svgpath::ToIntegerPath({{0, 0}, {600, 7}}, 1.0, &steps, &path));
  EXPECT_EQ(steps.steps, 0u);
  steps.steps = 2;
  EXPECT_FALSE(svgpath::ToIntegerPath({{0, 0}, {600, 7}}, 1.0, &steps, &path));
  EXPECT_LE(path.steps.size(), 2u);
  // Chords far outside the face are cut into thousands of steps each: refused before the budget is
  // passed.
  steps.steps = svgpath::kMostFacePoints;
  EXPECT_FALSE(svgpath::ToIntegerPath({{0, 0}, {1e6, 0}, {-1e6, 0}, {1e6, 0}, {-1e6, 0}, {1e6, 0}}, 1.0,
                                      &steps, &path));
  EXPECT_LE(path.steps.size(), svgpath::kMostFacePoints);
}

}  // namespace
