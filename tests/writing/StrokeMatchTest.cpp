// Checking a written stroke: resampling by arc length, the whole symbol fitted (the transforms that
// pass and where the size and place messages start), the look-alikes refused, and a synthetic hand.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "SyntheticHand.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "support/TestPaths.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "writing/StrokeMatch.h"
#include "writing/SymbolAttempt.h"
#include "writing/WritingPairs.h"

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

TEST(StrokeMatch, AClosedStrokeIsJudgedByItsWayRound) {
  // A small circle that ends where it starts, clockwise on the screen.
  PenPath circle;
  for (int i = 0; i <= 24; ++i)
    circle.push_back(PenPoint{70 + 8 * std::cos(i * M_PI / 12), 20 + 8 * std::sin(i * M_PI / 12)});
  const std::vector<PenPath> strokes = {circle};
  EXPECT_EQ(VerdictText(JudgeStroke(Shifted(circle, 1, -1), strokes, 0, 100)), "");
  EXPECT_EQ(VerdictText(JudgeStroke(Shifted(Reversed(circle), 1, -1), strokes, 0, 100)), "wrong direction");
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

TEST(SymbolAttempt, LengthBesideTheStrokesBeforeAndTheWayOfAShortTick) {
  // 士 and 土 drawn plainly in a 100-pixel box: they differ only by which bar is the longer.
  const std::vector<PenPath> longTop = {{{22, 30}, {78, 30}}, {{50, 12}, {50, 86}}, {{34, 86}, {66, 86}}};
  const std::vector<PenPath> longBottom = {{{34, 30}, {66, 30}}, {{50, 12}, {50, 86}}, {{22, 86}, {78, 86}}};
  // A long bar, then a short tick at its right end.
  const std::vector<PenPath> tick = {{{15, 50}, {85, 50}}, {{80, 30}, {82, 34}}};
  struct Case {
    const char* what;
    const std::vector<PenPath>* asked;
    std::vector<PenPath> written;
    size_t refusedAt;  // the stroke refused, counted from 1; 0 for none
    std::string words;
  };
  // The other one's bars are refused by the second stroke: the upright is too short or too long
  // beside the first bar.
  const Case cases[] = {
      {"long top written for long bottom", &longBottom, longTop, 2, "wrong shape"},
      {"long bottom written for long top",
       &longTop,
       {longTop[0], longTop[1], longBottom[2]},
       3,
       "wrong shape"},
      {"long top, itself", &longTop, longTop, 0, ""},
      {"the tick backwards", &tick, {tick[0], Reversed(tick[1])}, 2, "wrong direction"},
      {"the tick", &tick, tick, 0, ""},
  };
  for (const Case& c : cases) {
    SymbolAttempt attempt(*c.asked, 100);
    size_t refusedAt = 0;
    std::string words;
    for (size_t i = 0; i < c.written.size() && refusedAt == 0; ++i) {
      const SymbolAttempt::StrokeResult result = attempt.Write(c.written[i]);
      if (result.outcome != SymbolAttempt::Outcome::kAccepted) {
        refusedAt = i + 1;
        words = VerdictText(result.judgement);
      }
    }
    EXPECT_EQ(refusedAt, c.refusedAt) << c.what;
    EXPECT_EQ(words, c.words) << c.what;
  }
}

TEST(SymbolAttempt, ATapIsNoStrokeAndNoWrongTry) {
  SymbolAttempt attempt(kStrokes, 100);
  for (const PenPath& tap : {PenPath{{50, 50}}, PenPath{{50, 50}, {50, 50}, {50, 50}}}) {
    EXPECT_EQ(attempt.Write(tap).outcome, SymbolAttempt::Outcome::kIgnored);
    EXPECT_EQ(attempt.TriesAtNext(), 0);
    EXPECT_FALSE(attempt.AnyWrong());
  }
  for (const PenPath& path : kStrokes) attempt.Write(path);
  EXPECT_TRUE(attempt.Recalled());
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

// One or two refused tries spoil the recall as three do, though no stroke was drawn for the learner,
// whichever stroke they were at.
TEST(SymbolAttempt, ASymbolFinishedAfterRefusedStrokesIsForgotten) {
  for (size_t at = 0; at < kStrokes.size(); ++at) {
    for (int refused : {1, 2}) {
      SCOPED_TRACE("stroke " + std::to_string(at + 1) + ", refused " + std::to_string(refused));
      SymbolAttempt attempt(kStrokes, 100);
      for (size_t i = 0; i < kStrokes.size(); ++i) {
        for (int r = 0; i == at && r < refused; ++r)
          ASSERT_EQ(attempt.Write(Shifted(kStrokes[i], 0, 40)).outcome, SymbolAttempt::Outcome::kRejected);
        ASSERT_EQ(attempt.Write(kStrokes[i]).outcome, SymbolAttempt::Outcome::kAccepted);
      }
      EXPECT_TRUE(attempt.Finished());
      EXPECT_FALSE(attempt.AnyRevealed());
      EXPECT_FALSE(attempt.Recalled());
    }
  }
}

// The shipped kana and the strokes of one of their symbols in a 320-pixel box.
class ShippedSymbols : public ::testing::Test {
 protected:
  static constexpr double kSide = 320;
  void SetUp() override {
    for (const char* name : {"Hiragana", "Katakana", "KatakanaYoon"})
      if (LoadTileSetFile(BuildDir() + "/play/" + name + ".til", &sets_[name]) != 0)
        GTEST_SKIP() << "the build's play folder has no kana TileSets";
  }
  // The strokes of the symbol whose prompt reads `romanization`.
  std::vector<PenPath> Strokes(const char* set, const char* romanization) {
    for (const PairKey& pair : WritablePairs(sets_[set])) {
      WritingPair found;
      if (!FindWritingPair(sets_[set], pair, &found) || found.prompt->TypeCode() != kTypeCodeText) continue;
      if (std::string(static_cast<const Text_TileTopper*>(found.prompt)->Text()) == romanization)
        return StrokePathsInBox(*found.face, plat::Rect{0, 0, 320, 320});
    }
    ADD_FAILURE() << "no " << set << " " << romanization;
    return {};
  }
  // The words for the first stroke refused when `written` is written for `asked`; "" when all pass.
  static std::string FirstRefusal(const std::vector<PenPath>& asked, const std::vector<PenPath>& written) {
    SymbolAttempt attempt(asked, kSide);
    for (const PenPath& stroke : written) {
      const SymbolAttempt::StrokeResult result = attempt.Write(stroke);
      if (result.outcome != SymbolAttempt::Outcome::kAccepted) return VerdictText(result.judgement);
      if (attempt.Finished()) break;
    }
    return attempt.Finished() ? std::string() : "unfinished";
  }
  std::map<std::string, TileSet> sets_;
};

TEST_F(ShippedSymbols, TheWholeSymbolIsFittedAndSizeAndPlaceHaveTheirOwnWords) {
  struct Case {
    double scale, turn, dx, dy;  // about the box's middle; the offset as a share of the side
    const char* verdict;
  };
  const Case cases[] = {
      {1, 0, 0, 0, ""},
      {0.7, 0, 0, 0, ""},
      {0.75, 0, 0.125, 0, ""},  // smaller and an eighth off the middle
      {1.3, 0, 0, 0, ""},
      {1, 10, 0, 0, ""},
      {1, -10, 0, 0, ""},
      {0.8, 8, -0.1, 0.08, ""},
      {1, 0, 0.17, 0.0, ""},
      {0.55, 0, 0, 0, "write it larger"},
      {0.4, 0, 0, 0, "write it larger"},
      {0.9, 0, 0.3, 0, "nearer the middle"},
      {0.9, 0, 0, -0.27, "nearer the middle"},
  };
  const plat::Rect box{0, 0, 320, 320};
  for (const char* kana : {"ki", "ba", "nu", "pya"}) {
    const std::vector<PenPath> strokes =
        std::string(kana) == "pya" ? Strokes("KatakanaYoon", "pya") : Strokes("Hiragana", kana);
    for (const Case& c : cases) {
      const std::vector<PenPath> written =
          Transformed(strokes, box, c.scale, c.turn, c.dx * kSide, c.dy * kSide);
      EXPECT_EQ(FirstRefusal(strokes, written), c.verdict)
          << kana << " at scale " << c.scale << ", turned " << c.turn << ", moved " << c.dx << ", " << c.dy;
    }
  }
}

TEST_F(ShippedSymbols, LookAlikesAreRefusedAndTheirOwnHandPasses) {
  // The asked symbol and the one written in its place: a dakuten for a handakuten and back, and two
  // kana whose long stroke ends apart.
  struct Case {
    const char* set;
    const char* asked;
    const char* written;
  };
  const Case cases[] = {{"Katakana", "pa", "ba"}, {"Katakana", "ba", "pa"}, {"Katakana", "po", "bo"},
                        {"Katakana", "pi", "bi"}, {"Hiragana", "pa", "ba"}, {"Hiragana", "bo", "po"},
                        {"Hiragana", "nu", "me"}, {"Hiragana", "me", "nu"}};
  const plat::Rect box{0, 0, 320, 320};
  for (const Case& c : cases) {
    const std::vector<PenPath> asked = Strokes(c.set, c.asked), written = Strokes(c.set, c.written);
    EXPECT_NE(FirstRefusal(asked, written), "") << c.written << " for " << c.asked << ", exactly";
    HandRandom random(7);
    int passed = 0, own = 0;
    for (int t = 0; t < 40; ++t) {
      passed += FirstRefusal(asked, WriteByHand(written, box, TypicalHand(), random)).empty();
      own += FirstRefusal(asked, WriteByHand(asked, box, CarefulHand(), random)).empty();
    }
    EXPECT_LE(passed, 2) << c.written << " for " << c.asked << " by a typical hand, of 40";
    EXPECT_GE(own, 38) << c.asked << " by a careful hand, of 40";
  }
}

TEST_F(ShippedSymbols, WrongDirectionAndStrokeOrderKeepTheirWords) {
  const std::vector<PenPath> ki = Strokes("Hiragana", "ki");
  std::vector<PenPath> backwards = ki;
  backwards[1] = Reversed(backwards[1]);
  EXPECT_EQ(FirstRefusal(ki, backwards), "wrong direction");
  std::vector<PenPath> swapped = ki;
  std::swap(swapped[2], swapped[3]);
  EXPECT_EQ(FirstRefusal(ki, swapped), "that is stroke 4");
}

TEST(TraceThenRecall, ANewSymbolIsTracedThenWrittenFromMemoryAtItsNextTurn) {
  const PairKey a{0, 0}, b{0, 1}, c{0, 2}, d{0, 3};
  auto text = [](const std::vector<WritingTurn>& turns) {
    std::string out;
    for (const WritingTurn& turn : turns)
      out += (turn.trace ? "t" : "w") + std::to_string(turn.pair.row) + " ";
    return out;
  };
  EXPECT_EQ(text(TraceThenRecall({a, b}, {})), "w0 w1 ");
  EXPECT_EQ(text(TraceThenRecall({a, b, c}, {c})), "w0 w1 t2 w2 ");
  EXPECT_EQ(text(TraceThenRecall({a, c, d}, {c, d})), "w0 t2 t3 w2 w3 ");
  EXPECT_EQ(text(TraceThenRecall({c, a, b}, {c})), "t2 w0 w2 w1 ");
}

}  // namespace
