// Modal dialogs from templates: layout in dialog units, default keys, owners, and control notifications.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"

namespace {

using namespace plat;

// One shape for three kinds of message. For kMsgInitDialog, position holds the start value given
// to the dialog, and id and code are 0; for commands position is 0.
struct Note {
  uint32_t message;
  int id;
  int code;
  int position;
};

// Emptied by SetUp but not by RunSample, so the notes of two dialogs run in one test add up.
std::vector<Note> notes;
// What the test does once the dialog is up (from inside its loop).
std::function<void(WindowId)> drive;

// Records what the dialog is told. A result of 1 marks a message as handled; 0 leaves it to the
// default dialog handling, which the Close test relies on.
intptr_t RecordingDialogProc(WindowId dialog, uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case kMsgInitDialog:
      notes.push_back({message, 0, 0, static_cast<int>(lParam)});
      return 1;
    case kMsgCommand: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
      notes.push_back({message, id, code, 0});
      // Only a click code ends the dialog: id 1 gives 100 and id 2 gives 200, so the result of
      // RunSample tells which button was taken.
      if ((id == 1 || id == 2) && code == kButtonClicked) EndDialog(dialog, id == 1 ? 100 : 200);
      return 1;
    }
    case kMsgHScroll:
    case kMsgVScroll:
      // lParam names the control that scrolled; wParam carries the scroll code in its low half and
      // the position in its high half.
      notes.push_back({message, GetControlId(static_cast<WindowId>(lParam)),
                       static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF)});
      return 1;
    default:
      return 0;
  }
}

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.caption = "Sample";
  t.cx = 200;
  t.cy = 120;
  t.style = kStyleCaption | kStyleSysMenu | kStyleDlgFrame;
  t.fontName = "MS Sans Serif";
  t.fontPoints = 8;
  // Entries give class, text, id, x, y, width, height and style, in dialog units. The group box
  // comes last and encloses the other controls, which the last test depends on.
  t.controls = {
      {kButtonClass, "OK", 1, 10, 10, 50, 14, kButtonDefPush},
      {kButtonClass, "Cancel", 2, 70, 10, 50, 14, kButtonPush},
      {kEditClass, "", 10, 10, 30, 60, 12, kStyleBorder | kEditAutoHScroll},
      {kListBoxClass, "", 11, 10, 50, 60, 60, kListSort | kListNotify | kStyleVScroll | kStyleBorder},
      {kScrollBarClass, "", 12, 80, 50, 9, 16, kScrollVert},
      {kTrackbarClass, "", 13, 100, 50, 90, 20, kTrackAutoTicks},
      {kEditClass, "", 14, 100, 80, 90, 30, kEditMultiLine | kEditReadOnly | kStyleVScroll},
      {kButtonClass, "Group", 15, 5, 5, 190, 110, kButtonGroupBox},
  };
  return t;
}

// Runs the sample dialog to its end with body called from inside its loop. The body has to end the
// dialog in some way, or this call does not return; locals it captures by reference are still
// alive meanwhile.
intptr_t RunSample(WindowId owner, std::function<void(WindowId)> body) {
  drive = std::move(body);
  SetDialogShownHook([](WindowId dialog) { drive(dialog); });
  const intptr_t result = RunModalDialog(SampleTemplate(), owner, RecordingDialogProc, 42);
  // Removed so that a dialog shown later can't call a body whose captured locals are gone.
  SetDialogShownHook(nullptr);
  return result;
}

// Returns copies in the order of arrival, so the result stays valid if notes is cleared
// afterwards.
std::vector<Note> NotesOf(uint32_t message, int id) {
  std::vector<Note> out;
  for (const Note& n : notes) {
    if (n.message == message && n.id == id) out.push_back(n);
  }
  return out;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatformForTests();
    notes.clear();
    if (!IsClassRegistered("DialogOwnerWin")) {
      WindowClass windowClass;
      windowClass.name = "DialogOwnerWin";
      windowClass.proc = DefaultHandler;
      ASSERT_NE(RegisterWindowClass(windowClass), 0);
    }
  }
};

