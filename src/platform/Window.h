#pragma once

// Windows, messages and the message loop.
//
// A window is named by a WindowId, an entry in a registry: an id stays
// checkable (IsWindow) after its window is gone and is never reused.
// Messages carry two parameters as in a classic window system; the numeric
// message codes below are the ones the rest of the program relies on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace plat {

class DrawContext;
struct MenuTemplate;

using WindowId = uint32_t;  // 0 names no window
constexpr WindowId kNoWindow = 0;

using WParam = uintptr_t;
using LParam = intptr_t;
using Result = intptr_t;

using WindowProc = Result (*)(WindowId window, uint32_t message, WParam wParam, LParam lParam);

// Message codes.
enum : uint32_t {
  kMsgCreate = 0x0001,      // lParam: const CreateInfo*
  kMsgDestroy = 0x0002,     // delivered once, just before the window goes
  kMsgMove = 0x0003,        // lParam: client origin in screen coordinates, x low 16 bits, y high 16 bits
  kMsgSize = 0x0005,        // lParam: client width low 16 bits, height high 16 bits
  kMsgActivate = 0x0006,    // wParam: 0 inactive, 1 active
  kMsgPaint = 0x000F,       // the handler calls BeginPaint
  kMsgClose = 0x0010,       // default handling destroys the window
  kMsgKeyDown = 0x0100,     // wParam: key code; lParam: kKeyRepeated for the repeats of a held key
  kMsgInitDialog = 0x0110,  // lParam: the parameter given to RunModalDialog
  kMsgCommand = 0x0111,  // wParam: id low 16 bits, notification high 16 bits; lParam: control WindowId or 0
  kMsgTimer = 0x0113,    // wParam: timer id
  kMsgHScroll = 0x0114,  // wParam: code low 16 bits, position high 16 bits; lParam: control WindowId
  kMsgVScroll = 0x0115,  // likewise
  kMsgInitMenu = 0x0116,  // just before a menu of the bar opens (its items may change); wParam: its position
  kMsgCtlColorEdit = 0x0133,  // wParam: ControlColors*; lParam: control WindowId; nonzero result applies them
  kMsgMouseMove = 0x0200,    // wParam: kMouseLeftHeld while the left button is down; lParam as below
  kMsgLButtonDown = 0x0201,  // lParam: x low 16 bits, y high 16 bits (client coordinates)
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDblClk = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgMouseWheel = 0x020A,  // wParam: the turn in its high 16 bits, signed, 120 a notch, positive away
                            // from the user (up); lParam: the pointer in client coordinates, as above
  kMsgUser = 0x0400,  // first code free for the program's own messages
};

constexpr LParam kKeyRepeated = 0x40000000;
// The mouse move message's flag for a drag with the left button.
constexpr WParam kMouseLeftHeld = 0x0001;

// Window styles.
enum : uint32_t {
  kStylePopup = 0x80000000u,
  kStyleChild = 0x40000000u,
  kStyleVisible = 0x10000000u,
  kStyleDisabled = 0x08000000u,
  kStyleCaption = 0x00C00000u,
  kStyleBorder = 0x00800000u,
  kStyleDlgFrame = 0x00400000u,
  kStyleVScroll = 0x00200000u,
  kStyleHScroll = 0x00100000u,
  kStyleSysMenu = 0x00080000u,
  kStyleThickFrame = 0x00040000u,
  kStyleGroup = 0x00020000u,
  kStyleTabStop = 0x00010000u,
  kStyleMinimizeBox = 0x00020000u,
  kStyleMaximizeBox = 0x00010000u,
  kStyleOverlappedWindow = 0x00CF0000u,
};

// Extended window styles.
enum : uint32_t {
  kExStyleTopmost = 0x00000008u,
  kExStyleWindowEdge = 0x00000100u,
  kExStyleClientEdge = 0x00000200u,
};

// Class styles.
enum : uint32_t {
  kClassVRedraw = 0x0001,
  kClassHRedraw = 0x0002,
  kClassDoubleClicks = 0x0008,
};

// Position or size that lets the platform choose (for top-level windows).
constexpr int32_t kUseDefault = INT32_MIN;

using IconId = uint32_t;  // 0 names no icon

struct WindowClass {
  std::string name;
  uint32_t style = 0;
  WindowProc proc = nullptr;
  bool hasBackground = true;  // erase with `background` when invalidated with erasing
  Color background = 0xFFFFFF;
  IconId icon = 0;
  const MenuTemplate* menu = nullptr;  // top-level windows of this class get this menu
};

struct CreateInfo {
  void* createParam = nullptr;
  WindowId parent = kNoWindow;
  Rect rect;  // as given to CreateWindow
  uint32_t style = 0;
};

// Registers a window class; returns its atom, or 0 when the name is taken or the class is unusable.
uint16_t RegisterWindowClass(const WindowClass& windowClass);
bool IsClassRegistered(const std::string& name);

// Creates a window of a registered class or of a control class (Controls.h).
// With kStyleChild, x/y are in the parent's client coordinates and `childId` is the control number;
// otherwise the window is top-level, x/y/width/height are its outer rectangle in screen coordinates
// and `parent` is its owner (or none). The create message reaches the procedure before this returns,
// followed by the size and move messages; a create handler that returns -1 makes the creation fail.
// Returns kNoWindow on failure.
WindowId CreateWindow(uint32_t exStyle, const std::string& className, const std::string& title,
                      uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height, WindowId parent,
                      int childId, void* createParam);

