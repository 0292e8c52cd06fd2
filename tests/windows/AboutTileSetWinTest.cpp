/*
 * Opens the about-text window over a plain owner and works it through its own buttons, then checks
 * what it shows and what it leaves in the TileSet. Open passes the window the text and a callback
 * for keeping it, so changes come back to the TileSet only through that callback. The window owns
 * its object, so a test must not use the returned pointer once OK or Cancel has closed the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWindows.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "tileset/TileSet.h"
#include "windows/AboutTileSetWin.h"

namespace {

plat::WindowId MakeOwner() { return MakePlainWindow("Owner", 100, 100, 400, 300); }

// Normalises the box's line ends so the test does not depend on how the control stores them.
std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

class AboutTileSetWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = MakeOwner();
    ASSERT_NE(owner_, plat::kNoWindow);
    // Message boxes are recorded and answered with OK at once, so no test waits for a person.
    plat::SetMessageBoxResponder([this](const plat::MessageBoxInfo& box) {
      boxes_.push_back(box);
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it has to go before the fixture does.
    plat::SetMessageBoxResponder(nullptr);
    plat::DestroyWindow(owner_);
    plat::ProcessPendingMessages();
  }

  // Opens the window for the TileSet and returns it (the object belongs to the window).
  AboutTileSetWin* Open(TileSet* tileset) {
    // A TileSet with a null text leaves about.bytes at its default, since a null pointer is never
    // assigned to it.
    AboutTileSetText about;
    if (tileset->AboutText() != nullptr) about.bytes = tileset->AboutText();
    // Captures the bare pointer, so the TileSet must live at least until the window has closed.
    about.keep = [tileset](const char* text) { return tileset->SetAboutText(text); };
    auto* win = new AboutTileSetWin(owner_, about);
    EXPECT_TRUE(plat::IsWindow(win->Window()));
    window_ = win->Window();
    return win;
  }

  void Press(int controlId) {
    // Pumping afterwards lets whatever the click posted finish, so callers can check the outcome
    // straight away.
    plat::test::PressButton(plat::GetControl(window_, controlId));
    plat::ProcessPendingMessages();
  }

  plat::WindowId owner_ = plat::kNoWindow;
  // Kept apart from the object so that a test can still ask whether the window exists after the
  // object is gone.
  plat::WindowId window_ = plat::kNoWindow;
  std::vector<plat::MessageBoxInfo> boxes_;
};

}  // namespace

TEST_F(AboutTileSetWinTest, NoTileSetShowsTheSorryBoxOwnedByTheParent) {
  EXPECT_EQ(ShowAboutTileSet(owner_, nullptr), kAboutTileSetShown);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "There's no current TileSet for which to show ``About Text.''");
  EXPECT_EQ(boxes_[0].caption, "Sorry");
  EXPECT_EQ(boxes_[0].owner, owner_);
  EXPECT_TRUE(boxes_[0].flags & plat::kBoxTaskModal);
  EXPECT_TRUE(plat::IsWindowEnabled(owner_));
}

TEST(AboutTileSetLayout, ButtonsStandSymmetricallyUnderTheTextBox) {
  // With a width of 628 the middle is 314, and each button stands 31 from it: 283 + 31 = 314 and
  // 345 - 31 = 314. The margins are 6: the text ends at 406, the buttons start at 412 and end at
  // 434 of 440.
  AboutTileSetLayout layout = LayOutAboutTileSet(628, 440);
  EXPECT_EQ(layout.ok, (plat::Rect{203, 412, 283, 434}));
  EXPECT_EQ(layout.cancel, (plat::Rect{345, 412, 425, 434}));
  EXPECT_EQ(layout.cancel.left - layout.ok.right, 62);
  EXPECT_EQ(layout.text, (plat::Rect{6, 6, 622, 406}));
}

TEST_F(AboutTileSetWinTest, WindowShowsTheAboutTextAndPlacesItsControls) {
  TileSet tileset;
  tileset.SetAboutText("Hiragana, first rows.\r\nBy the Tessora team.");
  AboutTileSetWin* win = Open(&tileset);

  EXPECT_EQ(plat::GetWindowText(window_), "About the TileSet");
  EXPECT_EQ(plat::GetParent(window_), owner_);
  // The mask includes kStyleSysMenu but the expected value does not, so a window with a system
  // menu would fail here.
  EXPECT_EQ(plat::GetWindowStyle(window_) & (plat::kStylePopup | plat::kStyleCaption | plat::kStyleSysMenu),
            plat::kStylePopup | plat::kStyleCaption);
  plat::Rect outer;
  ASSERT_TRUE(plat::GetWindowRect(window_, &outer));
  const plat::Size full = plat::FullScreenClientSize();
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.Width(), std::min(640, full.width));
  EXPECT_EQ(outer.Height(), std::min(480, full.height));

  const plat::Rect client = plat::GetClientRect(window_);
  // The expected places come from the actual client size, which depends on the frame and on a
  // screen that may be smaller than 640 by 480.
  const AboutTileSetLayout layout = LayOutAboutTileSet(client.Width(), client.Height());
  const std::pair<int, plat::Rect> placed[] = {
      {kAboutTileSetOk, layout.ok}, {kAboutTileSetCancel, layout.cancel}, {kAboutTileSetText, layout.text}};
  // GetWindowRect answers in screen coordinates; subtracting this origin makes them comparable
  // with the layout's client coordinates.
  const plat::Point origin = plat::ClientToScreen(window_, {0, 0});
  for (const auto& [id, expected] : placed) {
    plat::Rect actual;
    ASSERT_TRUE(plat::GetWindowRect(plat::GetControl(window_, id), &actual)) << id;
    actual.Offset(-origin.x, -origin.y);
    EXPECT_EQ(actual, expected) << "control " << id;
  }
  EXPECT_EQ(plat::GetWindowText(plat::GetControl(window_, kAboutTileSetOk)), "OK");
  EXPECT_EQ(plat::GetWindowText(plat::GetControl(window_, kAboutTileSetCancel)), "Cancel");
  EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())),
            "Hiragana, first rows.\nBy the Tessora team.");
  Press(kAboutTileSetCancel);
}

TEST_F(AboutTileSetWinTest, OwnerIsDisabledWhileOpenAndEnabledHoweverItCloses) {
  TileSet tileset;
  // The third way destroys the window without any button, so enabling the owner again cannot hang
  // on the button handlers alone.
  for (int way = 0; way < 3; ++way) {
    Open(&tileset);
    EXPECT_FALSE(plat::IsWindowEnabled(owner_)) << way;
    if (way == 0) Press(kAboutTileSetOk);
    if (way == 1) Press(kAboutTileSetCancel);
    if (way == 2) plat::DestroyWindow(window_);
    plat::ProcessPendingMessages();
    EXPECT_FALSE(plat::IsWindow(window_)) << way;
    EXPECT_TRUE(plat::IsWindowEnabled(owner_)) << way;
  }
}

TEST_F(AboutTileSetWinTest, MissingOrEmptyTextShowsTheNoInformationSentenceAndOkKeepsIt) {
  // The cast gives both list entries the type const char*; a bare nullptr beside "" would not
  // compile here.
  for (const char* about : {static_cast<const char*>(nullptr), ""}) {
    TileSet tileset;
    if (about != nullptr) tileset.SetAboutText(about);
    AboutTileSetWin* win = Open(&tileset);
    EXPECT_EQ(plat::GetWindowText(win->TextBox()), "(No information specified.)");
    // OK stores the sentence on show, so a TileSet without a text has one afterwards.
    Press(kAboutTileSetOk);
    ASSERT_NE(tileset.AboutText(), nullptr);
    EXPECT_STREQ(tileset.AboutText(), "(No information specified.)");
  }
}

TEST_F(AboutTileSetWinTest, CancelLeavesTheAboutTextUntouched) {
  TileSet tileset;
  Open(&tileset);
  Press(kAboutTileSetCancel);
  // Had Cancel kept the text, the no-information sentence would be here. Null and empty both pass,
  // so the test does not depend on how a new TileSet starts.
  EXPECT_TRUE(tileset.AboutText() == nullptr || tileset.AboutText()[0] == '\0');
}

TEST_F(AboutTileSetWinTest, OkKeepsTheTileSetsOwnBytes) {
  // A Windows-1252 e-acute and CR LF line ends: the box shows them decoded, the TileSet keeps its bytes.
  const char* about = "Caf\xE9 kana\r\nsecond line";
  TileSet tileset;
  tileset.SetAboutText(about);
  AboutTileSetWin* win = Open(&tileset);
  EXPECT_EQ(WithoutCarriageReturns(plat::GetWindowText(win->TextBox())), "Caf\xC3\xA9 kana\nsecond line");
  Press(kAboutTileSetOk);
  // Text read back from the box would hold C3 A9 in place of the single byte E9, so equality shows
  // that the original bytes were kept.
  EXPECT_STREQ(tileset.AboutText(), about);
}

TEST_F(AboutTileSetWinTest, TextBoxCannotBeTypedInto) {
  TileSet tileset;
  tileset.SetAboutText("Read me.");
  AboutTileSetWin* win = Open(&tileset);
  plat::test::TypeText(win->TextBox(), "changed");
  plat::ProcessPendingMessages();
  EXPECT_EQ(plat::GetWindowText(win->TextBox()), "Read me.");
  Press(kAboutTileSetOk);
  EXPECT_STREQ(tileset.AboutText(), "Read me.");
}