TEST_F(DialogTest, ControlsSitAtTheirDialogUnitPositionsAndInitComesFirst) {
  Rect okRect, groupRect;
  Rect mapped;
  const intptr_t result = RunSample(kNoWindow, [&](WindowId dialog) {
    const WindowId ok = GetControl(dialog, 1);
    ASSERT_NE(ok, kNoWindow);
    GetWindowRect(ok, &okRect);
    const Point origin = ClientToScreen(dialog, Point{0, 0});
    // GetWindowRect answers in screen coordinates and MapDialogRect in client ones, so the client
    // origin is subtracted before the two are compared.
    okRect.Offset(-origin.x, -origin.y);
    // The OK button's place from the template, as edges: 10 + 50 = 60 and 10 + 14 = 24.
    mapped = MapDialogRect(dialog, Rect{10, 10, 60, 24});
    GetWindowRect(GetControl(dialog, 15), &groupRect);
    const Rect client = GetClientRect(dialog);
    // The template's 200 by 120 units measure the client area, without caption and frame.
    const Rect all = MapDialogRect(dialog, Rect{0, 0, 200, 120});
    EXPECT_EQ(client.Width(), all.Width());
    EXPECT_EQ(client.Height(), all.Height());
    // Neither button gives 7, so this result can only come from this call.
    EndDialog(dialog, 7);
  });
  EXPECT_EQ(result, 7);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front().message, kMsgInitDialog);
  EXPECT_EQ(notes.front().position, 42);
  EXPECT_EQ(okRect, mapped);
  EXPECT_GT(mapped.Width(), 50) << "dialog units are wider than pixels";
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    int key;
    intptr_t result;
  };
  for (const Case& c : {Case{0x0D, 100}, Case{0x1B, 200}}) {
    const intptr_t result = RunSample(kNoWindow, [&](WindowId dialog) {
      // With the focus in the edit, the key can't simply act on a focused button; the dialog
      // itself has to turn it into OK or Cancel.
      SetFocus(GetControl(dialog, 10));
      test::PressKey(dialog, c.key);
    });
    EXPECT_EQ(result, c.result) << c.key;
  }
}

TEST_F(DialogTest, ClosingTheFrameSendsCancel) {
  // The dialog procedure doesn't handle kMsgClose; the default handling turns it into a click
  // command for id 2.
  const intptr_t result = RunSample(kNoWindow, [](WindowId dialog) { SendMessage(dialog, kMsgClose, 0, 0); });
  EXPECT_EQ(result, 200);
  ASSERT_EQ(NotesOf(kMsgCommand, 2).size(), 1u);
}

TEST_F(DialogTest, AnOwnedDialogDisablesItsOwnerUntilItEnds) {
  const WindowId owner = CreateWindow(0, "DialogOwnerWin", "Owner", kStyleOverlappedWindow | kStyleVisible, 0,
                                      0, 300, 200, kNoWindow, 0, nullptr);
  // Both start at the opposite of what is expected, so the test fails if a body never runs.
  bool enabledWithOwner = true, enabledWithoutOwner = false;
  RunSample(owner, [&](WindowId dialog) {
    enabledWithOwner = IsWindowEnabled(owner);
    EXPECT_EQ(GetParent(dialog), owner);
    test::PressButton(GetControl(dialog, 2));
  });
  // The owner window still exists but isn't passed this time. It must be enabled, which also shows
  // that the first dialog released it.
  RunSample(kNoWindow, [&](WindowId dialog) {
    enabledWithoutOwner = IsWindowEnabled(owner);
    test::PressButton(GetControl(dialog, 1));
  });
  EXPECT_FALSE(enabledWithOwner);
  EXPECT_TRUE(enabledWithoutOwner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(DialogTest, DestroyingTheOwnerEndsTheDialogWithIt) {
  const WindowId owner = CreateWindow(0, "DialogOwnerWin", "Owner", kStyleOverlappedWindow | kStyleVisible, 0,
                                      0, 300, 200, kNoWindow, 0, nullptr);
  ASSERT_NE(owner, kNoWindow);
  WindowId dialogSeen = kNoWindow;
  // Nothing calls EndDialog here; the loop has to notice that its dialog is gone.
  const intptr_t result = RunSample(owner, [&](WindowId dialog) {
    dialogSeen = dialog;
    DestroyWindow(owner);
  });
  // Neither button's result, since no button was pressed.
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(IsWindow(dialogSeen));
  EXPECT_FALSE(IsWindow(owner));
}

TEST_F(DialogTest, EditChangesIncludeProgramWritesButUpdatesOnlyUserEdits) {
  RunSample(kNoWindow, [](WindowId dialog) {
    const WindowId edit = GetControl(dialog, 10);
    SetWindowText(edit, "abc");
    EXPECT_EQ(GetWindowText(edit), "abc");
    // One command in total, so a program write brings no second notification besides the change.
    EXPECT_EQ(NotesOf(kMsgCommand, 10).size(), 1u);
    // From here on the notes hold only what typing causes.
    notes.clear();
    test::TypeText(edit, "xy");
    EXPECT_EQ(GetWindowText(edit), "xy");
    EndDialog(dialog, 0);
  });
  std::vector<int> codes;
  for (const Note& n : NotesOf(kMsgCommand, 10)) {
    // Other commands from the same control, such as focus changes, are left out of the comparison.
    if (n.code == kEditUpdate || n.code == kEditChange) codes.push_back(n.code);
  }
  // Selecting all and typing over it, then the second letter: each edit is announced, then done.
  EXPECT_EQ(codes, (std::vector<int>{kEditUpdate, kEditChange, kEditUpdate, kEditChange}));
}

TEST_F(DialogTest, FocusInAnEditIsAnnounced) {
  RunSample(kNoWindow, [](WindowId dialog) {
    // The focus is first put elsewhere, because clicking an edit that already has it would
    // announce nothing.
    SetFocus(GetControl(dialog, 2));
    notes.clear();
    test::Click(GetControl(dialog, 10), 3, 3);
    ProcessPendingMessages();
    EndDialog(dialog, 0);
  });
  bool focused = false;
  for (const Note& n : NotesOf(kMsgCommand, 10)) focused |= n.code == kEditSetFocus;
  EXPECT_TRUE(focused);
}

TEST_F(DialogTest, SortedListNotifiesUserSelectionsOnly) {
  std::vector<std::string> order;
  // -2 is no list index, so a value that was never assigned can't pass for a selection.
  int programSelection = -2, userSelection = -2;
  RunSample(kNoWindow, [&](WindowId dialog) {
    const WindowId list = GetControl(dialog, 11);
    // The return value is where the entry landed after sorting: "Alpha" takes 0 and pushes "beta"
    // to 1, then "gamma" goes to 2.
    EXPECT_EQ(ListAddString(list, "beta"), 0);
    EXPECT_EQ(ListAddString(list, "Alpha"), 0);
    EXPECT_EQ(ListAddString(list, "gamma"), 2);
    for (int i = 0; i < ListGetCount(list); ++i) order.push_back(ListGetText(list, i));
    ListSetSelection(list, 1);
    programSelection = ListGetSelection(list);
    // Neither adding entries nor selecting one from the program may notify the parent.
    EXPECT_TRUE(NotesOf(kMsgCommand, 11).empty());
    test::SelectListEntry(list, 2);
    userSelection = ListGetSelection(list);
    EndDialog(dialog, 0);
  });
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(programSelection, 1);
  EXPECT_EQ(userSelection, 2);
  const auto changes = NotesOf(kMsgCommand, 11);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].code, kListSelChange);
}