bool DestroyWindow(WindowId window);  // destroys children first; the destroy message is delivered
bool IsWindow(WindowId window);

// Per-window storage for the program (an object pointer, say); null until set.
void SetWindowData(WindowId window, void* data);
void* GetWindowData(WindowId window);

// Default handling: close destroys the window, everything else returns 0.
Result DefaultHandler(WindowId window, uint32_t message, WParam wParam, LParam lParam);

// Queues a message (delivered in order by the message loop, also inside nested loops). False when
// the window is gone.
bool PostMessage(WindowId window, uint32_t message, WParam wParam, LParam lParam);
// Queues a message once the window's first frame is on the screen (at once when it already is), so
// that drawing which can wait does not hold up the first sight of the window. False when it is gone.
bool PostMessageAfterFirstFrame(WindowId window, uint32_t message, WParam wParam, LParam lParam);
// Queues a call, run by the message loop (also inside nested loops) after what is queued already;
// dropped when the window is gone before it runs. False when the window is gone now.
bool PostClosure(WindowId window, std::function<void()> task);
// Calls the window's procedure at once; 0 when the window is gone.
Result SendMessage(WindowId window, uint32_t message, WParam wParam, LParam lParam);

// Runs the message loop until PostQuit; returns the quit code.
int RunMessageLoop();
void PostQuit(int code);
// Handles every message already queued, then returns (for tests and for start-up).
void ProcessPendingMessages();
// How many times the message loop has run out of queued input and messages and waited for more (each
// ProcessPendingMessages counts once too). Input handled while the count is still what it was at some
// moment had arrived before that moment, for instance during a wait that handled nothing.
uint64_t IdleCount();

// Geometry. The client rectangle always has left = top = 0.
Rect GetClientRect(WindowId window);
// Outer rectangle in screen coordinates; false when the window is gone.
bool GetWindowRect(WindowId window, Rect* out);
bool MoveWindow(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
// The smallest outer size a top-level window with a thick frame can be given, by the user or by
// MoveWindow; false when the window is gone or not such a window.
bool SetMinimumWindowSize(WindowId window, int32_t width, int32_t height);
// Moves an owned top-level window, keeping its size, so that its outer rectangle is centred on its
// owner's, then pushed inside the free area of the owner's screen (its top-left corner last) where it
// would stand out. Our own windows call it once their size is known. False when the window is gone or
// has no owner.
bool CentreOnOwner(WindowId window);
Point ClientToScreen(WindowId window, Point p);
void SetTopmost(WindowId window);

void ShowWindow(WindowId window, bool show);
bool IsWindowVisible(WindowId window);
void SetWindowText(WindowId window, const std::string& text);
std::string GetWindowText(WindowId window);
int GetWindowTextLength(WindowId window);
void EnableWindow(WindowId window, bool enable);
bool IsWindowEnabled(WindowId window);
// For a child, its parent; for a top-level window, its owner.
WindowId GetParent(WindowId window);
void SetActiveWindow(WindowId window);
WindowId GetActiveWindow();
void SetFocus(WindowId window);
WindowId GetFocus();
std::string GetClassName(WindowId window);
uint32_t GetWindowStyle(WindowId window);

// Painting. Invalidation accumulates a region; erasing fills it with the class background
// when it is painted. The paint message is delivered when the loop is idle, or at once by UpdateWindow.
void InvalidateRect(WindowId window, const Rect* rect, bool erase);  // null rect: the whole client area
// Paints the invalid part now (sends the paint message) and puts the result on the screen before returning.
void UpdateWindow(WindowId window);
// Inside the paint message: a context clipped to the invalid part (erased first when asked), and that
// part as `paintRect`. The invalid region is emptied.
std::unique_ptr<DrawContext> BeginPaint(WindowId window, Rect* paintRect);
// A context for the whole client area at any time. What it draws reaches the screen when the context
// is released, before the thread waits (ShowDrawing) and when the loop next runs, so that each
// drawing shows at once also while the thread blocks with the context open (animations). Null when
// the window is gone or has no surface (controls).
std::unique_ptr<DrawContext> GetDC(WindowId window);
// Puts on the screen whatever window contexts drew that is not shown yet. Waits call it first.
void ShowDrawing();

// Zoom of a top-level window and its children, in percent (100: none). It multiplies the screen's
// device pixel ratio: the logical client area becomes the window's size divided by the zoom, mouse
// positions and child windows follow, and the surfaces are redrawn at the new resolution (a size
// message and a full repaint follow a change).
void SetWindowZoom(WindowId window, int percent);
int GetWindowZoom(WindowId window);
// The client area's logical size that the window would have at `percent`, as GetClientRect would
// give it then; nothing changes. An empty size for a window that is gone, minimised or not top-level.
Size ClientSizeAtZoom(WindowId window, int percent);

// Timers that deliver kMsgTimer with wParam = id every `ms` (from the loop, also inside nested loops);
// setting an existing id restarts it. They end with their window.
bool SetWindowTimer(WindowId window, uint32_t id, uint32_t ms);
bool KillWindowTimer(WindowId window, uint32_t id);

// A repeating timer owned by the thread; the callback receives the timer id and the tick count.
using TimerCallback = void (*)(uint32_t timerId, uint32_t tick);
uint32_t SetThreadTimer(uint32_t ms, TimerCallback callback);  // 0 on failure
bool KillThreadTimer(uint32_t timerId);

// Sets the window's icon (top-level windows).
void SetWindowIcon(WindowId window, IconId icon);

}  // namespace plat
