// The typing window, real and offscreen: answers typed into its box and sent with Return, as a
// learner does, on the shipped kana and kanji TileSets.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Utilities.h"
#include "faces/Text_TileTopper.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "typing/TypingWindow.h"

namespace {

// Returns at once whatever time is asked; SetUp installs it as the delay hook and TearDown takes
// it out again.
void NoWait(uint32_t) {}

// One call of the window's grading callback, kept in order of arrival. The callback's last
// argument, an int64_t, is not kept.
struct Answer {
  PairKey pair;
  Grade grade;
  bool byEar;
};

class TypingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string play = BuildDir() + "/play/";
    // A skip here leaves SetUp before the owner window exists, yet TearDown still runs; that is
    // why it compares owner_ with kNoWindow before destroying it.
    if (LoadTileSetFile(play + "Hiragana.til", &hiragana_) != 0 || LoadTileSetFile(play + "Kanji1.til", &kanji_) != 0)
      GTEST_SKIP() << "the build's play folder has no kana or kanji TileSets";
    SetDelayHook(&NoWait);
    owner_ = MakePlainWindow("Owner", 40, 40, 500, 400);
  }
  void TearDown() override {
    SetDelayHook(nullptr);
    if (owner_ != plat::kNoWindow) plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // The pair whose answer face reads `text` (its first line).
  static PairKey Named(const TileSet& tileSet, const char* text) {
    // The first match in group and row order wins, and rows that give no typing pair are passed
    // over. A missing name records a failure and returns a default key, so the test runs on but
    // cannot pass.
    for (int32_t g = 0; g < tileSet.GroupCount(); ++g) {
      const MatchGroup* group = tileSet.GroupAt(g);
      for (int32_t row = 0; row < group->RowCount(); ++row) {
        TypingPair found;
        if (FindTypingPair(tileSet, PairKey{g, row}, &found) && OneLine(found.expected.answer) == text)
          return PairKey{g, row};
      }
    }
    ADD_FAILURE() << "no pair " << text;
    return PairKey{};
  }

  TypingWindow* Open(const TileSet& tileSet, std::vector<PairKey> pairs, bool speaks = false) {
    // The callback captures the fixture and the window is given a pointer to the TileSet, so both
    // must outlive it. After a successful Build the tests do not delete the window; they end by
    // sending it Escape.
    auto* window = new TypingWindow(owner_, &tileSet, std::move(pairs), speaks, true,
                                    [this](const PairKey& pair, Grade grade, bool byEar, int64_t) {
                                      answers_.push_back({pair, grade, byEar});
                                    });
    if (!window->Build()) {
      delete window;
      return nullptr;
    }
    return window;
  }

  // Types into the answer box and presses Return there, then lets the confirmation pass.
  static void Type(TypingWindow* window, const std::string& text) {
    plat::test::TypeText(window->AnswerBox(), text);
    plat::test::PressKey(window->AnswerBox(), 0x0D);
    // Handles only what is already queued, so the colour and status of this answer can still be
    // read; GoOn is what waits out the confirmation.
    plat::ProcessPendingMessages();
  }
  static void GoOn(TypingWindow* window) {
    // The extra 200 ms let the confirmation run out before the loop returns.
    plat::test::RunLoopFor(TypingWindow::kConfirmMs + 200);
    (void)window;
  }

  TileSet hiragana_;
  TileSet kanji_;
  plat::WindowId owner_ = plat::kNoWindow;
  std::vector<::Answer> answers_;
};

