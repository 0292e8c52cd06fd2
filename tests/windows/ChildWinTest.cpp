/*
 * Checks how a ChildWin object and its window live together: all kinds share one window class,
 * messages reach the object, and destroying the window deletes the object. RecordingWin writes
 * what happens to it into a Record outside itself, because the object is gone by the time a test
 * looks. That Record must outlive the window, so the tests destroy the parent before they return.
 * GreyWin covers the painting order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "windows/ChildWin.h"

namespace {

plat::Result ParentProc(plat::WindowId w, uint32_t m, plat::WParam wp, plat::LParam lp) {
  return plat::DefaultHandler(w, m, wp, lp);
}

plat::WindowId MakeParent() {
  // The class name stays registered for the whole process while every test asks for a parent, so
  // only the first successful call registers it. After a failure the next call tries again.
  static bool registered = false;
  if (!registered) {
    plat::WindowClass parentClass;
    parentClass.name = "ChildWinTestParent";
    parentClass.proc = &ParentProc;
    registered = plat::RegisterWindowClass(parentClass) != 0;
  }
  return plat::CreateWindow(0, "ChildWinTestParent", "parent", plat::kStyleOverlappedWindow, 10, 10, 300, 200,
                            plat::kNoWindow, 0, nullptr);
}

struct Record {
  std::vector<uint32_t> messages;
  bool windowWasNoneAtCreate = false;
  // A count and not a flag, so that a second deletion would show.
  int deleted = 0;
};

// A kind that records what reaches it and otherwise behaves as the base.
class RecordingWin : public ChildWin {
 public:
  // Create runs in this constructor's body, when record_ and style_ are set and virtual calls
  // already reach RecordingWin. Called from the base constructor, it would send the creation
  // message to the base's handler and nothing would be recorded.
  RecordingWin(plat::WindowId parent, Record* record, uint32_t style = 0x50000000u)
      : record_(record), style_(style) {
    status = Create(parent, plat::Rect{5, 6, 105, 56});
  }
  ~RecordingWin() override { ++record_->deleted; }
  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override {
    record_->messages.push_back(message);
    // Notes whether the object still lacks its window id while the creation message is handled; a
    // handler must use hwnd at that point, not Window().
    if (message == plat::kMsgCreate) record_->windowWasNoneAtCreate = Window() == plat::kNoWindow;
    return ChildWin::HandleMessage(hwnd, message, wParam, lParam);
  }
  uint32_t WindowStyle() const override { return style_; }
  int status = -1;

 private:
  Record* record_;
  uint32_t style_;
};

bool Received(const Record& r, uint32_t message) {
  for (uint32_t m : r.messages)
    if (m == message) return true;
  return false;
}

TEST(ChildWinTest, KindsShareOneClassRegisteredOnce) {
  const plat::WindowId parent = MakeParent();
  ASSERT_NE(parent, plat::kNoWindow);
  Record childRecord;
  Record popupRecord;
  auto* child = new RecordingWin(parent, &childRecord);
  ASSERT_EQ(child->status, kChildWinCreated);
  const uint16_t atom = child->GetClassAtom();
  EXPECT_NE(atom, 0);
  auto* popup = new RecordingWin(parent, &popupRecord, 0x90800000u);
  ASSERT_EQ(popup->status, kChildWinCreated);
  EXPECT_EQ(popup->GetClassAtom(), atom);
  EXPECT_EQ(plat::GetClassName(child->Window()), "ZT_ChildWin_124");
  EXPECT_EQ(plat::GetClassName(popup->Window()), "ZT_ChildWin_124");
  EXPECT_EQ(plat::GetParent(child->Window()), parent);
  EXPECT_EQ(child->Parent(), parent);
  // The rectangle {5, 6, 105, 56} holds edges, not sizes: 105 - 5 = 100 and 56 - 6 = 50. The
  // client area is just as large, so no frame takes room.
  const plat::Rect client = plat::GetClientRect(child->Window());
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 50);

  // A second registration is refused and the stored atom stays.
  EXPECT_EQ(child->SetClassAtom(static_cast<uint16_t>(atom + 7)), kChildWinAtomAlreadySet);
  EXPECT_EQ(child->GetClassAtom(), atom);
  // Registering again gives back the stored atom and makes no new class.
  EXPECT_EQ(child->RegisterWindowClass(), atom);
  // Takes the popup along as well as the child, and both objects with them.
  plat::DestroyWindow(parent);
  EXPECT_EQ(childRecord.deleted, 1);
  EXPECT_EQ(popupRecord.deleted, 1);
}

TEST(ChildWinTest, ObjectSeesCreateBeforeCreateReturnsAndIsDeletedOnceWithItsWindow) {
  const plat::WindowId parent = MakeParent();
  Record record;
  auto* win = new RecordingWin(parent, &record);
  ASSERT_EQ(win->status, kChildWinCreated);
  ASSERT_FALSE(record.messages.empty());
  // Nothing reaches the object ahead of the creation message.
  EXPECT_EQ(record.messages.front(), plat::kMsgCreate);
  EXPECT_TRUE(record.windowWasNoneAtCreate);
  const plat::WindowId window = win->Window();
  EXPECT_TRUE(plat::IsWindow(window));
  EXPECT_EQ(plat::GetWindowData(window), win);

  // The object is deleted within this call, so win must not be used from here on.
  ASSERT_TRUE(plat::DestroyWindow(window));
  EXPECT_FALSE(plat::IsWindow(window));
  EXPECT_EQ(record.deleted, 1);
  EXPECT_FALSE(Received(record, plat::kMsgDestroy)) << "the object never handles its own destruction";
  // Messages still waiting for the dead window must not lead to a second deletion.
  plat::ProcessPendingMessages();
  EXPECT_EQ(record.deleted, 1);
  plat::DestroyWindow(parent);
}

TEST(ChildWinTest, RightClickClosesTheWindowThroughThePostedRequest) {
  const plat::WindowId parent = MakeParent();
  Record record;
  auto* win = new RecordingWin(parent, &record);
  const plat::WindowId window = win->Window();
  // SendMessage runs the handler before it returns. Closing right there would delete the object
  // while its own method is still running, hence the posted request.
  plat::SendMessage(window, plat::kMsgRButtonDown, 0, 0);
  EXPECT_TRUE(plat::IsWindow(window)) << "the close request is posted, not handled at once";
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(window));
  EXPECT_EQ(record.deleted, 1);
  EXPECT_TRUE(Received(record, plat::kMsgClose));
  plat::DestroyWindow(parent);
}

TEST(ChildWinTest, DestroyingTheParentDeletesTheChildsObject) {
  const plat::WindowId parent = MakeParent();
  Record record;
  auto* win = new RecordingWin(parent, &record);
  const plat::WindowId window = win->Window();
  plat::DestroyWindow(parent);
  // No messages are pumped before this, so the child's window and object must go within
  // DestroyWindow itself.
  EXPECT_FALSE(plat::IsWindow(window));
  EXPECT_EQ(record.deleted, 1);
}

TEST(ChildWinTest, WindowWithoutObjectGetsDefaultHandling) {
  const plat::WindowId parent = MakeParent();
  Record record;
  delete new RecordingWin(parent, &record);  // makes sure the class exists; deleting detaches first
  EXPECT_EQ(record.deleted, 1);
  // Naming the class directly with a null last argument makes a window of the shared class that
  // has no object behind it, so the class's procedure must cope with null window data.
  const plat::WindowId bare =
      plat::CreateWindow(0, "ZT_ChildWin_124", "", 0x50000000u, 0, 0, 20, 20, parent, 0, nullptr);
  ASSERT_NE(bare, plat::kNoWindow);
  EXPECT_EQ(plat::GetWindowData(bare), nullptr);
  EXPECT_EQ(plat::SendMessage(bare, plat::kMsgLButtonDown, 0, 0), 0);
  // Default handling of a close request destroys the window, here at once because the message is
  // sent, not posted.
  plat::SendMessage(bare, plat::kMsgClose, 0, 0);
  EXPECT_FALSE(plat::IsWindow(bare));
  plat::DestroyWindow(parent);
}

}  // namespace

namespace {
// An auxiliary window that paints as ours do: grey, with a black square drawn over it.
class GreyWin : public ChildWin {
 public:
  explicit GreyWin(plat::WindowId parent) { Create(parent, plat::Rect{5, 6, 105, 56}); }
  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override {
    // PaintGrey fills the background and then calls PaintContent, so a kind that paints this way
    // supplies only what lies on top.
    if (message == plat::kMsgPaint) return PaintGrey(hwnd);
    return ChildWin::HandleMessage(hwnd, message, wParam, lParam);
  }

  uint32_t WindowStyle() const override { return 0x50000000u; }  // a visible child

 protected:
  void PaintContent(plat::DrawContext* dc) override {
    dc->FillRect(plat::Rect{10, 10, 20, 20}, plat::Brush{0x000000, false});
  }
};
}  // namespace

TEST(ChildWinPaint, PaintGreyFillsTheClientAreaThenDrawsTheContentOverIt) {
  plat::WindowId parent = MakeParent();
  plat::ShowWindow(parent, true);
  auto* win = new GreyWin(parent);
  ASSERT_TRUE(plat::IsWindow(win->Window()));
  // Marks the whole client area for painting; UpdateWindow then paints it at once, without waiting
  // for the message loop.
  plat::InvalidateRect(win->Window(), nullptr, true);
  plat::UpdateWindow(win->Window());
  // The point (2, 2) lies outside the square and shows the grey; (15, 15) lies inside and would be
  // grey too if the fill came after the content.
  EXPECT_EQ(plat::test::SurfacePixel(win->Window(), 2, 2), plat::Rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(plat::test::SurfacePixel(win->Window(), 15, 15), plat::Rgb(0, 0, 0));
  plat::DestroyWindow(parent);
  plat::ProcessPendingMessages();
}
