// The writing window, real and offscreen, fed strokes through the window system: strokes sampled
// from the stroke faces of the shipped kana, scaled and wobbling as a hand does, and the ways a
// stroke goes wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Utilities.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "writing/WritingWindow.h"

namespace {

void NoWait(uint32_t) {}

// A hand: the stroke a little larger about the box's centre, moved a little, with a wobble of a
// few pixels, sampled as a pointer reports it (whole pixels, in many small moves).
std::vector<plat::Point> ByHand(const PenPath& path, const plat::Rect& box, unsigned seed,
                                double scale = 1.06, double dx = 5, double dy = -4, double wobble = 2.5) {
  const PenPath even = ResampleByArcLength(path, 30);
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  std::vector<plat::Point> points;
  for (size_t i = 0; i < even.size(); ++i) {
    const double t = static_cast<double>(i) / (even.size() - 1);
    const double wx =
        wobble * std::sin(6.3 * t + seed) + (static_cast<int>((seed * 7 + i * 13) % 5) - 2) * 0.4;
    const double wy =
        wobble * std::cos(5.1 * t + 2 * seed) + (static_cast<int>((seed * 11 + i * 17) % 5) - 2) * 0.4;
    points.push_back(plat::Point{static_cast<int32_t>(std::lround(cx + (even[i].x - cx) * scale + dx + wx)),
                                 static_cast<int32_t>(std::lround(cy + (even[i].y - cy) * scale + dy + wy))});
  }
  return points;
}

struct Grade {
  PairKey pair;
  bool recalled;
};

class WritingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string play = BuildDir() + "/play/";
    if (LoadTileSetFile(play + "Hiragana.til", &hiragana_) != 0 ||
        LoadTileSetFile(play + "HiraganaYoon.til", &yoon_) != 0)
      GTEST_SKIP() << "the build's play folder has no kana TileSets";
    SetDelayHook(&NoWait);
    owner_ = MakePlainWindow("Owner", 40, 40, 500, 400);
  }
  void TearDown() override {
    SetDelayHook(nullptr);
    if (owner_ != plat::kNoWindow) plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // The pair whose text face reads `romanization`.
  static PairKey Named(const TileSet& tileSet, const char* romanization) {
    for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
      const MatchGroup* group = tileSet.GroupAt(g);
      for (int32_t row = 0; row < group->RowCount(); ++row) {
        const TileTopper* face = group->FaceOfRow(row, 1);
        if (face != nullptr && face->TypeCode() == kTypeCodeText &&
            std::strcmp(static_cast<const Text_TileTopper*>(face)->Text(), romanization) == 0)
          return PairKey{g, row};
      }
    }
    ADD_FAILURE() << "no pair " << romanization;
    return PairKey{};
  }

  WritingWindow* Open(const TileSet& tileSet, const std::vector<const char*>& names) {
    std::vector<PairKey> pairs;
    for (const char* name : names) pairs.push_back(Named(tileSet, name));
    auto* window =
        new WritingWindow(owner_, &tileSet, pairs, false, [this](const PairKey& pair, bool recalled) {
          grades_.push_back({pair, recalled});
        });
    EXPECT_TRUE(window->Build());
    plat::ProcessPendingMessages();
    return window;
  }

  static void Write(WritingWindow* window, const std::vector<plat::Point>& points) {
    plat::test::Drag(window->Window(), points.data(), static_cast<int>(points.size()));
  }
  static const PenPath& Expected(WritingWindow* window, size_t stroke) {
    return window->Attempt().Strokes().at(stroke);
  }
  // The colour under the middle of an expected stroke.
  static plat::Color Middle(WritingWindow* window, size_t stroke) {
    const PenPath even = ResampleByArcLength(Expected(window, stroke), 31);
    return plat::test::SurfacePixel(window->Window(), static_cast<int32_t>(std::lround(even[15].x)),
                                    static_cast<int32_t>(std::lround(even[15].y)));
  }

  TileSet hiragana_;
  TileSet yoon_;
  plat::WindowId owner_ = plat::kNoWindow;
  std::vector<Grade> grades_;
};

