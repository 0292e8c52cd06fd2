// Menu bars built from templates, with the check state managed by the program.

#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "platform/QtWidgetRecord.h"

namespace plat {

namespace {

// What one menu bar keeps between calls: the window its commands go to and, under each command
// number, the action and its state bits. The bits here decide what is shown, not the mark Qt keeps
// on the action. Items that share a command number share one entry, which then leads to the action
// added last.
struct MenuRecord {
  WindowId window = kNoWindow;
  std::map<int, QAction*> actions;
  std::map<int, uint32_t> states;
};

// Created on first use. A std::map leaves its other entries in place when one is added or erased,
// so AttachMenu can hold a reference to its record while it builds.
std::map<MenuId, MenuRecord>& Menus() {
  static std::map<MenuId, MenuRecord> menus;
  return menus;
}

// The pointer holds until ReleaseMenu erases that menu, which is why signal handlers capture the
// id and look it up again.
MenuRecord* FindMenu(MenuId menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : &it->second;
}

// Either of the two grayed bits disables the item: 0x0009 shows it ticked and disabled, 0x0008
// ticked and enabled.
void ShowState(QAction* action, uint32_t state) {
  const bool checked = (state & kMenuStateChecked) != 0;
  // Only a ticked item is checkable, so that an unticked one shows no empty box; a user's click never
  // changes the tick by itself (the program manages the marks).
  action->setCheckable(checked);
  // Comes after setCheckable, since only a checkable action can carry a tick.
  action->setChecked(checked);
  action->setEnabled((state & kMenuStateGrayed) == 0);
}

// Submenus recurse into the same record, so a command is found by its number at whatever depth it
// sits. A submenu's own command number is not recorded, and an empty text makes a separator only
// together with command 0.
void AddItems(QMenu* menu, const std::vector<MenuItem>& items, MenuId id, MenuRecord& record) {
  for (const MenuItem& item : items) {
    if (!item.items.empty()) {
      AddItems(menu->addMenu(detail::ToQt(item.text)), item.items, id, record);
      continue;
    }
    if (item.text.empty() && item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(detail::ToQt(item.text));
    QList<QKeySequence> keys;
    for (const std::string& shortcut : item.shortcuts)
      keys.push_back(QKeySequence::fromString(detail::ToQt(shortcut), QKeySequence::PortableText));
    if (!keys.isEmpty()) action->setShortcuts(keys);
    // Copied out, because the handler below runs long after the loop and must not depend on the
    // template still existing.
    const int command = item.command;
    record.actions[command] = action;
    record.states[command] = 0;
    ShowState(action, 0);
    // Qt flips the tick of a checkable action when it is clicked, so the handler first puts the
    // recorded state back and only then queues the command. The message carries the low 16 bits of
    // the number.
    QObject::connect(action, &QAction::triggered, [id, command, action]() {
      MenuRecord* live = FindMenu(id);
      if (live == nullptr) return;
      ShowState(action, live->states[command]);
      // The command is queued: the menu has finished with its own events when the handler runs.
      PostMessage(live->window, kMsgCommand, static_cast<WParam>(command & 0xFFFF), 0);
    });
  }
}

}  // namespace

namespace detail {

// Ids count up from 1 because 0 stands for no menu. The bar is a child of the frame, which
// therefore owns it; the record only points to it.
void AttachMenu(WindowRecord& record, const MenuTemplate& menuTemplate) {
  static MenuId nextMenu = 1;
  const MenuId id = nextMenu++;
  MenuRecord& menu = Menus()[id];
  menu.window = record.id;
  record.menuBar = new QMenuBar(record.frame.data());
  record.menu = id;
  for (const MenuItem& top : menuTemplate.items) {
    // An entry without items of its own becomes a clickable item in the bar itself, reachable by
    // command number like those in the menus.
    if (top.items.empty()) {
      QAction* action = record.menuBar->addAction(ToQt(top.text));
      const int command = top.command;
      menu.actions[command] = action;
      menu.states[command] = 0;
      QObject::connect(action, &QAction::triggered, [id, command]() {
        if (MenuRecord* live = FindMenu(id))
          PostMessage(live->window, kMsgCommand, static_cast<WParam>(command & 0xFFFF), 0);
      });
      continue;
    }
    // The position sent with kMsgInitMenu counts from zero over all the bar's entries, plain ones
    // included: the third entry sees three actions and gets 2.
    QMenu* drop = record.menuBar->addMenu(ToQt(top.text));
    // The window may bring its items up to date before they show (a count in an item's text).
    const WParam position = static_cast<WParam>(record.menuBar->actions().size() - 1);
    // Sent rather than queued, so that new texts are in place when the menu opens.
    QObject::connect(drop, &QMenu::aboutToShow, [id, position]() {
      if (MenuRecord* live = FindMenu(id)) SendMessage(live->window, kMsgInitMenu, position, 0);
    });
    AddItems(drop, top.items, id, menu);
  }
}

// Erasing the record makes the id captured by the handlers stale, so a late signal finds no menu
// and does nothing. The bar itself is left to its frame. A second call does no harm, as the id is
// 0 by then.
void ReleaseMenu(WindowRecord& record) {
  if (record.menu != 0) Menus().erase(record.menu);
  record.menu = 0;
  record.menuBar = nullptr;
}

}  // namespace detail

MenuId GetMenu(WindowId window) {
  detail::WindowRecord* record = detail::FindRecord(window);
  return record == nullptr ? 0 : record->menu;
}

// A null `state` just asks whether the command exists. The answer is the recorded bits as last
// set, not what the widget shows.
bool GetMenuItemState(MenuId menu, int command, uint32_t* state) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  auto it = record->states.find(command);
  if (it == record->states.end()) return false;
  if (state != nullptr) *state = it->second;
  return true;
}

// Replaces the whole state instead of adding bits: passing 0x0001 for an item at 0x0008 greys it
// and also removes its tick. The action is present whenever the state is, as both maps are filled
// together.
bool SetMenuItemState(MenuId menu, int command, uint32_t state) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  auto it = record->states.find(command);
  if (it == record->states.end()) return false;
  it->second = state;
  ShowState(record->actions[command], state);
  return true;
}

