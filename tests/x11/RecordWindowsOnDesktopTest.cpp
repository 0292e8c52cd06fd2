// Your Progress and Your Weak Symbols under a window manager, with no Game started (the start-up
// dialog cancelled): each held by the main window like the other owned windows, and closed by keys.

#include <string>

#include "TessoraOnDesktop.h"

using RecordWindowsOnDesktop = TessoraOnDesktop;

TEST_F(RecordWindowsOnDesktop, ProgressOpensHeldByTheMainWindowAndEscapeOrReturnCloseIt) {
  StartTessora();
  const std::string dialog = X().WaitForWindow("^Game Start$", 30000);
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(X().PressKeys(dialog, "Escape"));
  const std::string main = X().WaitForWindow("^Tessora$", 10000);
  ASSERT_FALSE(main.empty());

  for (const char* key : {"Escape", "Return"}) {
    ASSERT_TRUE(X().PressKeys(main, "alt+g p"));
    const std::string progress = X().WaitForWindow("^Your Progress$", 10000);
    ASSERT_FALSE(progress.empty()) << key;
    ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(progress).known; }, 5000));
    const XRect outer = X().OuterRect(progress);
    EXPECT_EQ(outer.x, 0);
    EXPECT_EQ(outer.y, 0);
    EXPECT_EQ(outer.width, 640);
    EXPECT_EQ(outer.height, 480);
    EXPECT_EQ(X().TransientFor(progress), main);
    ASSERT_TRUE(X().PressKeys(progress, key));
    EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^Your Progress$").empty(); }, 5000)) << key;
  }
  // The main window takes keys again: its menu opens.
  ASSERT_TRUE(X().PressKeys(main, "alt+g p"));
  EXPECT_FALSE(X().WaitForWindow("^Your Progress$", 10000).empty());
}