TEST_F(WritingWindowTest, ASymbolWrittenByAHandFromItsOwnStrokesIsRecalled) {
  // Kana of one to four strokes, a curve that crosses itself, the ticks and the circle of voiced
  // kana, and a combined kana whose small second kana is checked after the first kana's strokes.
  struct Case {
    const TileSet* tileSet;
    const char* name;
  };
  const Case cases[] = {{&hiragana_, "a"},  {&hiragana_, "nu"}, {&hiragana_, "no"}, {&hiragana_, "ki"},
                        {&hiragana_, "ga"}, {&hiragana_, "pa"}, {&yoon_, "kya"}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    grades_.clear();
    WritingWindow* window = Open(*c.tileSet, {c.name});
    const size_t strokes = window->Attempt().Strokes().size();
    ASSERT_GT(strokes, 0u) << c.name;
    for (size_t i = 0; i < strokes; ++i) {
      Write(window, ByHand(Expected(window, i), window->BoxRect(), seed++));
      EXPECT_EQ(window->Attempt().Written(), i + 1)
          << c.name << " stroke " << i + 1 << ": " << window->Status();
      // The learner's stroke is replaced by the expected one, neat and black.
      EXPECT_EQ(Middle(window, i), WritingWindow::kNeatInk) << c.name << " stroke " << i + 1;
    }
    EXPECT_TRUE(window->Attempt().Recalled()) << c.name;
    ASSERT_EQ(grades_.size(), 1u) << c.name;
    EXPECT_TRUE(grades_[0].recalled) << c.name;
    EXPECT_EQ(grades_[0].pair, Named(*c.tileSet, c.name)) << c.name;
    EXPECT_EQ(window->Status(), "Done: 1 of 1 symbol written clean.") << c.name;
    plat::DestroyWindow(window->Window());
  }
}

TEST_F(WritingWindowTest, AWrongStrokeIsRejectedWithWhatWasWrongAndTheExpectedStrokeIsShown) {
  WritingWindow* window = Open(hiragana_, {"a"});
  const plat::Rect box = window->BoxRect();
  // Another kana's first stroke: the round sweep of "no" where "a" starts with a bar.
  const PenPath noStroke = StrokePathsInBox(
      *[&] {
        WritingPair pair;
        FindWritingPair(hiragana_, Named(hiragana_, "no"), &pair);
        return pair.face;
      }(),
      box)[0];
  struct Case {
    const char* what;
    std::vector<plat::Point> stroke;
    std::string status;
  };
  const Case cases[] = {
      {"reversed", ByHand(Reversed(Expected(window, 0)), box, 3), "wrong direction"},
      {"out of order", ByHand(Expected(window, 1), box, 4), "that is stroke 2"},
      {"another kana's, like its third", ByHand(noStroke, box, 5), "that is stroke 3"},
  };
  for (const Case& c : cases) {
    Write(window, c.stroke);
    EXPECT_EQ(window->Status(), c.status) << c.what;
    EXPECT_EQ(window->Attempt().Written(), 0u) << c.what;
    // The wrong ink is gone and the expected stroke shows until the pen goes down again.
    EXPECT_EQ(Middle(window, 0), WritingWindow::kShownInk) << c.what;
    if (&c != &cases[2]) {
      // Two wrong tries so far: start the next case on a fresh window.
      plat::DestroyWindow(window->Window());
      window = Open(hiragana_, {"a"});
    }
  }
  EXPECT_EQ(window->Attempt().TriesAtNext(), 1);
  plat::test::SaveSurface(window->Window(), BuildDir() + "/writing-window-shown.png");
  plat::DestroyWindow(window->Window());
}

TEST_F(WritingWindowTest, ThreeWrongTriesRevealTheStrokeAndTheSymbolIsForgotten) {
  WritingWindow* window = Open(hiragana_, {"a"});
  const std::vector<plat::Point> wrong = ByHand(Reversed(Expected(window, 0)), window->BoxRect(), 7);
  Write(window, wrong);
  Write(window, wrong);
  EXPECT_EQ(window->Attempt().Written(), 0u);
  Write(window, wrong);
  EXPECT_EQ(window->Attempt().Written(), 1u);
  EXPECT_EQ(window->Status(), "wrong direction -- stroke 1 drawn for you");
  EXPECT_EQ(Middle(window, 0), WritingWindow::kNeatInk);
  for (size_t i = 1; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), 8 + i));
  ASSERT_EQ(grades_.size(), 1u);
  EXPECT_FALSE(grades_[0].recalled);
  EXPECT_EQ(window->Status(), "Done: 0 of 1 symbol written clean.");
  plat::DestroyWindow(window->Window());
}

