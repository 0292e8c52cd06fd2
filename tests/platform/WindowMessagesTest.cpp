// Message routing: create and destroy, posting and sending, nested loops, mouse messages, timers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/QtWidgetRecord.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"

namespace {

using namespace plat;

// One delivered message with its values as the procedure got them. For kMsgCreate, lParam is a
// CreateInfo pointer kept as a bare number; RecordingProc reads what it needs from it while
// handling the message.
struct Seen {
  WindowId window;
  uint32_t message;
  WParam wParam;
  LParam lParam;
};

// One log for all windows of these tests, in order of delivery, so it also shows the order between
// windows. SetUp empties it, and tests empty it again once their windows exist, to drop the create
// messages.
std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// Messages worth recording in these tests (paint, size and activation come and go with Qt).
bool Recorded(uint32_t message) {
  return message == kMsgCreate || message == kMsgDestroy || message == kMsgClose || message == kMsgCommand ||
         message == kMsgTimer || message == kMsgLButtonDown || message == kMsgLButtonUp ||
         message == kMsgLButtonDblClk || message == kMsgRButtonDown || message >= kMsgUser;
}

// Whether RecordingProc lets kMsgClose through to DefaultHandler. SetUp puts it back to true, so a
// test that stops halfway cannot change the next one.
bool closeDestroys = true;
// The code RecordingProc hands to PostQuit. It is read when kMsgUser + 9 arrives, not when it is
// posted, so set it before the queue runs.
int quitCodeOnUser = -1;
// Overwritten by every window made with RecordingProc, children included, so check it before
// creating another.
void* lastCreateParam = nullptr;

// Records first and acts afterwards, so a close that destroys the window is logged ahead of the
// kMsgDestroy it causes.
Result RecordingProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (Recorded(message)) Log().push_back({window, message, wParam, lParam});
  if (message == kMsgCreate) lastCreateParam = reinterpret_cast<const CreateInfo*>(lParam)->createParam;
  if (message == kMsgClose && !closeDestroys) return 0;
  if (message == kMsgUser + 9) PostQuit(quitCodeOnUser);
  return DefaultHandler(window, message, wParam, lParam);
}

// Registers the class on first use only: a later call with another style leaves the class as it
// was. The returned reference holds until the next call, whose push_back may move the strings.
const std::string& ClassNamed(const std::string& name, uint32_t style) {
  static std::vector<std::string> made;
  if (!IsClassRegistered(name)) {
    WindowClass windowClass;
    windowClass.name = name;
    windowClass.style = style;
    windowClass.proc = RecordingProc;
    EXPECT_NE(RegisterWindowClass(windowClass), 0);
  }
  made.push_back(name);
  return made.back();
}

// Keeps the order of delivery but loses what came between from other windows. It also works for a
// destroyed window, because it only compares ids.
std::vector<uint32_t> MessagesOf(WindowId window) {
  std::vector<uint32_t> out;
  for (const Seen& seen : Log()) {
    if (seen.window == window) out.push_back(seen.message);
  }
  return out;
}

// Windows made through TopLevel, or added to windows_ by hand, are destroyed after the test.
// Children need no entry, as they go with their parent.
class WindowMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatformForTests();
    Log().clear();
    closeDestroys = true;
  }
  void TearDown() override {
    for (WindowId window : windows_) {
      // Many tests destroy their windows themselves, and those ids stay in the list.
      if (IsWindow(window)) DestroyWindow(window);
    }
    // Runs what is still queued now, so that it cannot turn up in the log of a later test.
    ProcessPendingMessages();
  }
  WindowId TopLevel(const std::string& className = "RecordingWin", int width = 300, int height = 200) {
    const WindowId window =
        CreateWindow(0, ClassNamed(className, kClassDoubleClicks), "Test",
                     kStyleOverlappedWindow | kStyleVisible, 10, 10, width, height, kNoWindow, 0, nullptr);
    windows_.push_back(window);
    return window;
  }
  std::vector<WindowId> windows_;
};

