/*
 * Tests a hint window that fits itself to its text at the first paint, blinks by inverting its
 * colours, can be placed beside another window and dies with its owner. The fixture draws the
 * expected picture into a memory context and compares it with the window pixel by pixel. Order
 * matters: Make, then Paint, and only then Expected, because the first paint changes the client
 * size the picture is built from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "windows/PhPtWin.h"

namespace {

// The line break makes the fitted height depend on two lines and the width on the longer one.
const char* const kTwoLines = "Click on the up triangle\nfor more";

class PhPtWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::WindowClass ownerClass;
    ownerClass.name = "PhPtWinTestOwner";
    ownerClass.proc = plat::DefaultHandler;
    // The class outlives a single test while SetUp runs before each, so it is registered only if
    // it is not there yet.
    if (!plat::IsClassRegistered(ownerClass.name)) plat::RegisterWindowClass(ownerClass);
    owner_ = plat::CreateWindow(0, ownerClass.name, "owner", plat::kStylePopup | plat::kStyleVisible, 200,
                                150, 100, 50, plat::kNoWindow, 0, nullptr);
    ASSERT_NE(owner_, plat::kNoWindow);
  }
  void TearDown() override {
    // Asks about the saved window id and never follows hint_, whose object may already have been
    // deleted with its window.
    if (hint_ != nullptr && plat::IsWindow(hintWindow_)) plat::DestroyWindow(hintWindow_);
    plat::DestroyWindow(owner_);
  }

  // The rectangle gives edges, so the default hint is 240 - 40 = 200 wide and 160 - 60 = 100 high
  // until it is fitted.
  void Make(const char* text, const plat::Rect& rect = plat::Rect{40, 60, 240, 160}) {
    hint_ = new PhPtWin(owner_, rect, text);
    hintWindow_ = hint_->Window();
    ASSERT_TRUE(plat::IsWindow(hintWindow_));
  }
  void Paint() {
    // The update paints at once; pumping then completes any repaint that the fitting brings about.
    plat::UpdateWindow(hintWindow_);
    plat::ProcessPendingMessages();
  }
  plat::Size OuterSize() const {
    plat::Rect outer;
    EXPECT_TRUE(plat::GetWindowRect(hintWindow_, &outer));
    return plat::Size{outer.Width(), outer.Height()};
  }

  // The client area as the hint should look: white, the black arrow, the text 30 pixels down.
  static std::unique_ptr<plat::DrawContext> Expected(const plat::Rect& client, const char* text) {
    // Nothing is filled in first, so the white ground relies on a new memory context starting out
    // white.
    std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(client.Width(), client.Height());
    // The last point repeats the first to close the outline. The arrow reaches from (1, 1) to x =
    // 22 and y = 30.
    const plat::Point arrow[8] = {{1, 1}, {19, 14}, {8, 11}, {22, 30}, {17, 30}, {5, 13}, {1, 20}, {1, 1}};
    dc->FillPolygon(arrow, 8, plat::BlackBrush());
    plat::Rect textRect{0, PhPtWin::kTextOffset, client.Width(), client.Height()};
    dc->DrawText(text, -1, &textRect, 0);
    return dc;
  }
  // Counts the client pixels that differ from `expected` (inverted when `inverted`).
  int Differences(plat::DrawContext& expected, bool inverted) const {
    const plat::Rect client = plat::GetClientRect(hintWindow_);
    int differences = 0;
    for (int32_t y = 0; y < client.Height(); ++y) {
      for (int32_t x = 0; x < client.Width(); ++x) {
        plat::Color want = expected.GetPixel(x, y);
        // The mask keeps the three colour bytes after the inversion: 0xC0C0C0 becomes 0x3F3F3F,
        // and white becomes 0.
        if (inverted) want = ~want & 0xFFFFFF;
        if (plat::test::SurfacePixel(hintWindow_, x, y) != want) ++differences;
      }
    }
    return differences;
  }

  plat::WindowId owner_ = plat::kNoWindow;
  PhPtWin* hint_ = nullptr;  // belongs to its window
  plat::WindowId hintWindow_ = plat::kNoWindow;
};

TEST_F(PhPtWinTest, FitsItselfToItsTextAtTheFirstPaint) {
  Make(kTwoLines);
  EXPECT_FALSE(hint_->Sized());
  EXPECT_EQ(OuterSize().width, 200);
  Paint();
  EXPECT_TRUE(hint_->Sized());

  std::unique_ptr<plat::DrawContext> measure = plat::CreateMemoryContext(400, 200);
  plat::Rect text{0, 0, 400, 200};
  // With kTextCalcRect nothing is drawn; the rectangle is shrunk to the size the text needs.
  measure->DrawText(kTwoLines, -1, &text, plat::kTextCalcRect);
  ASSERT_GT(text.Width(), 0);
  // The outer size is the text plus 4 each way, with the arrow's room on top: a text of 150 by 32
  // with an offset of 30 would give 154 by 66.
  EXPECT_EQ(OuterSize().width, text.Width() + 4);
  EXPECT_EQ(OuterSize().height, PhPtWin::kTextOffset + text.Height() + 4);

  // Fitting keeps the corner that placing chose.
  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(hintWindow_, &outer));
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 60);

  std::unique_ptr<plat::DrawContext> expected = Expected(plat::GetClientRect(hintWindow_), kTwoLines);
  EXPECT_EQ(Differences(*expected, false), 0);
}

// At two device pixels per logical one the arrow's slanted edges and the letters have device-pixel
// steps; every pixel of the arrow that the 1x picture blackens is black in its block at 2x, and so is
// nearly every pixel of the text (its glyphs are rendered anew at the device size).
TEST_F(PhPtWinTest, TheArrowAndTextAreDrawnAtDeviceResolution) {
  Make(kTwoLines);
  Paint();
  // Large enough for the whole arrow and the beginning of the first text line.
  const plat::Rect area{0, 0, 60, PhPtWin::kTextOffset + 12};
  // Holds the colours at normal size row by row; they have to be read before the zoom changes the
  // surface.
  std::vector<plat::Color> once;
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x)
      once.push_back(plat::test::SurfacePixel(hintWindow_, x, y));
  // The window grows with the zoom, so that its logical client area stays as it was.
  const plat::Rect client = plat::GetClientRect(hintWindow_);
  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(hintWindow_, &outer));
  plat::SetWindowZoom(hintWindow_, 200);
  // Adding one client size doubles the client area but not the frame. A client width of 152 in an
  // outer width of 154 gives 306, which leaves 304 device pixels, or 152 logical ones at 200
  // percent.
  plat::MoveWindow(hintWindow_, outer.left, outer.top, outer.Width() + client.Width(),
                   outer.Height() + client.Height(), true);
  ASSERT_EQ(plat::GetClientRect(hintWindow_), client);
  Paint();
  ASSERT_EQ(plat::test::SurfaceScale(hintWindow_), 2.0);
  int split = 0, arrowMissing = 0, textMissing = 0, textBlack = 0;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      plat::Color block[4];
      // Visits the four device pixels of one logical pixel, left to right and then down: for (10,
      // 5) they are (20, 10), (21, 10), (20, 11) and (21, 11).
      for (int d = 0; d < 4; ++d)
        block[d] = plat::test::SurfaceDevicePixel(hintWindow_, 2 * x + d % 2, 2 * y + d / 2);
      // Counts blocks of mixed colours. A picture that was merely enlarged would have none.
      split += block[1] != block[0] || block[2] != block[0] || block[3] != block[0];
      const bool black = block[0] == 0 || block[1] == 0 || block[2] == 0 || block[3] == 0;
      // Only pixels that were fully black at normal size are checked further.
      if (once[static_cast<size_t>((y - area.top) * area.Width() + (x - area.left))] != 0) continue;
      const bool text = y >= PhPtWin::kTextOffset;
      textBlack += text;
      if (!black) ++(text ? textMissing : arrowMissing);
    }
  }
  EXPECT_GT(split, 30);
  EXPECT_EQ(arrowMissing, 0);
  EXPECT_GT(textBlack, 40);
  // Whole-number division: 120 black text pixels allow 2 missing, and fewer than 50 allow none.
  EXPECT_LE(textMissing, textBlack / 50);
}

TEST_F(PhPtWinTest, WithoutTextShowsItsOwnNameAtTheCreationSize) {
  Make(nullptr);
  Paint();
  // Without a text the fit stops with its own result and leaves the creation size alone, whatever
  // context it is given.
  EXPECT_EQ(hint_->FitToText(*plat::CreateMemoryContext(1, 1)), PhPtWin::kFitNoText);
  EXPECT_EQ(OuterSize().width, 200);
  EXPECT_EQ(OuterSize().height, 100);
  std::unique_ptr<plat::DrawContext> expected = Expected(plat::GetClientRect(hintWindow_), "I'm a PhPtWin!");
  EXPECT_EQ(Differences(*expected, false), 0);
}

TEST_F(PhPtWinTest, BlinksOnceASecondAndAMoveBringsBackTheNormalColours) {
  Make(kTwoLines);
  Paint();
  std::unique_ptr<plat::DrawContext> expected = Expected(plat::GetClientRect(hintWindow_), kTwoLines);
  ASSERT_EQ(Differences(*expected, false), 0);

  // The first tick of the real timer inverts the whole client area.
  const uint32_t start = plat::TickCount();
  // Waiting 1300 milliseconds takes in one tick but not the next, which would invert the picture
  // back. The unsigned difference stays right even if the tick counter wraps round.
  while (plat::TickCount() - start < 1300) {
    plat::ProcessPendingMessages();
    plat::YieldProcessor();
  }
  EXPECT_EQ(Differences(*expected, true), 0);
  // Sends the second tick by hand, which saves another second of waiting.
  plat::SendMessage(hintWindow_, plat::kMsgTimer, PhPtWin::kBlinkTimer, 0);
  EXPECT_EQ(Differences(*expected, false), 0);

  // Inverts once more, so that the move has something to undo.
  plat::SendMessage(hintWindow_, plat::kMsgTimer, PhPtWin::kBlinkTimer, 0);
  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(hintWindow_, &outer));
  plat::MoveWindow(hintWindow_, outer.left + 5, outer.top + 5, outer.Width(), outer.Height(), true);
  Paint();
  EXPECT_EQ(Differences(*expected, false), 0);
}

TEST_F(PhPtWinTest, PlaceBesidePutsTheCornerAtTheTargetsBottomRight) {
  Make(kTwoLines);
  // The owner's outer rectangle ends at (300, 200).
  EXPECT_EQ(hint_->PlaceBeside(owner_, 1, -3), PhPtWin::kPlaced);
  plat::Rect placed;
  ASSERT_TRUE(plat::GetWindowRect(hintWindow_, &placed));
  EXPECT_EQ(placed.left, 301);
  EXPECT_EQ(placed.top, 197);
  EXPECT_EQ(placed.Width(), 200);
  EXPECT_EQ(placed.Height(), 100);

  EXPECT_EQ(hint_->PlaceBeside(plat::kNoWindow, 1, -3), PhPtWin::kPlaceNoWindow);
  // Makes an id that was once valid and no longer is, a different failure from no window at all.
  // Neither failure may move the hint.
  const plat::WindowId gone = plat::CreateWindow(0, "PhPtWinTestOwner", "gone", plat::kStylePopup, 0, 0, 10,
                                                 10, plat::kNoWindow, 0, nullptr);
  plat::DestroyWindow(gone);
  EXPECT_EQ(hint_->PlaceBeside(gone, 1, -3), PhPtWin::kPlaceTargetUnreadable);
  ASSERT_TRUE(plat::GetWindowRect(hintWindow_, &placed));
  EXPECT_EQ(placed.left, 301);
}

TEST_F(PhPtWinTest, GoesWithItsOwner) {
  Make(kTwoLines);
  plat::DestroyWindow(owner_);
  EXPECT_FALSE(plat::IsWindow(hintWindow_));
  // The object went with its window, so the pointer is cleared and TearDown leaves the hint alone.
  hint_ = nullptr;
}

}  // namespace
