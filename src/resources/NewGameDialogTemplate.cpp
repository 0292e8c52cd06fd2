/*
 * Builds the New Game dialog as data: a template with caption, size, font and a list of controls
 * placed in dialog units. The small helpers fill in the window class and the styles their kind of
 * control shares, and they all go through Control, so the list states mostly what differs. The
 * finished template is made once and handed out by reference.
 */
#include "resources/NewGameDialogTemplate.h"

#include <string>

#include "platform/Controls.h"

namespace {

constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;
// Adds the tab stop; labels, group boxes and the level spinner use kVisibleChild instead, so Tab
// skips them.
constexpr uint32_t kTabChild = kVisibleChild | plat::kStyleTabStop;

plat::DialogControl Control(const char* className, const std::string& text, int id, int x, int y, int cx, int cy,
                            uint32_t style) {
  return {className, text, id, x, y, cx, cy, style, 0};
}

// A group box is a button-class control with its own style. It shares kNewGameUnusedId with the
// plain labels, so it cannot be singled out by number.
plat::DialogControl GroupBox(const std::string& text, int x, int y, int cx, int cy) {
  return Control(plat::kButtonClass, text, kNewGameUnusedId, x, y, cx, cy, kVisibleChild | plat::kButtonGroupBox);
}

plat::DialogControl Label(const std::string& text, int id, int x, int y, int cx, int cy,
                          uint32_t align = plat::kStaticLeft) {
  return Control(plat::kStaticClass, text, id, x, y, cx, cy, kVisibleChild | align);
}

// The caller's style is added to the border and tab stop, so even the read-only boxes can be
// reached with Tab.
plat::DialogControl Edit(int id, int x, int y, int cx, int cy, uint32_t style) {
  return Control(plat::kEditClass, "", id, x, y, cx, cy, kTabChild | plat::kStyleBorder | style);
}

}  // namespace

const plat::DialogTemplate& NewGameDialogTemplate() {
  static const plat::DialogTemplate dialog = [] {
    plat::DialogTemplate d;
    d.caption = "Game Start";
    d.x = 0;
    d.y = 0;
    d.cx = 281;
    d.cy = 300;
    d.style = plat::kStylePopup | plat::kStyleCaption | plat::kStyleSysMenu | plat::kStyleDlgFrame;
    // The platform maps this classic face to the system's normal dialog font.
    d.fontName = "MS Sans Serif";
    d.fontPoints = 8;
    // The order here is the tab order, so moving an entry changes keyboard navigation. Positions
    // depend on each other: the level box starts at 185 and is 40 wide, so the spinner at 225
    // touches it, and the last Level label ends at 129, just above the sample area that starts at
    // kNewGameSampleTop, 136.
    d.controls = {
        Control(plat::kListBoxClass, "", kNewGameTileSetList, 13, 81, 115, 116,
                kTabChild | plat::kListSort | plat::kListNotify | plat::kStyleVScroll | plat::kStyleBorder),
        GroupBox("Level", 143, 44, 131, 159),
        GroupBox("TileSet", 7, 33, 128, 170),
        Control(plat::kTrackbarClass, "", kNewGameSlider, 161, 57, 89, 21, kTabChild | plat::kTrackAutoTicks),
        Label("1", kNewGameLowest, 151, 60, 10, 8, plat::kStaticRight),
        Label("(maximum)", kNewGameHighest, 252, 60, 20, 8),
        Label("level currently selected", kNewGameUnusedId, 149, 111, 120, 9),
        Label("includes up to:", kNewGameUnusedId, 149, 120, 120, 9),
        Control(plat::kScrollBarClass, "", kNewGameSpinner, 225, 82, 9, 16, kVisibleChild | plat::kScrollVert),
        Edit(kNewGameLevelBox, 185, 82, 40, 16, plat::kEditAutoHScroll),
        GroupBox("Your Name", 224, 7, 50, 31),
        // No horizontal scrolling: the name is limited to what fits in the box.
        Edit(kNewGameName, 231, 18, 34, 14, plat::kEditLeft),
        Control(plat::kButtonClass, "START GAME", kNewGameStart, 7, 7, 115, 21, kTabChild | plat::kButtonDefPush),
        Control(plat::kButtonClass, "Cancel", kNewGameCancel, 131, 7, 77, 21, kTabChild | plat::kButtonPush),
        Edit(kNewGameSelected, 13, 52, 115, 15, plat::kEditReadOnly | plat::kEditAutoHScroll),
        // Wider than the classic 57 units: the system dialog font here sets this label wider, and the
        // frame leaves room up to the TileSet group's edge.
        Label("Selected TileSet:", kNewGameUnusedId, 43, 44, 75, 8),
        Label("To select a TileSet, click on it:", kNewGameUnusedId, 14, 72, 115, 9),
        GroupBox("About the Selected TileSet", 7, 210, 267, 84),
        Edit(kNewGameAbout, 14, 222, 253, 66,
             plat::kEditMultiLine | plat::kEditReadOnly | plat::kEditAutoHScroll | plat::kEditAutoVScroll |
                 plat::kStyleVScroll),
    };
    return d;
  }();
  return dialog;
}
