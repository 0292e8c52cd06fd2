// Painting: invalid regions, erasing to the class background, UpdateWindow, GetDC, resizing.

#include <gtest/gtest.h>

#include <vector>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"

namespace {

using namespace plat;

// Checks painting by reading pixels back and by noting the area that each paint message covers.
// PaintingProc acts on paintMode and records into globals that the tests read after running the
// loop or UpdateWindow. Colours tell who touched a pixel last: green is the class background, the
// procedure fills with blue, and drawings through GetDC are red or blue. SetUp lets the new window
// have its first paint and then empties the paint list, so a test counts only the paints it
// causes.
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 128, 0);

// kBeginOnly calls BeginPaint and draws nothing, so what shows is the erased background or the
// earlier picture. kIgnore returns without BeginPaint. kInvalidateWhilePainting marks a second
// area during the first paint.
enum class PaintMode { kFillBlue, kBeginOnly, kIgnore, kInvalidateWhilePainting };

PaintMode paintMode = PaintMode::kFillBlue;
// One entry for each paint message; under kIgnore it is an empty Rect, as no area was asked for.
std::vector<Rect> paints;
// Raw lParam of every size message, from any window of these classes. SetUp does not empty it, so
// a test that counts entries must do so itself.
std::vector<LParam> sizes;
// Raised by a test around UpdateWindow, so that a paint delivered during that call can be told
// from one that the loop delivers later.
bool insideUpdate = false;
int paintsInsideUpdate = 0;

Result PaintingProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  // Only noted here; the message still goes to DefaultHandler through the next line.
  if (message == kMsgSize) sizes.push_back(lParam);
  if (message != kMsgPaint) return DefaultHandler(window, message, wParam, lParam);
  if (insideUpdate) ++paintsInsideUpdate;
  if (paintMode == PaintMode::kIgnore) {
    paints.push_back(Rect{});
    return 0;
  }
  Rect area;
  auto context = BeginPaint(window, &area);
  paints.push_back(area);
  // The size check limits this to the first paint. Without it each paint would ask for another,
  // and the loop would never run out of work. It relies on paints being empty when the test
  // starts.
  if (paintMode == PaintMode::kInvalidateWhilePainting && paints.size() == 1) {
    const Rect again{40, 40, 50, 50};
    InvalidateRect(window, &again, false);
  }
  // Fill far more than the invalid part: the clip must hold the drawing to it.
  if (paintMode == PaintMode::kFillBlue) context->FillRect(GetClientRect(window), Brush{kBlue});
  return 0;
}

class WindowPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatformForTests();
    // The registration outlives a test, so only the first one to run registers the class.
    if (!IsClassRegistered("PaintingWin")) {
      WindowClass windowClass;
      windowClass.name = "PaintingWin";
      windowClass.proc = PaintingProc;
      windowClass.background = kGreen;
      windowClass.style = kClassHRedraw | kClassVRedraw;
      ASSERT_NE(RegisterWindowClass(windowClass), 0);
    }
    // The first paint must leave the window green, since the tests take the background as their
    // starting point; kFillBlue is set only after it is done.
    paintMode = PaintMode::kBeginOnly;
    window_ = CreateWindow(0, "PaintingWin", "Paint", kStyleOverlappedWindow | kStyleVisible, 0, 0, 200, 150,
                           kNoWindow, 0, nullptr);
    ASSERT_NE(window_, kNoWindow);
    ProcessPendingMessages();
    paints.clear();
    paintMode = PaintMode::kFillBlue;
  }
  void TearDown() override {
    DestroyWindow(window_);
    ProcessPendingMessages();
  }
  WindowId window_ = kNoWindow;
};

TEST_F(WindowPaintTest, FirstPaintErasesTheWholeClientAreaToTheClassBackground) {
  const Rect client = GetClientRect(window_);
  EXPECT_EQ(test::SurfacePixel(window_, 0, 0), kGreen);
  // right and bottom lie just outside the area, so the last pixel is one less in each direction.
  EXPECT_EQ(test::SurfacePixel(window_, client.right - 1, client.bottom - 1), kGreen);
}

