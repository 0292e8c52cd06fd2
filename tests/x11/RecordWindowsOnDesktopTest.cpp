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
    // Centred on the main window, frames included.
    const XRect outer = X().OuterRect(progress);
    const XRect around = X().OuterRect(main);
    EXPECT_NEAR(outer.x + outer.width / 2, around.x + around.width / 2, 1) << key;
    EXPECT_NEAR(outer.y + outer.height / 2, around.y + around.height / 2, 1) << key;
    EXPECT_EQ(outer.width, 640);
    EXPECT_EQ(outer.height, 480);
    EXPECT_EQ(X().TransientFor(progress), main);
    ASSERT_TRUE(X().PressKeys(progress, key));
    EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^Your Progress$").empty(); }, 5000)) << key;
  }
  // Our message boxes stand centred on the main window too: Your Weak Symbols with nothing played.
  ASSERT_TRUE(X().PressKeys(main, "alt+g w"));
  std::string box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const std::string& id : X().FindWindows("^Tessora$"))
          if (id != main) box = id;
        return !box.empty();
      },
      10000));
  ASSERT_TRUE(WaitUntil([&] { return X().FrameExtents(box).known; }, 5000));
  const XRect boxOuter = X().OuterRect(box);
  const XRect around = X().OuterRect(main);
  // A box is placed before the window manager tells its frame: its borders may differ by a few pixels
  // from the main window's, which stand in for them.
  EXPECT_NEAR(boxOuter.x + boxOuter.width / 2, around.x + around.width / 2, 4);
  EXPECT_NEAR(boxOuter.y + boxOuter.height / 2, around.y + around.height / 2, 4);
  ASSERT_TRUE(X().PressKeys(box, "Return"));
  EXPECT_TRUE(WaitUntil([&] { return X().FindWindows("^Tessora$").size() == 1; }, 5000));

  // The main window takes keys again: its menu opens.
  ASSERT_TRUE(X().PressKeys(main, "alt+g p"));
  EXPECT_FALSE(X().WaitForWindow("^Your Progress$", 10000).empty());
}
