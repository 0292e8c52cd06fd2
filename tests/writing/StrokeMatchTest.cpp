// Checking a written stroke: resampling by arc length, and the verdicts at the tolerance's edge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "faces/Stroke_TileTopper.h"
#include "writing/StrokeMatch.h"
#include "writing/SymbolAttempt.h"

namespace {

PenPath Shifted(const PenPath& path, double dx, double dy) {
  PenPath out;
  for (const PenPoint& p : path) out.push_back(PenPoint{p.x + dx, p.y + dy});
  return out;
}

// A hook-ended horizontal stroke and a vertical one below and right of it, in a 100-pixel box: the
// shapes of a kana's first two strokes.
const std::vector<PenPath> kStrokes = {
    {{20, 30}, {50, 28}, {80, 30}, {76, 36}},
    {{50, 10}, {50, 50}, {52, 90}},
    {{20, 70}, {80, 70}},
};

TEST(StrokeMatch, ResamplingSpacesPointsEvenlyAlongTheLengthAcrossCorners) {
  // An L of length 20: the corner falls exactly on the middle sample.
  const PenPath l = {{0, 0}, {10, 0}, {10, 10}};
  const PenPath even = ResampleByArcLength(l, 5);
  const PenPath want = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
  ASSERT_EQ(even.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(even[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(even[i].y, want[i].y, 1e-9) << i;
  }
  // Repeated points and a tap without length do not divide by zero.
  const PenPath tap = ResampleByArcLength({{3, 4}, {3, 4}}, 4);
  ASSERT_EQ(tap.size(), 4u);
  EXPECT_EQ(tap[3].x, 3);
  EXPECT_EQ(ResampleByArcLength({}, 4).size(), 0u);
  // The density of the written points does not matter, only the path.
  EXPECT_NEAR(MeanDistance({{0, 0}, {10, 0}}, {{0, 0}, {1, 0}, {2, 0}, {9, 0}, {10, 0}}), 0, 1e-9);
}

TEST(StrokeMatch, NearMissesAtTheToleranceBoundary) {
  // A shift moves every resampled point by the same distance, so the mean distance is the shift.
  const double side = 100;
  const double edge = kShapeTolerance * side;
  struct Case {
    const char* what;
    PenPath written;
    size_t next;
    std::string verdict;
  };
  const Case cases[] = {
      {"just inside, shifted down", Shifted(kStrokes[0], 0, edge - 0.5), 0, ""},
      {"just inside, shifted left", Shifted(kStrokes[0], -(edge - 0.5), 0), 0, ""},
      {"just inside, diagonally",
       Shifted(kStrokes[0], (edge - 0.5) / std::sqrt(2.0), (edge - 0.5) / std::sqrt(2.0)), 0, ""},
      {"just outside, shifted up", Shifted(kStrokes[0], 0, -(edge + 0.5)), 0, "wrong shape"},
      {"reversed, just inside", Shifted(Reversed(kStrokes[0]), edge - 0.5, 0), 0, "wrong direction"},
      {"reversed, just outside", Shifted(Reversed(kStrokes[0]), edge + 0.5, 0), 0, "wrong shape"},
      {"a later stroke, just inside", Shifted(kStrokes[1], edge - 0.5, 0), 0, "that is stroke 2"},
      {"a later stroke, just outside", Shifted(kStrokes[1], edge + 0.5, 0), 0, "wrong shape"},
      {"an earlier stroke is not looked at", kStrokes[0], 1, "wrong shape"},
      {"the third stroke, written second", kStrokes[2], 1, "that is stroke 3"},
  };
  for (const Case& c : cases) {
    const StrokeJudgement judgement = JudgeStroke(c.written, kStrokes, c.next, side);
    EXPECT_EQ(VerdictText(judgement), c.verdict) << c.what;
    EXPECT_EQ(judgement.verdict == StrokeVerdict::kMatch, c.verdict.empty()) << c.what;
  }
}

TEST(StrokeMatch, ANeighbourMustBeClearlyNearerToBeTakenForTheStroke) {
  // Two bars 12 pixels apart in a 100-pixel box, a little more than the tolerance.
  const std::vector<PenPath> bars = {{{20, 30}, {80, 30}}, {{20, 42}, {80, 42}}};
  struct Case {
    double y;
    std::string verdict;
  };
  const Case cases[] = {{36, ""},
                        {38, ""},
                        {39, "that is stroke 2"},
                        {42, "that is stroke 2"},
                        {47, "that is stroke 2"},
                        {53, "wrong shape"}};
  for (const Case& c : cases)
    EXPECT_EQ(VerdictText(JudgeStroke({{20, c.y}, {80, c.y}}, bars, 0, 100)), c.verdict) << "at y " << c.y;
}

TEST(StrokeMatch, AClosedStrokeIsJudgedByItsWayRound) {
  // A small circle that ends where it starts, clockwise on the screen.
  PenPath circle;
  for (int i = 0; i <= 24; ++i)
    circle.push_back(PenPoint{70 + 8 * std::cos(i * M_PI / 12), 20 + 8 * std::sin(i * M_PI / 12)});
  const std::vector<PenPath> strokes = {circle};
  EXPECT_EQ(VerdictText(JudgeStroke(Shifted(circle, 1, -1), strokes, 0, 100)), "");
  EXPECT_EQ(VerdictText(JudgeStroke(Shifted(Reversed(circle), 1, -1), strokes, 0, 100)), "wrong direction");
}

TEST(StrokeMatch, TheToleranceFollowsTheBoxSide) {
  // The same hand in a box twice as large: its strokes and its wobble are twice as large too.
  std::vector<PenPath> large = kStrokes;
  for (PenPath& path : large)
    for (PenPoint& p : path) p = PenPoint{p.x * 2, p.y * 2};
  const double shift = kShapeTolerance * 100 - 1;
  EXPECT_EQ(JudgeStroke(Shifted(large[0], 0, 2 * shift), large, 0, 200).verdict, StrokeVerdict::kMatch);
  EXPECT_EQ(JudgeStroke(Shifted(large[0], 0, 2 * shift + 4), large, 0, 200).verdict,
            StrokeVerdict::kWrongShape);
}

TEST(StrokeMatch, FacePathsFillTheBoxCentredAndSkipEmptyStrokes) {
  Stroke_TileTopper face;
  face.SetSize(20, 10);  // taller than wide: the height fills the box
  auto* stroke = new Stroke();
  stroke->startX = 0;
  stroke->startY = 0;
  stroke->AppendStep(10, 20);
  stroke->ComputeEnd();
  ASSERT_EQ(face.AddStroke(new Stroke()), 0);  // empty: never drawn, never asked for
  ASSERT_EQ(face.AddStroke(stroke), 0);
  const std::vector<PenPath> paths = StrokePathsInBox(face, plat::Rect{100, 50, 300, 250});
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), 2u);
  EXPECT_DOUBLE_EQ(paths[0][0].x, 150);  // 10 wide at scale 10, centred in 200
  EXPECT_DOUBLE_EQ(paths[0][0].y, 50);
  EXPECT_DOUBLE_EQ(paths[0][1].x, 250);
  EXPECT_DOUBLE_EQ(paths[0][1].y, 250);
}

TEST(SymbolAttempt, AHandOffTheMiddleKeepsSmallStrokesSideBySideInOrder) {
  // A long bar, then two short ticks 6 pixels apart, as a voiced kana ends.
  const std::vector<PenPath> strokes = {{{10, 50}, {90, 50}}, {{80, 10}, {82, 16}}, {{86, 10}, {88, 16}}};
  // Written 5 pixels to the right throughout: alone, the first tick lies nearer the second.
  EXPECT_EQ(VerdictText(JudgeStroke(Shifted(strokes[1], 5, 0), strokes, 1, 100)), "that is stroke 3");
  SymbolAttempt attempt(strokes, 100);
  for (const PenPath& path : strokes)
    EXPECT_EQ(attempt.Write(Shifted(path, 5, 0)).outcome, SymbolAttempt::Outcome::kAccepted);
  EXPECT_TRUE(attempt.Recalled());
  // Written in the wrong order by the same hand, the ticks are still told apart.
  SymbolAttempt swapped(strokes, 100);
  swapped.Write(Shifted(strokes[0], 5, 0));
  EXPECT_EQ(VerdictText(swapped.Write(Shifted(strokes[2], 5, 0)).judgement), "that is stroke 3");
}

TEST(SymbolAttempt, ThreeWrongTriesRevealTheStrokeAndAnyHelpSpoilsTheRecall) {
  const PenPath wrong = Shifted(kStrokes[0], 0, 40);
  SymbolAttempt attempt(kStrokes, 100);
  EXPECT_EQ(attempt.Write(wrong).outcome, SymbolAttempt::Outcome::kRejected);
  EXPECT_EQ(attempt.Write(wrong).outcome, SymbolAttempt::Outcome::kRejected);
  EXPECT_EQ(attempt.TriesAtNext(), 2);
  const SymbolAttempt::StrokeResult third = attempt.Write(wrong);
  EXPECT_EQ(third.outcome, SymbolAttempt::Outcome::kRevealed);
  EXPECT_EQ(third.stroke, 0u);
  EXPECT_EQ(attempt.Written(), 1u);
  EXPECT_EQ(attempt.TriesAtNext(), 0);  // the next stroke starts with three tries of its own
  EXPECT_EQ(attempt.Write(kStrokes[1]).outcome, SymbolAttempt::Outcome::kAccepted);
  EXPECT_EQ(attempt.Write(kStrokes[2]).outcome, SymbolAttempt::Outcome::kAccepted);
  EXPECT_TRUE(attempt.Finished());
  EXPECT_FALSE(attempt.Recalled());
  EXPECT_EQ(attempt.Write(kStrokes[2]).outcome, SymbolAttempt::Outcome::kIgnored);

  // Taking a stroke back is no mistake; a hint is help.
  SymbolAttempt clean(kStrokes, 100);
  clean.Write(kStrokes[0]);
  EXPECT_TRUE(clean.TakeBack());
  EXPECT_FALSE(clean.TakeBack());
  for (const PenPath& path : kStrokes) clean.Write(path);
  EXPECT_TRUE(clean.Recalled());
  EXPECT_FALSE(clean.TakeBack());  // a finished symbol stays as graded

  SymbolAttempt hinted(kStrokes, 100);
  EXPECT_TRUE(hinted.Reveal());
  for (const PenPath& path : kStrokes) hinted.Write(path);
  EXPECT_TRUE(hinted.Finished());
  EXPECT_FALSE(hinted.Recalled());
}

}  // namespace