// One or two refused tries, none drawn for the learner, and the rest written right: forgotten.
TEST_F(WritingWindowTest, ASymbolFinishedAfterOneOrTwoRefusedTriesIsForgotten) {
  for (int refused : {1, 2}) {
    grades_.clear();
    WritingWindow* window = Open(hiragana_, {"a"});
    const std::vector<plat::Point> wrong = ByHand(Reversed(Expected(window, 0)), window->BoxRect(), 7);
    for (int r = 0; r < refused; ++r) Write(window, wrong);
    EXPECT_EQ(window->Attempt().Written(), 0u) << refused;
    for (size_t i = 0; i < window->Attempt().Strokes().size(); ++i)
      Write(window, ByHand(Expected(window, i), window->BoxRect(), 8 + i));
    ASSERT_EQ(grades_.size(), 1u) << refused;
    EXPECT_FALSE(grades_[0].recalled) << refused;
    EXPECT_EQ(window->Status(), "Done: 0 of 1 symbol written clean.") << refused;
    plat::DestroyWindow(window->Window());
  }
}

TEST_F(WritingWindowTest, BackspaceTakesBackTheLastStrokeAndHShowsTheNextOnce) {
  WritingWindow* window = Open(hiragana_, {"a", "ki"});
  Write(window, ByHand(Expected(window, 0), window->BoxRect(), 11));
  Write(window, ByHand(Expected(window, 1), window->BoxRect(), 12));
  ASSERT_EQ(window->Attempt().Written(), 2u);
  plat::test::PressKey(window->Window(), 0x08);
  EXPECT_EQ(window->Attempt().Written(), 1u);
  EXPECT_EQ(Middle(window, 1), plat::Rgb(255, 255, 255));
  EXPECT_EQ(Middle(window, 0), WritingWindow::kNeatInk);
  // Taken back is no mistake: the symbol written to its end is still recalled.
  for (size_t i = 1; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), 13 + i));
  ASSERT_EQ(grades_.size(), 1u);
  EXPECT_TRUE(grades_[0].recalled);
  EXPECT_EQ(window->Status(), "Written clean. Return: next symbol");
  plat::test::PressKey(window->Window(), 0x08);  // the graded symbol stays as it was
  EXPECT_TRUE(window->Attempt().Finished());

  plat::test::PressKey(window->Window(), 0x0D);
  ASSERT_EQ(window->SymbolIndex(), 1u);
  EXPECT_EQ(plat::GetWindowText(window->Window()), "Write the Symbols -- ki");
  plat::test::PressKey(window->Window(), 'H');
  EXPECT_EQ(window->Status(), "stroke 1 goes like this");
  EXPECT_EQ(Middle(window, 0), WritingWindow::kShownInk);
  EXPECT_EQ(window->Attempt().Written(), 0u);  // shown, not written: the learner writes it still
  for (size_t i = 0; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), 21 + i));
  ASSERT_EQ(grades_.size(), 2u);
  EXPECT_FALSE(grades_[1].recalled);
  EXPECT_EQ(window->Status(), "Done: 1 of 2 symbols written clean.");
  plat::test::SaveSurface(window->Window(), BuildDir() + "/writing-window-done.png");

  // Escape closes the window and gives the owner back.
  EXPECT_FALSE(plat::IsWindowEnabled(owner_));
  const plat::WindowId id = window->Window();
  plat::test::PressKey(id, 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(id));
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST_F(WritingWindowTest, TheBoxIsAWhiteSquareWithALightCrossAndItsStrokesEndEvenWithoutARelease) {
  WritingWindow* window = Open(hiragana_, {"a"});
  const plat::Rect box = window->BoxRect();
  EXPECT_GE(box.Width(), 300);
  EXPECT_EQ(box.Width(), box.Height());
  const plat::WindowId id = window->Window();
  EXPECT_EQ(plat::test::SurfacePixel(id, box.left + 3, box.top + 3), plat::Rgb(255, 255, 255));
  EXPECT_EQ(plat::test::SurfacePixel(id, box.left + 3, (box.top + box.bottom) / 2),
            WritingWindow::kCrossColor);
  EXPECT_EQ(plat::test::SurfacePixel(id, (box.left + box.right) / 2, box.bottom - 3),
            WritingWindow::kCrossColor);
  EXPECT_EQ(plat::GetWindowText(id), "Write the Symbols -- a");
  EXPECT_EQ(window->Status(), "3 strokes");
  // A stroke whose release went elsewhere ends with the next move that comes without the button.
  auto at = [](int32_t x, int32_t y) { return static_cast<plat::LParam>(x | (y << 16)); };
  plat::SendMessage(id, plat::kMsgLButtonDown, 0, at(box.left + 20, box.bottom - 20));
  plat::SendMessage(id, plat::kMsgMouseMove, plat::kMouseLeftHeld, at(box.left + 60, box.bottom - 20));
  plat::SendMessage(id, plat::kMsgMouseMove, 0, at(box.left + 90, box.bottom - 20));
  EXPECT_EQ(window->Status(), "write it larger");  // a short bar, the shape of the first
  EXPECT_EQ(window->Attempt().TriesAtNext(), 1);
  // A press outside the box writes nothing.
  const std::vector<plat::Point> outside = {{box.left - 5, box.top - 5}, {box.left + 40, box.top - 5}};
  Write(window, outside);
  EXPECT_EQ(window->Attempt().TriesAtNext(), 1);
  plat::DestroyWindow(id);
}

