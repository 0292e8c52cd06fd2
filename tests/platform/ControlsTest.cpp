// Child controls in a window of our own: buttons, edit colours, the format rectangle, the caret,
// boxes without horizontal scrolling, icons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"

namespace {

using namespace plat;

constexpr Color kGreenText = Rgb(0, 255, 0);
constexpr Color kBlack = Rgb(0, 0, 0);

// Holds the whole wParam of a command: the control's id in the low 16 bits, the notification code
// in the high 16.
std::vector<WParam> commands;
bool destroyOnClick = false;
bool restoreOnUpdate = false;
const char* const kScoresText = "Best Scores\nline two\n";

// Serves as the parent side of the tests below; what it does beyond recording is switched by the
// two flags above.
Result ControlHostProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgCtlColorEdit) {
    auto* colors = reinterpret_cast<ControlColors*>(wParam);
    colors->text = kGreenText;
    colors->background = kBlack;
    return 1;
  }
  if (message == kMsgCommand) {
    commands.push_back(wParam);
    // As the scores window does: the user may not change the box, so each of their edits is undone.
    if (restoreOnUpdate && ((wParam >> 16) & 0xFFFF) == kEditUpdate) {
      // This write runs inside the box's own notification, so it must not raise kEditUpdate again,
      // or the handler would re-enter itself without end.
      SetWindowText(static_cast<WindowId>(lParam), kScoresText);
    }
    // As the start button does: the click's handler destroys the button that was clicked.
    if (destroyOnClick) DestroyWindow(static_cast<WindowId>(lParam));
    return 0;
  }
  return DefaultHandler(window, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatformForTests();
    // The class outlives a single test, so only the first SetUp in the process registers it.
    if (!IsClassRegistered("ControlHostWin")) {
      WindowClass windowClass;
      windowClass.name = "ControlHostWin";
      windowClass.proc = ControlHostProc;
      ASSERT_NE(RegisterWindowClass(windowClass), 0);
    }
    host_ = CreateWindow(0, "ControlHostWin", "Host", kStyleOverlappedWindow | kStyleVisible, 0, 0, 400, 300,
                         kNoWindow, 0, nullptr);
    ASSERT_NE(host_, kNoWindow);
    // Cleared after the host is created, so commands sent during creation don't count. The flags
    // are reset here because a test may end with one still set, as the button test does.
    commands.clear();
    destroyOnClick = false;
    restoreOnUpdate = false;
  }
  void TearDown() override {
    // Pumping after the destroy keeps messages left in the queue from reaching the next test.
    DestroyWindow(host_);
    ProcessPendingMessages();
  }
  WindowId Child(const char* className, const std::string& text, uint32_t style, int x, int y, int w, int h,
                 int id) {
    return CreateWindow(0, className, text, kStyleChild | kStyleVisible | style, x, y, w, h, host_, id,
                        nullptr);
  }
  // Whether any pixel of the area shows the colour.
  bool Shows(WindowId control, const Rect& area, Color color) {
    // The right and bottom edges are left out. Searching an area spares the tests from knowing
    // where a glyph's strokes fall in the current font.
    for (int y = area.top; y < area.bottom; y += 1) {
      for (int x = area.left; x < area.right; x += 1) {
        if (test::ShownPixel(control, x, y) == color) return true;
      }
    }
    return false;
  }
  WindowId host_ = kNoWindow;
};

TEST_F(ControlsTest, ButtonClickReachesTheParentEvenWhenTheHandlerDestroysTheButton) {
  const WindowId button =
      Child(kButtonClass, "To start a new game click here", kButtonPush, 65, 135, 270, 30, 1206);
  ASSERT_NE(button, kNoWindow);
  EXPECT_EQ(GetControl(host_, 1206), button);
  EXPECT_EQ(GetControlId(button), 1206);
  destroyOnClick = true;
  test::PressButton(button);
  ProcessPendingMessages();
  // The bare id means that the code in the high half is 0, and the single entry that the click was
  // reported once.
  EXPECT_EQ(commands, std::vector<WParam>{1206});
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(GetControl(host_, 1206), kNoWindow);
}

TEST_F(ControlsTest, EditShowsTheColoursItsParentAnswers) {
  const WindowId edit = Child(kEditClass, "", kEditMultiLine | kEditAutoVScroll, 10, 10, 200, 100, 140);
  ProcessPendingMessages();
  // The box has no text yet, so this pixel can only be background.
  EXPECT_EQ(test::ShownPixel(edit, 100, 50), kBlack);
  SetWindowText(edit, "MMMM\r\nMMMM");
  EXPECT_TRUE(Shows(edit, Rect{0, 0, 60, 30}, kGreenText));
}

