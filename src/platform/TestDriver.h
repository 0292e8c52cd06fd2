#pragma once

// Driving real windows from tests as a user would: the events go through the window system
// (Qt's event path), so notifications arrive exactly as for a person at the keyboard and mouse.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Window.h"

namespace plat::test {

// Mouse in client coordinates. A double click sends press, release, double click, release.
void Click(WindowId window, int32_t x, int32_t y);
void RightClick(WindowId window, int32_t x, int32_t y);
void DoubleClick(WindowId window, int32_t x, int32_t y);

// Turns the mouse wheel over the client point by `notches` (positive: up, away from the user).
void Wheel(WindowId window, int32_t x, int32_t y, int notches);

// Drags with the left button through the points, as a pen writes: a press at the first, a move to
// each further one with the button held, and a release at the last.
void Drag(WindowId window, const Point* points, int count);

// Minimises or restores a top-level window as its title bar buttons would.
void SetMinimized(WindowId window, bool minimized);

// Presses a push button with the mouse.
void PressButton(WindowId button);
// Replaces the text of an edit box by typing: select all, then one key press per character.
void TypeText(WindowId edit, const std::string& text);
// Presses a key in the window that has the focus in `window` (Enter: 0x0D, Escape: 0x1B).
void PressKey(WindowId window, int key);
// Presses a key combination ("Ctrl++") in the window, activating it first; menu shortcuts answer it.
void PressShortcut(WindowId window, const std::string& keys);
// Selects an entry of a list box with the mouse (the parent gets the selection-change notification).
void SelectListEntry(WindowId list, int index);
// Clicks the up (line up) or down (line down) arrow of a scroll bar.
void ClickScrollArrow(WindowId bar, bool up);
// Moves a trackbar's thumb as a drag would: thumb-track notifications, then end-track.
void DragTrackbar(WindowId track, int position);

// Opens menu number `index` of the window's bar as a click on it would, then closes it; the texts of
// its items as they showed ("" for a separator).
std::vector<std::string> OpenBarMenu(WindowId window, int index);

// Answers the message box that is open (shown by ShowMessageBox without a responder) by pressing the
// button with that answer (kIdOk ...); false when no box is open.
bool AnswerOpenMessageBox(int answer);
// The outer rectangle of the message box that is open, on the screen; false when none is open.
bool OpenMessageBoxRect(Rect* out);
// Runs the event loop (timers, posted messages, paints) for about `ms` milliseconds.
void RunLoopFor(uint32_t ms);

// The colour of a pixel of the window's retained surface (client coordinates).
Color SurfacePixel(WindowId window, int32_t x, int32_t y);
// The colour of a device pixel of the retained surface (the client area at the screen's ratio times
// the zoom), and that scale.
Color SurfaceDevicePixel(WindowId window, int32_t x, int32_t y);
double SurfaceScale(WindowId window);
// The colour of a pixel as the window shows it, Qt controls included (client coordinates); for
// controls, whose pictures Qt draws.
Color ShownPixel(WindowId window, int32_t x, int32_t y);
// Saves the window's retained surface as PNG.
bool SaveSurface(WindowId window, const std::string& path);

}  // namespace plat::test
