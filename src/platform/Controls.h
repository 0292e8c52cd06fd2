#pragma once

// Child controls. They are windows of the built-in classes below, made with CreateWindow (style
// kStyleChild, `childId` = control number) or by a dialog template. Their notifications reach the
// parent's procedure: buttons, edits and list boxes as kMsgCommand (id low 16 bits, code high 16 bits,
// lParam the control), trackbars as kMsgHScroll, scroll bars as kMsgVScroll or kMsgHScroll
// (code low 16 bits, position high 16 bits, lParam the control).

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/Window.h"

namespace plat {

// Built-in control classes.
extern const char* const kButtonClass;     // push button, default push button, group box
extern const char* const kEditClass;       // single or multi-line edit
extern const char* const kListBoxClass;    // list box
extern const char* const kStaticClass;     // static text, icon
extern const char* const kScrollBarClass;  // scroll bar
extern const char* const kTrackbarClass;   // slider

// Button styles.
enum : uint32_t {
  kButtonPush = 0x0000,
  kButtonDefPush = 0x0001,
  kButtonGroupBox = 0x0007,
};
// Edit styles.
enum : uint32_t {
  kEditLeft = 0x0000,
  kEditMultiLine = 0x0004,
  kEditAutoVScroll = 0x0040,
  kEditAutoHScroll = 0x0080,
  kEditReadOnly = 0x0800,
  kEditWantReturn = 0x1000,
};
// List box styles.
enum : uint32_t {
  kListNotify = 0x0001,
  kListSort = 0x0002,
};
// Static styles.
enum : uint32_t {
  kStaticLeft = 0x0000,
  kStaticCenter = 0x0001,
  kStaticRight = 0x0002,
  kStaticIcon = 0x0003,  // the text names an icon registered with RegisterIcon
};
// Scroll bar styles.
enum : uint32_t {
  kScrollHorz = 0x0000,
  kScrollVert = 0x0001,
};
// Trackbar styles.
enum : uint32_t {
  kTrackAutoTicks = 0x0001,
};

// Notification codes.
enum : uint16_t {
  kButtonClicked = 0,
  kListSelChange = 1,
  kListDblClk = 2,
  kEditSetFocus = 0x0100,   // posted: it arrives after the click that gave the focus, caret placed
  kEditKillFocus = 0x0200,  // posted
  kEditChange = 0x0300,     // after the text changed (also when the program sets it)
  kEditUpdate = 0x0400,     // the user is about to change the text (not sent for program writes)
};
// Scroll codes (kMsgHScroll / kMsgVScroll).
enum : uint16_t {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEndScroll = 8,
};
// Trackbar codes use the same numbers: line up/down, page up/down, thumb position (4), thumb track (5),
// top (6), bottom (7), end track (8).
constexpr uint16_t kTrackThumbTrack = 5;
constexpr uint16_t kTrackEndTrack = 8;

// Answer to kMsgCtlColorEdit: the handler fills in the colours and returns nonzero.
struct ControlColors {
  Color text = 0;
  Color background = 0xFFFFFF;
};

// The control with that number among the window's children, or none.
WindowId GetControl(WindowId parent, int controlId);
int GetControlId(WindowId control);

// Edit
bool EditGetCaretPos(WindowId edit, Point* out);  // caret position in the box's client coordinates
Rect EditGetFormatRect(WindowId edit);
// Where the text is laid out inside the box (may lie partly outside it); redraw when asked.
void EditSetFormatRect(WindowId edit, const Rect& rect, bool redraw);
void EditSetSelection(WindowId edit, int start, int end);

// List box
// An entry keeps the bytes it is given and gives them back as they are; it shows them as UTF-8 when they
// are valid UTF-8, else as Windows-1252. A click on an entry notifies a selection change, also when the
// entry was selected already.
int ListAddString(WindowId list, const std::string& text);  // index of the new entry
int ListGetCount(WindowId list);
std::string ListGetText(WindowId list, int index);
int ListGetSelection(WindowId list);              // -1 when none
void ListSetSelection(WindowId list, int index);  // no notification; -1 clears

// Trackbar
void TrackbarSetRange(WindowId track, int minimum, int maximum, bool redraw);
void TrackbarSetPos(WindowId track, int position, bool redraw);
int TrackbarGetPos(WindowId track);
int TrackbarGetMin(WindowId track);
int TrackbarGetMax(WindowId track);

// Scroll bar
void ScrollBarSetRange(WindowId bar, int minimum, int maximum, bool redraw);
// Moves the thumb, within the range, as the program's own change: no notification.
void ScrollBarSetPos(WindowId bar, int position, bool redraw);

// Fonts for controls (a box's text font).
struct FontSpec;
void SetControlFont(WindowId control, const FontSpec& font, bool redraw);

}  // namespace plat
