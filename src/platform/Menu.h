#pragma once

// Menus built from a template, with a check state per command number.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace plat {

struct MenuItem {
  std::string text;  // "&" marks the access key; empty with command 0: a separator
  int command = 0;
  std::vector<MenuItem> items;  // a non-empty list makes this a submenu
  // Keys that choose the item from anywhere in its window ("Ctrl++"); the first one is shown.
  std::vector<std::string> shortcuts = {};
};

struct MenuTemplate {
  std::string name;
  std::vector<MenuItem> items;  // the menu bar's menus
};

using MenuId = uint32_t;  // 0 names no menu

// The menu of a top-level window, or 0.
MenuId GetMenu(WindowId window);

// Item state bits.
constexpr uint32_t kMenuStateChecked = 0x0008;
constexpr uint32_t kMenuStateGrayed = 0x0003;

// State of the item with that command number; false when there is no such item.
bool GetMenuItemState(MenuId menu, int command, uint32_t* state);
bool SetMenuItemState(MenuId menu, int command, uint32_t state);

// The text of the item with that command number ("&" marks the access key); false / "" when there is
// no such item.
bool SetMenuItemText(MenuId menu, int command, const std::string& text);
std::string MenuItemText(MenuId menu, int command);
// The tip shown while the pointer rests on the item ("" for none), e.g. why it is greyed; false when
// there is no such item.
bool SetMenuItemTip(MenuId menu, int command, const std::string& tip);
std::string MenuItemTip(MenuId menu, int command);

// Tests: chooses the item as a user would. Its command is posted to the window, as a menu's command
// is, and arrives when messages are next handled (ProcessPendingMessages); false for unknown or
// greyed items.
bool TriggerMenuCommand(MenuId menu, int command);

}  // namespace plat
