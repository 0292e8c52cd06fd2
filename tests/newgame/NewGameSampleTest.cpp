// The sample faces of the New Game dialog and its pointer hint.

#include <memory>

#include "newgame/NewGameDialogFixture.h"
#include "platform/DrawContext.h"

namespace {

// With six groups and no stored level the dialog opens at level 3, so the sample shows a3 above b3
// unless a test changes the level or the file.
class NewGameSampleTest : public NewGameDialogTest {
 protected:
  void SetUp() override {
    NewGameDialogTest::SetUp();
    WriteTileSet("Six.til", 6);
    SetFileName("Six.til");
    SetPlayer("Ann");
  }

  // Whether the half shows exactly the text face `text` in `color`, drawn as the dialog draws it.
  static bool HalfShows(plat::WindowId dialog, bool upper, const char* text, plat::Color color) {
    // Draws the same face off screen at the size of the half and compares pixel by pixel, so a
    // leftover of another face makes this false. The expected picture starts at 0,0, hence the
    // offset by half.left and half.top below.
    const plat::Rect half = SampleHalf(dialog, upper);
    std::unique_ptr<plat::DrawContext> expected = plat::CreateMemoryContext(half.Width(), half.Height());
    const plat::Rect local{0, 0, half.Width(), half.Height()};
    // The text does not cover the whole half, so the ground has to be the dialog's own colour
    // before the face is drawn.
    expected->FillRect(local, plat::Brush{plat::DialogFaceColor(), false});
    Text_TileTopper face;
    face.SetText(text);
    face.SetTextColor(color);
    face.Draw(expected.get(), local);
    for (int32_t y = 0; y < half.Height(); ++y) {
      for (int32_t x = 0; x < half.Width(); ++x) {
        if (plat::test::SurfacePixel(dialog, half.left + x, half.top + y) != expected->GetPixel(x, y)) return false;
      }
    }
    return true;
  }
};

// Here level 3 shows the faces of group 3, and one click up shows those of group 4. The queue is
// emptied before pixels are read, so that drawing still waiting there is done.
TEST_F(NewGameSampleTest, ShowsBothFacesOfTheGroupTheLevelAdds) {
  Run([&](plat::WindowId dialog) {
    plat::ProcessPendingMessages();
    EXPECT_TRUE(HalfShows(dialog, true, "a3", kFirstFaceColor));
    EXPECT_TRUE(HalfShows(dialog, false, "b3", kSecondFaceColor));
    plat::test::ClickScrollArrow(Item(dialog, kNewGameSpinner), true);
    plat::ProcessPendingMessages();
    EXPECT_TRUE(HalfShows(dialog, true, "a4", kFirstFaceColor));
    EXPECT_TRUE(HalfShows(dialog, false, "b4", kSecondFaceColor));
    // A repaint of the dialog brings the sample back after the dialog's own painting.
    plat::InvalidateRect(dialog, nullptr, true);
    plat::UpdateWindow(dialog);
    plat::ProcessPendingMessages();
    EXPECT_TRUE(HalfShows(dialog, true, "a4", kFirstFaceColor));
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
}

TEST_F(NewGameSampleTest, IsEmptyWhenTheTileSetHasNoGroups) {
  SetFileName("Missing.til");
  Run([&](plat::WindowId dialog) {
    plat::ProcessPendingMessages();
    // There is no face to compare with here, so the check looks for the two face colours instead.
    for (bool upper : {true, false}) {
      const plat::Rect half = SampleHalf(dialog, upper);
      EXPECT_FALSE(AnyPixel(dialog, half, kFirstFaceColor));
      EXPECT_FALSE(AnyPixel(dialog, half, kSecondFaceColor));
    }
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
}

TEST_F(NewGameSampleTest, ADoubleClickInTheSamplePlaysTheSecondFace) {
  Run([&](plat::WindowId dialog) {
    plat::ProcessPendingMessages();
    const plat::Rect upper = SampleHalf(dialog, true);
    // Beside the sample, below the level group: nothing happens.
    plat::test::DoubleClick(dialog, upper.left + 2, SampleHalf(dialog, false).bottom + 20);
    plat::ProcessPendingMessages();
    EXPECT_TRUE(sounds_.empty());
    plat::test::DoubleClick(dialog, upper.left + 2, upper.top + 2);
    plat::ProcessPendingMessages();
    // One sound, named after the second face, although the click was in the upper half where the
    // first face is shown.
    EXPECT_EQ(sounds_, std::vector<std::string>{"b3"});
    EXPECT_TRUE(HalfShows(dialog, false, "b3", kSecondFaceColor));
    plat::test::PressButton(Item(dialog, kNewGameCancel));
  });
}

TEST_F(NewGameSampleTest, TheHintPointsAtTheSpinnerAndFollowsTheDialog) {
  plat::WindowId hint = plat::kNoWindow;
  Run(
      [&](plat::WindowId dialog) {
        hint = NewGameDialogHint();
        ASSERT_NE(hint, plat::kNoWindow);
        EXPECT_EQ(plat::GetParent(hint), dialog);
        // The hint's corner lies one pixel right of the spinner and three above its bottom edge: a
        // spinner ending at 200,150 puts it at 201,147.
        const auto expectBeside = [&]() {
          plat::Rect spinner, placed;
          ASSERT_TRUE(plat::GetWindowRect(Item(dialog, kNewGameSpinner), &spinner));
          ASSERT_TRUE(plat::GetWindowRect(hint, &placed));
          EXPECT_EQ(placed.left, spinner.right + 1);
          EXPECT_EQ(placed.top, spinner.bottom - 3);
        };
        plat::ProcessPendingMessages();
        expectBeside();
        plat::Rect outer;
        ASSERT_TRUE(plat::GetWindowRect(dialog, &outer));
        // Moves the dialog by 40 and 30 without resizing it; the same offsets must hold
        // afterwards, so the hint has to move along.
        plat::MoveWindow(dialog, outer.left + 40, outer.top + 30, outer.Width(), outer.Height(), true);
        plat::ProcessPendingMessages();
        expectBeside();
        plat::test::PressButton(Item(dialog, kNewGameStart));
      },
      true);
  // Closing the dialog has to take the hint with it and reset the id that NewGameDialogHint
  // returns.
  EXPECT_FALSE(plat::IsWindow(hint));
  EXPECT_EQ(NewGameDialogHint(), plat::kNoWindow);
}

TEST_F(NewGameSampleTest, NoHintUnlessAsked) {
  Run([&](plat::WindowId dialog) {
    EXPECT_EQ(NewGameDialogHint(), plat::kNoWindow);
    plat::test::PressButton(Item(dialog, kNewGameStart));
  });
}

}  // namespace