TEST_F(WindowMessagesTest, CreateMessageCarriesTheParameterBeforeCreateWindowReturns) {
  int marker = 0;
  const WindowId window = CreateWindow(0, ClassNamed("RecordingWin", kClassDoubleClicks), "Test",
                                       kStyleOverlappedWindow, 10, 10, 300, 200, kNoWindow, 0, &marker);
  windows_.push_back(window);
  ASSERT_NE(window, kNoWindow);
  // No loop has run yet, so an entry here means the create message was delivered from within
  // CreateWindow.
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front().window, window);
  EXPECT_EQ(Log().front().message, kMsgCreate);
  EXPECT_EQ(lastCreateParam, &marker);
  EXPECT_EQ(CreateWindow(0, "NoSuchClass", "", 0, 0, 0, 10, 10, kNoWindow, 0, nullptr), kNoWindow);
}

// A long session makes and destroys thousands of windows (dialogs, their controls, hints): a destroyed
// window's record must go once the loop has control again, or every Game leaves some memory behind.
TEST_F(WindowMessagesTest, DestroyedWindowsLeaveNoRecordOnceTheLoopRuns) {
  // Clears away what earlier tests left, which would otherwise raise the starting count and hide a
  // leak.
  ProcessPendingMessages();
  const size_t before = detail::AllRecords().size();
  for (int i = 0; i < 20; ++i) {
    const WindowId parent = TopLevel();
    CreateWindow(0, "RecordingWin", "", kStyleChild | kStyleVisible, 0, 0, 50, 50, parent, 7, nullptr);
    DestroyWindow(parent);
  }
  ProcessPendingMessages();
  test::RunLoopFor(10);
  EXPECT_EQ(detail::AllRecords().size(), before);
}

TEST_F(WindowMessagesTest, DestroyReachesChildrenFirstOnceAndIdsAreNotReused) {
  const WindowId parent = TopLevel();
  const WindowId child =
      CreateWindow(0, "RecordingWin", "", kStyleChild | kStyleVisible, 0, 0, 50, 50, parent, 7, nullptr);
  ASSERT_NE(child, kNoWindow);
  Log().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(DestroyWindow(parent));
  // Two entries for two windows: each got its message once, and the refused second call added
  // none.
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].window, child);
  EXPECT_EQ(Log()[1].window, parent);
  EXPECT_EQ(Log()[1].message, kMsgDestroy);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(PostMessage(parent, kMsgUser, 0, 0));
  const WindowId next = TopLevel();
  // The child was made after the parent and has the higher id, so exceeding it rules out reuse of
  // either.
  EXPECT_GT(next, child);
}

TEST_F(WindowMessagesTest, PostedMessagesArriveInOrderAfterTheCurrentHandler) {
  const WindowId window = TopLevel();
  Log().clear();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PostMessage(window, kMsgUser + 1, i, 0));
  EXPECT_TRUE(Log().empty()) << "posting must not deliver at once";
  // A sent message overtakes the five waiting ones. It takes Log()[0], and the posted ones with
  // wParam 0 to 4 follow at 1 to 5.
  EXPECT_EQ(SendMessage(window, kMsgUser + 2, 0, 0), 0);
  ASSERT_EQ(Log().size(), 1u);
  ProcessPendingMessages();
  ASSERT_EQ(Log().size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Log()[i + 1].wParam, static_cast<WParam>(i));
}

// A posted closure runs in its turn among posted messages, later, and never after its window went.
TEST_F(WindowMessagesTest, PostedClosuresRunInTurnAndNotAfterTheirWindow) {
  const WindowId window = TopLevel();
  Log().clear();
  std::vector<std::string> ran;
  ASSERT_TRUE(PostMessage(window, kMsgUser + 1, 0, 0));
  // The closure notes the log's length at its turn: 0 would mean it ran before the first message,
  // 2 that it ran after both.
  ASSERT_TRUE(PostClosure(window, [&ran] { ran.push_back("closure " + std::to_string(Log().size())); }));
  ASSERT_TRUE(PostMessage(window, kMsgUser + 1, 1, 0));
  EXPECT_TRUE(ran.empty()) << "posting must not run at once";
  ProcessPendingMessages();
  EXPECT_EQ(ran, std::vector<std::string>{"closure 1"}) << "after the message posted before it only";
  EXPECT_EQ(Log().size(), 2u);

  const WindowId going = TopLevel();
  bool late = false;
  ASSERT_TRUE(PostClosure(going, [&late] { late = true; }));
  DestroyWindow(going);
  ProcessPendingMessages();
  EXPECT_FALSE(late) << "the window went before the closure's turn";
  EXPECT_FALSE(PostClosure(going, [] {}));
}