TEST_F(DialogTest, ScrollArrowsSendLineUpAndLineDown) {
  RunSample(kNoWindow, [](WindowId dialog) {
    const WindowId bar = GetControl(dialog, 12);
    ScrollBarSetRange(bar, 0, 1, false);
    test::ClickScrollArrow(bar, true);
    test::ClickScrollArrow(bar, false);
    EndDialog(dialog, 0);
  });
  const auto scrolls = NotesOf(kMsgVScroll, 12);
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_EQ(scrolls[0].code, kScrollLineUp);
  EXPECT_EQ(scrolls[1].code, kScrollLineDown);
}

TEST_F(DialogTest, TrackbarDragSendsThumbTrackWithPositionsThenEndTrack) {
  int finalPosition = -1;
  RunSample(kNoWindow, [&](WindowId dialog) {
    const WindowId track = GetControl(dialog, 13);
    TrackbarSetRange(track, 1, 8, true);
    TrackbarSetPos(track, 2, true);
    EXPECT_TRUE(NotesOf(kMsgHScroll, 13).empty()) << "program moves are not announced";
    test::DragTrackbar(track, 6);
    finalPosition = TrackbarGetPos(track);
    EndDialog(dialog, 0);
  });
  const auto scrolls = NotesOf(kMsgHScroll, 13);
  // How many steps a drag reports is left open; at least one track message and the closing one
  // must come.
  ASSERT_GE(scrolls.size(), 2u);
  EXPECT_EQ(scrolls.front().code, kTrackThumbTrack);
  EXPECT_EQ(scrolls.back().code, kTrackEndTrack);
  int lastTrack = -1;
  for (const Note& n : scrolls) {
    // Keeps the position of the last track message, the one that has to match where the thumb ends
    // up.
    if (n.code == kTrackThumbTrack) lastTrack = n.position;
  }
  EXPECT_EQ(lastTrack, 6);
  EXPECT_EQ(finalPosition, 6);
}

TEST_F(DialogTest, ClicksOverAGroupBoxReachTheControlsInside) {
  // The OK button lies wholly within the group box, so the dialog ends only if the box lets the
  // click through.
  RunSample(kNoWindow, [](WindowId dialog) { test::PressButton(GetControl(dialog, 1)); });
  ASSERT_EQ(NotesOf(kMsgCommand, 1).size(), 1u);
}

}  // namespace