bool SetMenuItemText(MenuId menu, int command, const std::string& text) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  auto it = record->actions.find(command);
  if (it == record->actions.end()) return false;
  it->second->setText(detail::ToQt(text));
  return true;
}

std::string MenuItemText(MenuId menu, int command) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return "";
  auto it = record->actions.find(command);
  return it == record->actions.end() ? "" : detail::FromQt(it->second->text());
}

bool SetMenuItemTip(MenuId menu, int command, const std::string& tip) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  auto it = record->actions.find(command);
  if (it == record->actions.end()) return false;
  it->second->setToolTip(detail::ToQt(tip));
  // A menu shows its items' tips only when asked to; an item without one shows none.
  for (QObject* owner : it->second->associatedObjects())
    if (auto* drop = qobject_cast<QMenu*>(owner)) drop->setToolTipsVisible(true);
  return true;
}

std::string MenuItemTip(MenuId menu, int command) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return "";
  auto it = record->actions.find(command);
  return it == record->actions.end() ? "" : detail::FromQt(it->second->toolTip());
}

// Goes through the same triggered signal as a click, so restoring the tick and posting the command
// happen here too. The window has not yet handled the command when this returns true.
bool TriggerMenuCommand(MenuId menu, int command) {
  MenuRecord* record = FindMenu(menu);
  if (record == nullptr) return false;
  auto it = record->actions.find(command);
  if (it == record->actions.end() || !it->second->isEnabled()) return false;
  it->second->trigger();
  return true;
}

}  // namespace plat