// A prompt that counts how often it is asked to speak.
class SpeakingFace : public TileTopper {
 public:
  int PlaySound() override {
    ++plays;
    return 0;
  }
  int plays = 0;
};

TEST_F(WritingWindowTest, ThePromptSpeaksWhenAskedAndSpacePlaysItAgain) {
  WritingPair a;
  ASSERT_TRUE(FindWritingPair(hiragana_, Named(hiragana_, "a"), &a));
  for (bool speak : {true, false}) {
    TileSet tileSet;
    auto* group = new MatchGroup(2);
    group->AddFace(0, a.face->SmartCopy());
    auto* text = new SpeakingFace();
    group->AddFace(1, text);
    tileSet.AppendGroup(group);
    auto* window = new WritingWindow(owner_, &tileSet, {PairKey{0, 0}}, speak, nullptr);
    ASSERT_TRUE(window->Build());
    EXPECT_EQ(text->plays, speak ? 1 : 0);
    plat::test::PressKey(window->Window(), 0x20);
    EXPECT_EQ(text->plays, speak ? 2 : 0);
    plat::DestroyWindow(window->Window());
  }
}

// The waits the replay asks for, and a key pressed in the middle of them.
uint64_t waited = 0;
int waits = 0;
plat::WindowId pressEscapeIn = plat::kNoWindow;
int pressAfter = -1;
void CountWait(uint32_t ms) {
  waited += ms;
  if (++waits == pressAfter && pressEscapeIn != plat::kNoWindow)
    plat::SendMessage(pressEscapeIn, plat::kMsgKeyDown, 0x1B, 0);
}

TEST_F(WritingWindowTest, TheRedReplayIsCappedAndEscapeEndsItATapIsNoStroke) {
  // A crafted stroke of 32,000 steps back and forth: at 50 ms a pause it would take 27 minutes.
  TileSet crafted;
  auto* group = new MatchGroup(2);
  auto* face = new Stroke_TileTopper();
  face->SetSize(64, 64);
  auto* stroke = new Stroke();
  stroke->startX = 10;
  stroke->startY = 32;
  for (int i = 0; i < 32000; ++i) stroke->AppendStep(i % 2 == 0 ? 40 : -40, 0);
  stroke->ComputeEnd();
  face->AddStroke(stroke);
  group->AddFace(0, face);
  auto* text = new Text_TileTopper();
  text->SetText("crafted");
  group->AddFace(1, text);
  crafted.AppendGroup(group);
  auto* window = new WritingWindow(owner_, &crafted, std::vector<PairKey>{PairKey{0, 0}}, false, nullptr);
  ASSERT_TRUE(window->Build());
  const plat::Rect box = window->BoxRect();
  const plat::WindowId id = window->Window();
  // A tap, and a press and release in one place: no stroke, no wrong try, nothing replayed.
  auto at = [](int32_t x, int32_t y) { return static_cast<plat::LParam>(x | (y << 16)); };
  SetDelayHook(&CountWait);
  waited = 0;
  plat::SendMessage(id, plat::kMsgLButtonDown, 0, at(box.left + 50, box.top + 50));
  plat::SendMessage(id, plat::kMsgLButtonUp, 0, at(box.left + 50, box.top + 50));
  EXPECT_EQ(window->Attempt().TriesAtNext(), 0);
  EXPECT_FALSE(window->Attempt().AnyWrong());
  EXPECT_EQ(waited, 0u);
  // A wrong stroke: the replay waits 10 s at most in all.
  const std::vector<plat::Point> down = {{box.left + 100, box.top + 20}, {box.left + 100, box.bottom - 20}};
  Write(window, down);
  EXPECT_EQ(window->Attempt().TriesAtNext(), 1);
  EXPECT_LE(waited, WritingWindow::kLongestReplay + 400);  // the fading's own short waits besides
  EXPECT_GE(waited, WritingWindow::kLongestReplay - 100);
  // Escape during the replay ends it at once, and the window stays; a second Escape closes it.
  waited = 0;
  waits = 0;
  pressEscapeIn = id;
  pressAfter = 8;  // after the fading's four waits and a few of the replay's
  Write(window, down);
  pressEscapeIn = plat::kNoWindow;
  pressAfter = -1;
  EXPECT_FALSE(window->Replaying());
  EXPECT_LT(waited, 2000u);
  EXPECT_TRUE(plat::IsWindow(id));
  plat::test::PressKey(id, 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(id));
  SetDelayHook(&NoWait);
}

