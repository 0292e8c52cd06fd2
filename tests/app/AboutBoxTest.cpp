/*
 * Drives the About box and the property box it opens through a script, since ShowAboutBox returns
 * only when the boxes have closed. A hook hands each box to the next step as it is shown, and the
 * step presses its buttons or keys; the tests then compare the recorded OK captions with the
 * diagnostics flag. That flag and the simulated key states outlive a single test, so the fixture
 * resets them. The last test also measures the boxes' templates directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AboutBox.h"
#include "app/AppContext.h"
#include "app/CloseTessora.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "resources/AboutDialogTemplates.h"

namespace {

constexpr int kEscape = 0x1B;

// Runs one step of a script for each dialog as it is shown (the boxes nest), and records the caption
// of each box's OK button at that moment.
class DialogScript {
 public:
  explicit DialogScript(std::vector<std::function<void(plat::WindowId)>> steps) : steps_(std::move(steps)) {
    // The hook keeps a pointer to this object, so the script must stay alive while boxes are
    // shown, and the destructor has to remove the hook.
    plat::SetDialogShownHook([this](plat::WindowId dialog) {
      // The index and caption are recorded before the step runs, because that step may open the
      // next box. The About box thus stays entry 0 and the property box becomes entry 1.
      size_t index = shown_.size();
      shown_.push_back(plat::GetWindowText(plat::GetControl(dialog, kAboutOk)));
      if (index < steps_.size()) {
        steps_[index](dialog);
      } else {
        plat::EndDialog(dialog, 0);  // a box the script did not expect must not hang the test
      }
    });
  }
  ~DialogScript() { plat::SetDialogShownHook(nullptr); }

  const std::vector<std::string>& OkCaptions() const { return shown_; }

 private:
  std::vector<std::function<void(plat::WindowId)>> steps_;
  std::vector<std::string> shown_;
};

void PressOk(plat::WindowId dialog) { plat::test::PressButton(plat::GetControl(dialog, kAboutOk)); }

class AboutBoxTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so no test starts with a held key or with the flag
    // left set by the one before.
    for (int key : {plat::kKeyShift, plat::kKeyControl, kDiagnosticsKey, static_cast<int>('E')}) {
      plat::SetKeyStateForTest(key, -1);
    }
    App().showDiagnostics = false;
  }
};

}  // namespace

TEST_F(AboutBoxTest, NoticeButtonSetsTheFlagOnlyWhileAModifierOrTheLetterIsHeld) {
  struct Case {
    const char* name;
    int key;  // 0: none held
    bool before;
    bool after;
  };
  // In each case the flag starts opposite to the expected result, so a press that changes nothing
  // fails. For Shift the captions go from "OK" in the About box to "alright" in the property box.
  const Case cases[] = {
      {"no key clears", 0, true, false},
      {"Shift sets", plat::kKeyShift, false, true},
      {"Ctrl sets", plat::kKeyControl, false, true},
      {"D sets", kDiagnosticsKey, false, true},
      {"another letter clears", 'E', true, false},
  };
  for (const Case& c : cases) {
    App().showDiagnostics = c.before;
    std::string aboutOkAfter;
    DialogScript script({
        [&](plat::WindowId about) {
          if (c.key != 0) plat::SetKeyStateForTest(c.key, 1);
          plat::test::PressButton(plat::GetControl(about, kAboutNoticeButton));
          if (c.key != 0) plat::SetKeyStateForTest(c.key, -1);
          // Pending messages run first so that a late caption update still counts; the caption
          // must be read before PressOk closes the box.
          plat::ProcessPendingMessages();
          aboutOkAfter = plat::GetWindowText(plat::GetControl(about, kAboutOk));
          PressOk(about);
        },
        [&](plat::WindowId property) { PressOk(property); },
    });
    ShowAboutBox();
    EXPECT_EQ(App().showDiagnostics, c.after) << c.name;
    const char* expected = c.after ? "alright" : "OK";
    // Stops here on a wrong count, as the lines below index both entries.
    ASSERT_EQ(script.OkCaptions().size(), 2u) << c.name;
    EXPECT_EQ(script.OkCaptions()[0], c.before ? "alright" : "OK") << c.name;
    EXPECT_EQ(script.OkCaptions()[1], expected) << c.name << ": the property box";
    EXPECT_EQ(aboutOkAfter, expected) << c.name << ": the About box once the property box closed";
  }
}

TEST_F(AboutBoxTest, FlagOutlivesTheBoxesAndTheNextAboutBoxSaysAlright) {
  {
    DialogScript script({
        [](plat::WindowId about) {
          plat::SetKeyStateForTest(plat::kKeyShift, 1);
          plat::test::PressButton(plat::GetControl(about, kAboutNoticeButton));
          plat::SetKeyStateForTest(plat::kKeyShift, -1);
          PressOk(about);
        },
        [](plat::WindowId property) { PressOk(property); },
    });
    ShowAboutBox();
  }
  EXPECT_TRUE(App().showDiagnostics);
  // No key is held and the notice button is not pressed this time, so "alright" can come only from
  // the flag kept in App().
  DialogScript again({[](plat::WindowId about) { PressOk(about); }});
  ShowAboutBox();
  ASSERT_EQ(again.OkCaptions().size(), 1u);
  EXPECT_EQ(again.OkCaptions()[0], "alright");
}

TEST_F(AboutBoxTest, EscapeClosesBothBoxes) {
  DialogScript script({
      [](plat::WindowId about) {
        plat::test::PressButton(plat::GetControl(about, kAboutNoticeButton));
        plat::test::PressKey(about, kEscape);
      },
      [](plat::WindowId property) { plat::test::PressKey(property, kEscape); },
  });
  ShowAboutBox();  // returns only when both boxes closed
  // Two captions show that the property box really opened, so Escape had two boxes to close.
  EXPECT_EQ(script.OkCaptions().size(), 2u);
}

TEST_F(AboutBoxTest, EveryLineOfBothBoxesFitsItsPlaceInTheDialogFont) {
  plat::Rect line;
  DialogScript script({[&line](plat::WindowId about) {
    // Converts a line of 240 by 8 dialog units to pixels, which needs a live dialog; the width is
    // the limit for the texts measured below.
    line = plat::MapDialogRect(about, {0, 0, 240, 8});
    PressOk(about);
  }});
  ShowAboutBox();
  // If the hook had not run, the width would still be 0 and the width checks below would mean
  // nothing.
  ASSERT_GT(line.Width(), 0);

  std::unique_ptr<plat::DrawContext> dc =
      plat::CreateMemoryContext(10, 10);  // the system font, as dialogs use
  // Both sources of the shipped TileSets are named with their licence.
  std::set<std::string> credits = {"Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0",
                                   "Kanji meanings: KANJIDIC2, (c) the Electronic", "(EDRDG), CC BY-SA 3.0."};
  for (const plat::DialogTemplate* box : {&AboutBoxTemplate(), &IntellectualPropertyBoxTemplate()}) {
    // Starting at -8 lets the first line stand at y = 0. After a line at 16 the next must be at 24
    // or lower, so the template has to list its lines from top to bottom.
    int lastTop = -8;
    for (const plat::DialogControl& control : box->controls) {
      // Only static text is measured; the low four bits of the style tell an icon from text.
      if (control.className != plat::kStaticClass || (control.style & 0xF) == plat::kStaticIcon) continue;
      plat::Size size;
      ASSERT_TRUE(dc->TextExtent(control.text.c_str(), -1, &size));
      EXPECT_LE(size.width, line.Width()) << control.text;
      EXPECT_GE(control.y, lastTop + 8) << control.text << " overlaps the line above";
      EXPECT_LE(control.y + control.cy, 194) << control.text << " runs into the OK button";
      lastTop = control.y;
      // Each credit found is crossed off, and only an exact match of the whole line counts.
      credits.erase(control.text);
    }
  }
  // The message is built only on failure, so begin() is not dereferenced on an empty set; it names
  // the first credit not found.
  EXPECT_TRUE(credits.empty()) << *credits.begin();
}