// A window that has only been erased keeps no picture of its own until something draws: what it shows,
// and what a first drawing leaves around itself, must still be the background.
TEST_F(WindowPaintTest, AnErasedWindowShowsItsBackgroundAndAFirstDrawingKeepsIt) {
  EXPECT_EQ(test::ShownPixel(window_, 60, 40), kGreen);
  {
    auto context = GetDC(window_);
    ASSERT_NE(context, nullptr);
    // Reading through the context must already give the background, although nothing has been
    // drawn yet.
    EXPECT_EQ(context->GetPixel(60, 40), kGreen);
    context->FillRect(Rect{0, 0, 20, 20}, Brush{kRed});
  }
  EXPECT_EQ(test::ShownPixel(window_, 5, 5), kRed);
  EXPECT_EQ(test::ShownPixel(window_, 60, 40), kGreen);
  EXPECT_EQ(test::SurfacePixel(window_, 60, 40), kGreen);

  // Erased whole while a context stays open: what the context draws next still shows, on the background.
  paintMode = PaintMode::kBeginOnly;
  // This context stays open across the erase below, and is used once before it, so the drawings
  // that follow go through a context older than the erased picture.
  auto context = GetDC(window_);
  context->SetPixel(70, 70, kBlue);
  InvalidateRect(window_, nullptr, true);
  ProcessPendingMessages();
  // This pixel was red from the first drawing, so green proves that the whole area was erased, not
  // just the part last drawn on.
  EXPECT_EQ(test::ShownPixel(window_, 5, 5), kGreen);
  context->FillRect(Rect{30, 30, 40, 40}, Brush{kBlue});
  context->SetPixel(50, 50, kRed);
  context.reset();
  EXPECT_EQ(test::ShownPixel(window_, 35, 35), kBlue);
  EXPECT_EQ(test::ShownPixel(window_, 50, 50), kRed);
  EXPECT_EQ(test::ShownPixel(window_, 5, 5), kGreen);
  EXPECT_EQ(test::SurfacePixel(window_, 60, 40), kGreen);
}

// Only the rows that something drew on get pixels of their own: drawings in rows apart keep each other,
// and every pixel around and between them, shown or read, is the background.
TEST_F(WindowPaintTest, DrawingsInRowsApartKeepEachOtherAndTheBackgroundAroundThem) {
  paintMode = PaintMode::kBeginOnly;
  // Erased whole after a drawing all over: what it drew must not come back anywhere.
  GetDC(window_)->FillRect(GetClientRect(window_), Brush{kRed});
  InvalidateRect(window_, nullptr, true);
  ProcessPendingMessages();
  EXPECT_EQ(test::ShownPixel(window_, 20, 65), kGreen);
  // Covers columns 10 to 29 and rows 60 to 69. The checks below look inside it, beside it in the
  // same rows, and in rows above and below it.
  GetDC(window_)->FillRect(Rect{10, 60, 30, 70}, Brush{kRed});
  EXPECT_EQ(test::ShownPixel(window_, 20, 65), kRed);
  EXPECT_EQ(test::ShownPixel(window_, 100, 65), kGreen);
  for (int y : {30, 100}) {
    EXPECT_EQ(test::ShownPixel(window_, 20, y), kGreen) << y;
    EXPECT_EQ(test::SurfacePixel(window_, 20, y), kGreen) << y;
  }
  {
    auto context = GetDC(window_);
    EXPECT_EQ(context->GetPixel(20, 100), kGreen);
    context->FillRect(Rect{10, 10, 30, 20}, Brush{kBlue});
    context->SetPixel(50, 120, kBlue);
  }
  EXPECT_EQ(test::ShownPixel(window_, 20, 15), kBlue);
  EXPECT_EQ(test::ShownPixel(window_, 50, 120), kBlue);
  EXPECT_EQ(test::ShownPixel(window_, 20, 65), kRed);
  // Rows above, between and below the three drawings, which take rows 10 to 19, 60 to 69 and 120.
  for (int y : {5, 40, 100, 125}) {
    EXPECT_EQ(test::ShownPixel(window_, 20, y), kGreen) << y;
    EXPECT_EQ(test::SurfacePixel(window_, 20, y), kGreen) << y;
  }

  // Erasing the upper part leaves the lower drawing alone.
  const Rect upper{0, 0, 200, 64};
  // The area ends before row 64, so it cuts through the red square: rows 60 to 63 are erased,
  // while row 65, checked below, must stay red.
  InvalidateRect(window_, &upper, true);
  ProcessPendingMessages();
  EXPECT_EQ(test::ShownPixel(window_, 20, 15), kGreen);
  EXPECT_EQ(test::ShownPixel(window_, 20, 65), kRed);
  EXPECT_EQ(test::ShownPixel(window_, 50, 120), kBlue);
}