TEST_F(WritingWindowTest, ANewSymbolIsTracedUngradedThenRecalledAndListenPlaysInsteadOfShowing) {
  std::vector<std::string> played;
  plat::SetSoundObserver([&](const std::string& name, const std::string&) { played.push_back(name); });
  const PairKey ka = Named(hiragana_, "ka"), a = Named(hiragana_, "a");
  auto* window = new WritingWindow(owner_, &hiragana_, TraceThenRecall({ka, a}, {ka}), false,
                                   [this](const PairKey& pair, bool recalled) {
                                     grades_.push_back({pair, recalled});
                                   });
  ASSERT_TRUE(window->Build());
  const plat::WindowId id = window->Window();
  ASSERT_EQ(window->SymbolCount(), 3u);
  // Traced: the strokes to write show faintly, and the finished symbol is not graded.
  EXPECT_TRUE(window->Tracing());
  EXPECT_EQ(Middle(window, 0), WritingWindow::kTraceInk);
  for (size_t i = 0; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), static_cast<unsigned>(i + 1)));
  ASSERT_TRUE(window->Attempt().Finished());
  EXPECT_TRUE(grades_.empty());
  EXPECT_EQ(window->Status(), "Traced. Return: next symbol");
  // Then "a", then "ka" from memory: nothing faint, and graded.
  plat::test::PressKey(id, 0x0D);
  EXPECT_EQ(window->Symbol().pair, a);
  EXPECT_FALSE(window->Tracing());
  EXPECT_EQ(plat::GetWindowText(id), "Write the Symbols -- a");
  // The TileSet speaks: "Listen" (L) plays the sound and the prompt and title no longer show the answer.
  ASSERT_GT(window->ListenButton().Width(), 0);
  // The pixels of the prompt's tile that are not the window's grey.
  auto drawn = [&] {
    const plat::Rect prompt = window->PromptRect();
    int count = 0;
    const plat::Color grey = plat::test::SurfacePixel(id, 2, 2);
    for (int32_t y = prompt.top; y < prompt.bottom; ++y)
      for (int32_t x = prompt.left; x < prompt.right; ++x)
        count += plat::test::SurfacePixel(id, x, y) != grey;
    return count;
  };
  EXPECT_GT(drawn(), 50);
  plat::test::PressKey(id, 'L');
  EXPECT_TRUE(window->Listening());
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(plat::GetWindowText(id), "Write the Symbols");
  EXPECT_EQ(drawn(), 0);
  for (size_t i = 0; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), static_cast<unsigned>(i + 7)));
  plat::test::PressKey(id, 0x0D);
  EXPECT_EQ(window->Symbol().pair, ka);
  EXPECT_FALSE(window->Tracing());
  EXPECT_EQ(played.size(), 2u);  // each symbol's sound as it starts, while listening
  EXPECT_EQ(Middle(window, 0), plat::Rgb(255, 255, 255));
  for (size_t i = 0; i < window->Attempt().Strokes().size(); ++i)
    Write(window, ByHand(Expected(window, i), window->BoxRect(), static_cast<unsigned>(i + 3)));
  ASSERT_EQ(grades_.size(), 2u);
  EXPECT_EQ(grades_[0].pair, a);
  EXPECT_EQ(grades_[1].pair, ka);
  EXPECT_EQ(window->Status(), "Done: 2 of 2 symbols written clean.");
  plat::SetSoundObserver(nullptr);
  plat::DestroyWindow(id);
}

}  // namespace
