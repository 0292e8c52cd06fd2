// Menus from templates: commands reach the window, check marks follow the program only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TestDriver.h"

#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace {

using namespace plat;

// Filled by MenuOwnerProc in the order the commands are delivered; SetUp empties it for each test.
std::vector<WParam> commands;
// SetUp does not reset this count, so a test that relies on the number sets it to 0 itself.
int menusOpened = 0;

// Notes what the tests look at, then hands each message on to DefaultHandler, including the ones
// it has recorded.
Result MenuOwnerProc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgCommand) commands.push_back(wParam);
  // A count kept in an item's text, brought up to date as the menu opens.
  if (message == kMsgInitMenu && wParam == 1)
    SetMenuItemText(GetMenu(window), 1416, "&Pop (" + std::to_string(++menusOpened) + ")");
  return DefaultHandler(window, message, wParam, lParam);
}

// The window class is given the address of this object, so it has to outlive the fixture. A
// function static is built once and lasts until the program ends.
const MenuTemplate& SampleMenu() {
  static const MenuTemplate menu{
      "SampleMenu",
      {{"&File", 0, {{"E&xit", 1018, {}}}},
       {"&Sound", 0, {{"&No Sound", 1408, {}}, {"&Pop on Good Match", 1416, {}}}},
       {"&Help", 0, {{"&About...", 1822, {}}, {"", 0, {}}, {"&Instructions...", 1842, {}}}}}};
  return menu;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPlatformForTests();
    // SetUp runs before each test, so the class is registered only if an earlier test has not done
    // it.
    if (!IsClassRegistered("MenuOwnerWin")) {
      WindowClass windowClass;
      windowClass.name = "MenuOwnerWin";
      windowClass.proc = MenuOwnerProc;
      windowClass.menu = &SampleMenu();
      ASSERT_NE(RegisterWindowClass(windowClass), 0);
    }
    window_ = CreateWindow(0, "MenuOwnerWin", "Menu", kStyleOverlappedWindow | kStyleVisible, 0, 0, 400, 300,
                           kNoWindow, 0, nullptr);
    menu_ = GetMenu(window_);
    // Emptied after the window exists, so nothing recorded during its creation counts for the
    // test.
    commands.clear();
  }
  void TearDown() override { DestroyWindow(window_); }
  WindowId window_ = kNoWindow;
  MenuId menu_ = 0;
};

TEST_F(MenuTest, CheckStateIsKeptPerCommandNumber) {
  ASSERT_NE(menu_, 0u);
  // 99 is no expected result: the 0 checked below must have been written by the call.
  uint32_t state = 99;
  ASSERT_TRUE(GetMenuItemState(menu_, 1408, &state));
  EXPECT_EQ(state, 0u) << "no item starts ticked";
  EXPECT_TRUE(SetMenuItemState(menu_, 1408, kMenuStateChecked));
  ASSERT_TRUE(GetMenuItemState(menu_, 1408, &state));
  EXPECT_EQ(state & kMenuStateChecked, kMenuStateChecked);
  ASSERT_TRUE(GetMenuItemState(menu_, 1416, &state));
  EXPECT_EQ(state & kMenuStateChecked, 0u) << "items are not grouped: ticking one leaves the others";
  EXPECT_FALSE(GetMenuItemState(menu_, 1234, &state));
  EXPECT_FALSE(SetMenuItemState(menu_, 1234, kMenuStateChecked));
  EXPECT_FALSE(GetMenuItemState(0, 1408, &state));
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommandWithoutChangingItsTick) {
  SetMenuItemState(menu_, 1408, kMenuStateChecked);
  ASSERT_TRUE(TriggerMenuCommand(menu_, 1408));
  ASSERT_TRUE(TriggerMenuCommand(menu_, 1416));
  EXPECT_TRUE(commands.empty()) << "menu commands are queued";
  // Delivers the queued commands to MenuOwnerProc, which records them in the order they were
  // triggered.
  ProcessPendingMessages();
  EXPECT_EQ(commands, (std::vector<WParam>{1408, 1416}));
  uint32_t state = 0;
  GetMenuItemState(menu_, 1408, &state);
  EXPECT_EQ(state & kMenuStateChecked, kMenuStateChecked);
  GetMenuItemState(menu_, 1416, &state);
  EXPECT_EQ(state & kMenuStateChecked, 0u);
  EXPECT_FALSE(TriggerMenuCommand(menu_, 4242));
}

TEST_F(MenuTest, AnOpeningMenuLetsTheWindowChangeItsItemsTextsFirst) {
  menusOpened = 0;
  EXPECT_EQ(MenuItemText(menu_, 1416), "&Pop on Good Match");
  // Positions count from 0, so 1 is the Sound menu, the one MenuOwnerProc answers. The count goes
  // from 0 to 1 and the new text is already in the list returned.
  EXPECT_EQ(test::OpenBarMenu(window_, 1), (std::vector<std::string>{"&No Sound", "&Pop (1)"}));
  test::OpenBarMenu(window_, 2);  // another menu: its position tells it apart
  // The Help menu opened in between has position 2 and is not counted, so this gives 2 and not 3.
  EXPECT_EQ(test::OpenBarMenu(window_, 1), (std::vector<std::string>{"&No Sound", "&Pop (2)"}));
  EXPECT_FALSE(SetMenuItemText(menu_, 4242, "x"));
  EXPECT_EQ(MenuItemText(menu_, 4242), "");
}

TEST_F(MenuTest, TheMenuGoesWithItsWindow) {
  const MenuId menu = menu_;
  // TearDown calls DestroyWindow once more with this same id.
  DestroyWindow(window_);
  uint32_t state = 0;
  EXPECT_FALSE(GetMenuItemState(menu, 1408, &state));
  EXPECT_EQ(GetMenu(window_), 0u);
}

}  // namespace
