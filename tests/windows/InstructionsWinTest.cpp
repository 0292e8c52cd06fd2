#include <gtest/gtest.h>

#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"
#include "support/TestWindows.h"
#include "windows/InstructionsWin.h"

// Escape closes the instructions window, also while its text box has the keyboard, and the owner is
// usable again.
TEST(InstructionsWin, EscapeClosesItFromTheTextBox) {
  const plat::WindowId owner = MakePlainWindow("Owner", 100, 100, 400, 300);
  const plat::WindowId window = ShowInstructionsWindow(owner, "How to play.\r\n\r\nClick a tile.");
  ASSERT_TRUE(plat::IsWindow(window));
  plat::test::PressKey(plat::GetControl(window, kInstructionsText), 0x1B);
  plat::ProcessPendingMessages();
  EXPECT_FALSE(plat::IsWindow(window));
  EXPECT_TRUE(plat::IsWindowEnabled(owner));
  plat::DestroyWindow(owner);
  plat::ProcessPendingMessages();
}