TEST_F(WindowMessagesTest, PostedMessagesAndTimersRunInsideAMessageBoxLoop) {
  const WindowId window = TopLevel();
  // With a responder set, the box would be answered by it; this test needs the box to stay open
  // and run its own loop.
  SetMessageBoxResponder(nullptr);
  Log().clear();
  PostMessage(window, kMsgUser + 3, 1, 0);
  ASSERT_TRUE(SetWindowTimer(window, 9, 10));
  // The box is answered from inside its own loop, once the posted message and a timer tick arrived.
  const uint32_t thread = SetThreadTimer(20, [](uint32_t, uint32_t) {
    bool posted = false, ticked = false;
    for (const Seen& seen : Log()) {
      posted |= seen.message == kMsgUser + 3;
      ticked |= seen.message == kMsgTimer && seen.wParam == 9;
    }
    if (posted && ticked) test::AnswerOpenMessageBox(kIdCancel);
  });
  const int answer = ShowMessageBox(kNoWindow, "Question?", "Caption", kBoxOkCancel);
  KillThreadTimer(thread);
  EXPECT_EQ(answer, kIdCancel);
  EXPECT_TRUE(KillWindowTimer(window, 9));
  EXPECT_FALSE(KillWindowTimer(window, 9));
}

TEST_F(WindowMessagesTest, TheLoopRunsUntilQuitAndReturnsItsCode) {
  const WindowId window = TopLevel();
  struct Case {
    bool beforeTheLoop;
    int code;
  };
  for (const Case& c : {Case{false, 5}, Case{true, 3}}) {
    quitCodeOnUser = c.code;
    PostMessage(window, kMsgUser + 9, 0, 0);
    if (c.beforeTheLoop) ProcessPendingMessages();
    // In the second case the quit request is already handled and logged here, so only what the
    // next loop delivers is counted.
    Log().clear();
    PostMessage(window, kMsgUser + 1, 0, 0);
    EXPECT_EQ(RunMessageLoop(), c.code);
    // A quit that came while no loop ran ends the next loop at once; otherwise the messages queued
    // before the quit (the one that asked for it, and the next) are handled first.
    EXPECT_EQ(Log().size(), c.beforeTheLoop ? 0u : 2u);
    // In the second case the loop ended without touching kMsgUser + 1, which is delivered here.
    ProcessPendingMessages();
  }
}

TEST_F(WindowMessagesTest, ResponderAnswersBoxesWithTheDefaultCaption) {
  MessageBoxInfo seen;
  SetMessageBoxResponder([&seen](const MessageBoxInfo& info) {
    seen = info;
    return kIdYes;
  });
  EXPECT_EQ(ShowMessageBox(kNoWindow, "Sure?", nullptr, kBoxYesNo | kBoxTaskModal), kIdYes);
  SetMessageBoxResponder(nullptr);
  EXPECT_EQ(seen.text, "Sure?");
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_TRUE(seen.defaultCaption);
  EXPECT_EQ(seen.flags, kBoxYesNo | kBoxTaskModal);
}

TEST_F(WindowMessagesTest, CloseGoesToTheProcedureWhichDecides) {
  const WindowId window = TopLevel();
  closeDestroys = false;
  ASSERT_TRUE(PostMessage(window, kMsgClose, 0, 0));
  ProcessPendingMessages();
  EXPECT_TRUE(IsWindow(window));
  closeDestroys = true;
  PostMessage(window, kMsgClose, 0, 0);
  ProcessPendingMessages();
  EXPECT_FALSE(IsWindow(window));
  // The log was not cleared after creation, so kMsgCreate leads. The first close leaves only its
  // own entry; the second is followed by kMsgDestroy.
  EXPECT_EQ(MessagesOf(window), (std::vector<uint32_t>{kMsgCreate, kMsgClose, kMsgClose, kMsgDestroy}));
}