TEST_F(ControlsTest, FormatRectMovesAndSqueezesTheText) {
  const WindowId edit =
      Child(kEditClass, "MMMMMMMM\nMMMMMMMM", kEditMultiLine | kEditAutoVScroll, 10, 10, 200, 100, 140);
  ProcessPendingMessages();
  const Rect home = EditGetFormatRect(edit);
  ASSERT_FALSE(home.IsEmpty());
  const Rect top{0, 0, 80, 30};
  // Without this check the later "not shown" expectations would also pass for a box that never
  // drew its text.
  ASSERT_TRUE(Shows(edit, top, kGreenText));

  Rect moved = home;
  moved.Offset(0, -60);
  EditSetFormatRect(edit, moved, true);
  EXPECT_EQ(EditGetFormatRect(edit), moved);
  EXPECT_FALSE(Shows(edit, top, kGreenText)) << "text moved up out of the box";
  // This point lies 55 pixels below the bottom of the moved rectangle, yet still inside the box.
  EXPECT_EQ(test::ShownPixel(edit, 100, home.bottom - 5), kBlack) << "the box keeps its background below";

  Rect narrow = home;
  // Takes 60 pixels off both the left and the right side; the height stays.
  narrow.Inflate(-60, 0);
  EditSetFormatRect(edit, narrow, true);
  EXPECT_FALSE(Shows(edit, Rect{0, 0, narrow.left, 30}, kGreenText))
      << "text starts at the squeezed left edge";

  // Going back to the first rectangle shows that the moves changed only the layout and lost no
  // text.
  EditSetFormatRect(edit, home, true);
  EXPECT_TRUE(Shows(edit, top, kGreenText));
}

TEST_F(ControlsTest, CaretPositionIsInTheBoxCoordinates) {
  const WindowId edit = Child(kEditClass, "first\nsecond\nthird", kEditMultiLine, 10, 10, 200, 100, 140);
  Point start, second;
  // An empty selection places the caret without marking text.
  EditSetSelection(edit, 0, 0);
  ASSERT_TRUE(EditGetCaretPos(edit, &start));
  // "first" takes offsets 0 to 4 and the line break offset 5, so 6 is the start of "second".
  EditSetSelection(edit, 6, 6);
  ASSERT_TRUE(EditGetCaretPos(edit, &second));
  EXPECT_LE(start.x, 10);
  EXPECT_LE(second.x, 10);
  EXPECT_GT(second.y, start.y);
  // The host is no edit control, so the call has to report failure.
  EXPECT_FALSE(EditGetCaretPos(host_, &start));
}

TEST_F(ControlsTest, ABoxWithoutHorizontalScrollingTakesOnlyWhatFits) {
  const WindowId fixed = Child(kEditClass, "", kStyleBorder, 10, 10, 60, 24, 1004);
  const WindowId scrolling = Child(kEditClass, "", kStyleBorder | kEditAutoHScroll, 10, 40, 60, 24, 1010);
  const std::string longName = "Bartholomew Montgomery";
  test::TypeText(fixed, longName);
  test::TypeText(scrolling, longName);
  const std::string kept = GetWindowText(fixed);
  EXPECT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), longName.size());
  // What was kept must be a prefix: once a letter is refused, a narrower one typed later may not
  // slip in behind it.
  EXPECT_EQ(longName.compare(0, kept.size(), kept), 0) << kept;
  EXPECT_EQ(GetWindowText(scrolling), longName);
  // A program write is not limited.
  SetWindowText(fixed, longName);
  EXPECT_EQ(GetWindowText(fixed), longName);
}

TEST_F(ControlsTest, ABoxWhoseParentUndoesEveryUserEditStaysUnchanged) {
  const WindowId box = Child(kEditClass, kScoresText, kEditMultiLine | kEditAutoVScroll | kEditWantReturn, 10,
                             10, 200, 100, 140);
  restoreOnUpdate = true;
  test::TypeText(box, "typed over");
  // Enter and then Backspace, which change the text by other routes than typed letters.
  test::PressKey(box, 0x0D);
  test::PressKey(box, 0x08);
  EXPECT_EQ(GetWindowText(box), kScoresText);
  restoreOnUpdate = false;
  SetWindowText(box, "changed\r\nby the program");
  EXPECT_EQ(GetWindowText(box), "changed\nby the program") << "a CR LF is one line break";
}

TEST_F(ControlsTest, StaticIconShowsTheRegisteredPicture) {
  // Icon pixels are written as alpha, red, green, blue from the top byte down, so these four are
  // opaque red.
  const uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
  ASSERT_NE(RegisterIcon("ControlsTestIcon", 2, 2, red), 0u);
  // For an icon control the text is the name of the registered picture, not a caption.
  const WindowId icon = Child(kStaticClass, "ControlsTestIcon", kStaticIcon, 10, 10, 32, 32, 1);
  ProcessPendingMessages();
  // The middle of the 32 by 32 control: a 2 by 2 picture left unscaled in the top left corner
  // would miss it.
  EXPECT_EQ(test::ShownPixel(icon, 16, 16), Rgb(255, 0, 0));
}

}  // namespace