TEST_F(WindowPaintTest, UpdateWindowPaintsOnlyTheInvalidRectBeforeReturning) {
  const Rect invalid{10, 20, 30, 25};
  InvalidateRect(window_, &invalid, false);
  EXPECT_TRUE(paints.empty()) << "invalidating alone paints nothing until the loop is idle";
  insideUpdate = true;
  UpdateWindow(window_);
  insideUpdate = false;
  EXPECT_EQ(paintsInsideUpdate, 1);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0], invalid);
  // The area holds columns 10 to 29 and rows 20 to 24. (10, 20) and (29, 24) are its opposite
  // corners; (30, 24) and (10, 25) lie one pixel outside and stay green although the procedure
  // fills the whole client area.
  EXPECT_EQ(test::SurfacePixel(window_, 10, 20), kBlue);
  EXPECT_EQ(test::SurfacePixel(window_, 29, 24), kBlue);
  EXPECT_EQ(test::SurfacePixel(window_, 30, 24), kGreen);
  EXPECT_EQ(test::SurfacePixel(window_, 10, 25), kGreen);
  // Nothing is left to paint: neither a second update nor the loop paints again.
  UpdateWindow(window_);
  ProcessPendingMessages();
  EXPECT_EQ(paints.size(), 1u);
  // SetUp does not reset this counter, so it is put back here.
  paintsInsideUpdate = 0;
}

TEST_F(WindowPaintTest, APartInvalidatedWhilePaintingGetsAPaintOfItsOwn) {
  paintMode = PaintMode::kInvalidateWhilePainting;
  const Rect first{0, 0, 10, 10};
  InvalidateRect(window_, &first, false);
  ProcessPendingMessages();
  // The second area is neither merged into the running paint nor lost when that paint ends.
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0], first);
  EXPECT_EQ(paints[1], (Rect{40, 40, 50, 50}));
}

TEST_F(WindowPaintTest, InvalidRectsAccumulateAndEraseOnlyWhenAsked) {
  paintMode = PaintMode::kBeginOnly;
  auto context = GetDC(window_);
  ASSERT_NE(context, nullptr);
  context->FillRect(GetClientRect(window_), Brush{kRed});
  context.reset();
  EXPECT_EQ(test::SurfacePixel(window_, 50, 50), kRed) << "a window context draws at once";

  const Rect keep{0, 0, 10, 10};
  InvalidateRect(window_, &keep, false);
  ProcessPendingMessages();
  // Invalidated without erasing and with nothing drawn by the procedure, the old red stays.
  EXPECT_EQ(test::SurfacePixel(window_, 5, 5), kRed);

  const Rect a{0, 0, 10, 10}, b{100, 100, 110, 110};
  InvalidateRect(window_, &a, false);
  InvalidateRect(window_, &b, true);
  // Drops the paint caused by keep, so that only the one for a and b is counted.
  paints.clear();
  ProcessPendingMessages();
  ASSERT_EQ(paints.size(), 1u) << "two invalidations give one paint";
  // The reported area is the box around both squares, yet the region itself is still two squares:
  // (50, 50) lies in the box and is not erased.
  EXPECT_EQ(paints[0], (Rect{0, 0, 110, 110}));
  // a was invalidated without erasing, but the request made with b holds for the whole pending
  // region, so a is erased too.
  EXPECT_EQ(test::SurfacePixel(window_, 5, 5), kGreen);
  EXPECT_EQ(test::SurfacePixel(window_, 105, 105), kGreen);
  EXPECT_EQ(test::SurfacePixel(window_, 50, 50), kRed) << "only the invalid region is erased";
}

TEST_F(WindowPaintTest, PaintHandledWithoutBeginPaintIsNotRepeatedForever) {
  paintMode = PaintMode::kIgnore;
  InvalidateRect(window_, nullptr, true);
  ProcessPendingMessages();
  // A second run would show a paint that was queued again because BeginPaint was never called.
  ProcessPendingMessages();
  EXPECT_EQ(paints.size(), 1u);
  EXPECT_EQ(test::SurfacePixel(window_, 3, 3), kGreen);
}