TEST_F(TypingWindowTest, ASittingGradesRightTypoAndWrongAndSaysHowItWent) {
  const PairKey shi = Named(hiragana_, "shi"), tsu = Named(hiragana_, "tsu"), ka = Named(hiragana_, "ka");
  TypingWindow* window = Open(hiragana_, {shi, tsu, ka});
  ASSERT_NE(window, nullptr);
  // Kept so that the last check can ask whether the window is gone without going through `window`.
  const plat::WindowId id = window->Window();

  Type(window, "si");  // Kunrei is right
  EXPECT_EQ(window->StatusColor(), TypingWindow::kRightColor) << window->Status();
  GoOn(window);
  ASSERT_EQ(window->Index(), 1u);

  Type(window, "su");  // wrong: the answer is shown beside what was typed, and Return goes on
  EXPECT_EQ(window->StatusColor(), TypingWindow::kWrongColor);
  EXPECT_NE(window->Status().find("The answer is tsu; you typed su."), std::string::npos) << window->Status();
  // Waits as long as after a right answer, to show that time alone does not move past a wrong one.
  // The Return that does is sent to the window, not to the answer box.
  GoOn(window);
  EXPECT_EQ(window->Index(), 1u) << "a wrong answer stands until Return";
  plat::test::PressKey(id, 0x0D);
  plat::ProcessPendingMessages();
  ASSERT_EQ(window->Index(), 2u);

  Type(window, "KA");
  GoOn(window);
  EXPECT_TRUE(window->AllDone());
  // "si" and "KA" count, "su" does not.
  EXPECT_EQ(window->Status(), "Done: 2 of 3 answered right.");

  ASSERT_EQ(answers_.size(), 3u);
  EXPECT_EQ(answers_[0].grade, Grade::Good);
  EXPECT_TRUE(answers_[1].pair == tsu);
  EXPECT_EQ(answers_[1].grade, Grade::Again);
  EXPECT_EQ(answers_[2].grade, Grade::Good);

  plat::test::PressKey(id, 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(id));
}

TEST_F(TypingWindowTest, AKanjiTakesAnyOfItsMeaningsAndASlipInALongOneIsHard) {
  const PairKey mountain = Named(kanji_, "mountain");
  // The same pair twice lets one sitting grade both a slip and a clean answer for it.
  TypingWindow* window = Open(kanji_, {mountain, mountain});
  ASSERT_NE(window, nullptr);
  Type(window, "mountian");
  EXPECT_EQ(window->StatusColor(), TypingWindow::kTypoColor) << window->Status();
  GoOn(window);
  Type(window, "Mountain");
  GoOn(window);
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_EQ(answers_[0].grade, Grade::Hard);
  EXPECT_EQ(answers_[1].grade, Grade::Good);
  // A typo lowers the grade to Hard but still counts as answered right, hence 2 of 2.
  EXPECT_EQ(window->Status(), "Done: 2 of 2 answered right.");
  plat::test::PressKey(window->Window(), 0x1B);
  plat::ProcessPendingMessages();
}

TEST_F(TypingWindowTest, ByEarTheSymbolIsHiddenTheSoundPlaysAndTheAnswerIsMarkedHeard) {
  std::vector<std::string> played;
  // The observer writes to the local `played`, so it has to be removed before this test returns.
  plat::SetSoundObserver([&](const std::string& name, const std::string&) { played.push_back(name); });
  const PairKey a = Named(hiragana_, "a");
  TypingWindow* window = Open(hiragana_, {a}, /*speaks=*/true);
  ASSERT_NE(window, nullptr);
  const plat::Rect box = window->SymbolBox();
  const plat::Color inkBefore = plat::test::SurfacePixel(window->Window(), 0, 0);
  (void)inkBefore;
  // Before Listen, the symbol shows: some pixel of the box is ink.
  auto inked = [&] {
    // Samples every second pixel each way and accepts pure black only. The scan starts on the
    // box's top left edge, so a black frame there would count as ink too.
    for (int32_t y = box.top; y < box.bottom; y += 2)
      for (int32_t x = box.left; x < box.right; x += 2)
        if (plat::test::SurfacePixel(window->Window(), x, y) == plat::Rgb(0, 0, 0)) return true;
    return false;
  };
  // Without this check the one after Listen would also pass for a symbol that had never been
  // drawn.
  EXPECT_TRUE(inked());
  plat::test::PressButton(plat::GetControl(window->Window(), TypingWindow::kListenButton));
  plat::ProcessPendingMessages();
  EXPECT_TRUE(window->ByEar());
  EXPECT_FALSE(inked()) << "heard, not seen";
  EXPECT_FALSE(played.empty());
  Type(window, "a");
  ASSERT_EQ(answers_.size(), 1u);
  // Hearing the symbol sets the mark but does not lower the grade: a right answer is still Good.
  EXPECT_TRUE(answers_[0].byEar);
  EXPECT_EQ(answers_[0].grade, Grade::Good);
  plat::SetSoundObserver(nullptr);
  plat::test::PressKey(window->Window(), 0x1B);
  plat::ProcessPendingMessages();
}

}  // namespace