TEST_F(WindowMessagesTest, DoubleClickGivesDownThenDoubleClickOnlyForClassesThatAskForIt) {
  struct Case {
    const char* className;
    uint32_t classStyle;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"DoubleClickWin",
       kClassDoubleClicks,
       {kMsgLButtonDown, kMsgLButtonUp, kMsgLButtonDblClk, kMsgLButtonUp}},
      {"SingleClickWin", 0, {kMsgLButtonDown, kMsgLButtonUp, kMsgLButtonDown, kMsgLButtonUp}},
  };
  for (const Case& c : cases) {
    // Must come before TopLevel, which asks for kClassDoubleClicks whatever the name. As the first
    // registration wins, SingleClickWin keeps style 0.
    ClassNamed(c.className, c.classStyle);
    const WindowId window = TopLevel(c.className);
    ProcessPendingMessages();
    Log().clear();
    test::DoubleClick(window, 20, 30);
    EXPECT_EQ(MessagesOf(window), c.expected) << c.className;
    ASSERT_FALSE(Log().empty());
    // The x is in the low 16 bits and the y above it: 20 + 30 * 65536 = 1966100.
    EXPECT_EQ(Log().front().lParam, static_cast<LParam>(20 | (30 << 16)));
  }
}

TEST_F(WindowMessagesTest, MousePositionsBeyond32767ArriveAsUnsigned16BitHalves) {
  const WindowId parent = TopLevel();
  const WindowId wide =
      CreateWindow(0, "RecordingWin", "", kStyleChild | kStyleVisible, 0, 0, 40010, 20, parent, 1, nullptr);
  ASSERT_NE(wide, kNoWindow);
  Log().clear();
  test::RightClick(wide, 40000, 5);
  // Recorded lists no right-button release, so the press is the only entry expected.
  ASSERT_EQ(MessagesOf(wide), std::vector<uint32_t>{kMsgRButtonDown});
  const LParam lParam = Log().front().lParam;
  // 40000 is 0x9C40, with the top bit of its half set; read as a signed 16-bit number it would be
  // -25536.
  EXPECT_EQ(lParam & 0xFFFF, 40000);
  EXPECT_EQ((lParam >> 16) & 0xFFFF, 5);
}

TEST_F(WindowMessagesTest, DisabledWindowsGetNoMouseInput) {
  const WindowId window = TopLevel();
  EnableWindow(window, false);
  Log().clear();
  test::Click(window, 5, 5);
  EXPECT_TRUE(MessagesOf(window).empty());
  EnableWindow(window, true);
  test::Click(window, 5, 5);
  // Exactly one click shows, so the one made while disabled was dropped and not held back.
  EXPECT_EQ(MessagesOf(window), (std::vector<uint32_t>{kMsgLButtonDown, kMsgLButtonUp}));
}

TEST_F(WindowMessagesTest, WindowTimersEndWithTheirWindow) {
  const WindowId window = TopLevel();
  ASSERT_TRUE(SetWindowTimer(window, 3, 5));
  // Wait for the first tick by time, not for a fixed span: a loaded machine may not run the loop
  // again before a short span ends.
  const auto ticked = [&] {
    const auto messages = MessagesOf(window);
    return std::count(messages.begin(), messages.end(), kMsgTimer) != 0;
  };
  for (int waited = 0; waited < 5000 && !ticked(); waited += 10) test::RunLoopFor(10);
  EXPECT_TRUE(ticked());
  DestroyWindow(window);
  // Removes the ticks so far and the kMsgDestroy. The wait of 30 that follows spans several timer
  // periods of 5, so a surviving timer would show.
  Log().clear();
  test::RunLoopFor(30);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(SetWindowTimer(window, 3, 5));
}

}  // namespace