TEST_F(WindowPaintTest, ResizingARedrawClassRepaintsEverythingAndReportsTheClientSize) {
  Rect outer;
  ASSERT_TRUE(GetWindowRect(window_, &outer));
  EXPECT_EQ(outer.Width(), 200);
  EXPECT_EQ(outer.Height(), 150);
  const Rect before = GetClientRect(window_);
  ASSERT_TRUE(MoveWindow(window_, 5, 5, 260, 180, true));
  ProcessPendingMessages();
  ASSERT_TRUE(GetWindowRect(window_, &outer));
  // Left and top plus the new size: 5 + 260 = 265 and 5 + 180 = 185.
  EXPECT_EQ(outer, (Rect{5, 5, 265, 185}));
  const Rect client = GetClientRect(window_);
  // The frame keeps its thickness, so the client area grows by as much as the window: 260 - 200 =
  // 60, and 180 - 150 = 30 below.
  EXPECT_EQ(client.Width(), before.Width() + 60);
  EXPECT_EQ(client.Height(), before.Height() + 30);
  ASSERT_FALSE(paints.empty());
  // The last paint must cover the whole new client area, not only the strips that were added.
  EXPECT_EQ(paints.back(), client);
  EXPECT_EQ(test::SurfacePixel(window_, client.right - 1, client.bottom - 1), kBlue);
}

// Without the redraw styles a grown window keeps its picture, and only the new part is erased; a window
// that has drawn nothing yet shows its background all over after growing.
TEST_F(WindowPaintTest, GrowingAWindowWithoutRedrawStylesKeepsWhatItDrew) {
  if (!IsClassRegistered("KeepingWin")) {
    WindowClass windowClass;
    windowClass.name = "KeepingWin";
    windowClass.proc = PaintingProc;
    // Same procedure and background as PaintingWin, but no redraw style is set; that is the
    // difference under test.
    windowClass.background = kGreen;
    ASSERT_NE(RegisterWindowClass(windowClass), 0);
  }
  paintMode = PaintMode::kBeginOnly;
  const WindowId drawn = CreateWindow(0, "KeepingWin", "Keep", kStyleOverlappedWindow | kStyleVisible, 0, 0,
                                      200, 150, kNoWindow, 0, nullptr);
  const WindowId untouched = CreateWindow(0, "KeepingWin", "Blank", kStyleOverlappedWindow | kStyleVisible, 0,
                                          0, 200, 150, kNoWindow, 0, nullptr);
  ASSERT_NE(drawn, kNoWindow);
  ASSERT_NE(untouched, kNoWindow);
  ProcessPendingMessages();
  {
    auto context = GetDC(drawn);
    context->FillRect(Rect{0, 0, 20, 20}, Brush{kRed});
  }
  const Rect before = GetClientRect(drawn);
  for (WindowId window : {drawn, untouched}) ASSERT_TRUE(MoveWindow(window, 0, 0, 300, 220, false));
  ProcessPendingMessages();
  const Rect after = GetClientRect(drawn);
  // The corner samples below prove something only if the window really grew both ways.
  ASSERT_GT(after.right, before.right);
  ASSERT_GT(after.bottom, before.bottom);
  EXPECT_EQ(test::ShownPixel(drawn, 5, 5), kRed);
  EXPECT_EQ(test::SurfacePixel(drawn, 5, 5), kRed);
  for (WindowId window : {drawn, untouched}) {
    EXPECT_EQ(test::ShownPixel(window, 60, 40), kGreen);
    // Close to the new far corner, in the part that the growth added, whereas (60, 40) was there
    // before.
    EXPECT_EQ(test::ShownPixel(window, after.right - 2, after.bottom - 2), kGreen);
    EXPECT_EQ(test::SurfacePixel(window, after.right - 2, after.bottom - 2), kGreen);
  }
  EXPECT_EQ(test::ShownPixel(untouched, 5, 5), kGreen);
  // The fixture destroys only window_, so these two have to go here.
  DestroyWindow(drawn);
  DestroyWindow(untouched);
}

TEST_F(WindowPaintTest, MinimisingEmptiesTheClientAreaAndRestoringBringsItBack) {
  const Rect before = GetClientRect(window_);
  // Sizes noted while the window was created must not be counted.
  sizes.clear();
  test::SetMinimized(window_, true);
  EXPECT_TRUE(GetClientRect(window_).IsEmpty());
  // No loop has run since, so the size message was delivered inside SetMinimized.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], 0);
  test::SetMinimized(window_, false);
  EXPECT_EQ(GetClientRect(window_), before);
  ASSERT_EQ(sizes.size(), 2u);
  // Width in the low 16 bits, height above it: a client area of 200 by 120 would give 200 + 120 *
  // 65536 = 7864520.
  EXPECT_EQ(sizes[1], static_cast<LParam>(before.right | (before.bottom << 16)));
}

}  // namespace
