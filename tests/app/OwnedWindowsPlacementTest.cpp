// Our own windows and message boxes open centred on the window that owns them, pushed inside the screen
// where they would stand out; the Game Start dialog and the About boxes keep the places they always had (checked under a
// window manager in x11/).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "progress/ProgressWindow.h"
#include "record/LearningRecord.h"
#include "progress/WeakSymbolsWindow.h"
#include "support/LetterTiles.h"
#include "support/TestPaths.h"
#include "support/TestWindows.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "windows/InstructionsWin.h"
#include "writing/WritingWindow.h"
#include "base/Utilities.h"

namespace {

plat::Rect OuterOf(plat::WindowId window) {
  plat::Rect r;
  EXPECT_TRUE(plat::GetWindowRect(window, &r));
  return r;
}

void ExpectCentredOn(const plat::Rect& inner, const plat::Rect& outer, const std::string& what) {
  EXPECT_NEAR((inner.left + inner.right) / 2, (outer.left + outer.right) / 2, 1) << what;
  EXPECT_NEAR((inner.top + inner.bottom) / 2, (outer.top + outer.bottom) / 2, 1) << what;
}

class OwnedWindowsPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDelayHook([](uint32_t) {});
    letters_ = LetterTileSet();
    LoadTileSetFile(BuildDir() + "/play/Hiragana.til", &hiragana_);
  }
  void TearDown() override {
    SetDelayHook(nullptr);
    plat::ProcessPendingMessages();
  }

  // Each of our owned windows, opened over `owner`; the window, or none.
  std::vector<std::pair<std::string, std::function<plat::WindowId(plat::WindowId)>>> Windows() {
    std::vector<std::pair<std::string, std::function<plat::WindowId(plat::WindowId)>>> all = {
        {"Your Progress",
         [this](plat::WindowId owner) {
           auto* window = new ProgressWindow(owner, letters_.get(), ProgressFigures());
           return window->Build("Ann", "Letters.til") ? window->Window() : plat::kNoWindow;
         }},
        {"Your Weak Symbols",
         [this](plat::WindowId owner) {
           PairCounts counts;
           counts.pair = PairKey{0, 0};
           counts.missed = 1;
           auto* window = new WeakSymbolsWindow(owner, letters_.get(), {counts}, nullptr);
           return window->Build("Ann", "Letters.til") ? window->Window() : plat::kNoWindow;
         }},
        {"the instructions", [](plat::WindowId owner) { return ShowInstructionsWindow(owner, "How to play."); }},
    };
    if (hiragana_.GroupCount() > 0)
      all.push_back({"Write the Symbols", [this](plat::WindowId owner) {
                       auto* window = new WritingWindow(owner, &hiragana_, {PairKey{0, 0}}, false, nullptr);
                       return window->Build() ? window->Window() : plat::kNoWindow;
                     }});
    return all;
  }

  std::unique_ptr<TileSet> letters_;
  TileSet hiragana_;
};

TEST_F(OwnedWindowsPlacement, OurWindowsOpenCentredOnTheirOwnerAndInsideTheScreen) {
  const plat::Size screen = plat::FullScreenClientSize();
  for (const auto& [name, open] : Windows()) {
    SCOPED_TRACE(name);
    // An owner in the middle of the screen, and one at its top-left corner, over which a centred
    // window would stand out: it is pushed inside, its top-left corner at the screen's.
    const plat::WindowId middle = MakePlainWindow("Owner", 100, 80, 600, 440);
    const plat::WindowId window = open(middle);
    ASSERT_TRUE(plat::IsWindow(window));
    ExpectCentredOn(OuterOf(window), OuterOf(middle), name + " over the middle");
    plat::DestroyWindow(window);
    plat::DestroyWindow(middle);
    plat::ProcessPendingMessages();

    const plat::WindowId corner = MakePlainWindow("Owner", 0, 0, 120, 90);
    const plat::WindowId pushed = open(corner);
    ASSERT_TRUE(plat::IsWindow(pushed));
    const plat::Rect r = OuterOf(pushed);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    if (r.Width() <= screen.width) {
      EXPECT_LE(r.right, screen.width);
    }
    plat::DestroyWindow(pushed);
    plat::DestroyWindow(corner);
    plat::ProcessPendingMessages();
  }
}

// A message box stands centred on its owner, and one without owner on our window in front.
TEST_F(OwnedWindowsPlacement, MessageBoxesOpenCentredOnTheOwnerOrOurWindow) {
  plat::SetMessageBoxResponder(nullptr);
  const plat::WindowId owner = MakePlainWindow("Owner", 60, 50, 600, 440);
  for (const bool owned : {true, false}) {
    // The box is measured and answered from inside its own loop.
    static plat::Rect shown;
    static bool measured;
    measured = false;
    const uint32_t look = plat::SetThreadTimer(30, [](uint32_t, uint32_t) {
      if (measured || !plat::test::OpenMessageBoxRect(&shown)) return;
      measured = true;
      plat::test::AnswerOpenMessageBox(plat::kIdOk);
    });
    plat::ShowMessageBox(owned ? owner : plat::kNoWindow, "Your learning record cannot be saved.", "Tessora",
                         plat::kBoxOk);
    plat::KillThreadTimer(look);
    ASSERT_TRUE(measured) << owned;
    ExpectCentredOn(shown, OuterOf(owner), owned ? "owned box" : "box without owner");
  }
  plat::DestroyWindow(owner);
}

}  // namespace
