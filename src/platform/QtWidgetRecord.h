#pragma once

// Private to the window part of the platform layer: the registry record behind a WindowId and the
// helpers that the window, control, dialog and menu files share. Includes Qt.

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Internal.h"
#include "platform/Window.h"

class QMenuBar;

namespace plat::detail {

// The Qt property that names the window a widget belongs to.
inline constexpr const char* kWindowIdProperty = "tessoraWindowId";

struct ClassRecord {
  WindowClass info;
  uint16_t atom = 0;
  bool control = false;  // one of the built-in control classes
};

// The class of the windows that modal dialogs run in.
inline constexpr const char* kDialogClassName = "#TessoraDialog";
inline bool IsDialogClass(const ClassRecord& windowClass) {
  return windowClass.info.name == kDialogClassName;
}

struct DialogState;

struct WindowRecord {
  WindowId id = kNoWindow;
  const ClassRecord* windowClass = nullptr;
  WindowProc proc = nullptr;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  WindowId parent = kNoWindow;  // the parent of a child, the owner of a top-level window
  int controlId = 0;
  void* userData = nullptr;
  bool topLevel = false;
  bool destroying = false;

  // For top-level windows `frame` is the Qt window and `client` the widget below its menu bar; for
  // children both name the same widget (for controls, the Qt control itself).
  QPointer<QWidget> frame;
  QPointer<QWidget> client;
  QMenuBar* menuBar = nullptr;
  uint32_t menu = 0;

  // The retained picture of the client area (windows of our own classes only), in device pixels: the
  // client area's logical pixels times `resolution.scale` (the screen's ratio times the zoom). Only
  // its rows from `filledTop` up to `filledBottom` hold pixels of their own; every other row is all class
  // background (SurfaceBackground), and its memory is neither written nor read: a window that has only
  // been erased is painted with that colour directly, and rows get their pixels (FillBlankSurface) when
  // something first draws on them or reads them.
  QImage surface;
  int filledTop = 0;
  int filledBottom = 0;
  Resolution resolution;
  int zoom = 100;   // a top-level window's zoom in percent; children follow their top-level window
  QRegion unshown;  // widget pixels drawn by window contexts and not yet put on the screen
  QRegion invalid;
  bool erase = false;
  bool paintBegun = false;  // BeginPaint ran during the current paint message
  QSize lastSize{-1, -1};
  QPoint lastOrigin{INT32_MIN, INT32_MIN};

  std::map<uint32_t, QTimer*> timers;
  std::string text;               // title or text of windows that Qt does not keep for us
  DialogState* dialog = nullptr;  // set for modal dialogs while they run
  bool programWrite = false;      // an edit's text is being set by the program
  QRect declaredGeometry;         // a static's rectangle as the program gave it
  bool minimized = false;         // a minimised window has an empty client area
  QMargins frameMargins;          // what the window manager adds around a top-level window
};

// A new record with a fresh id (ids are never reused), alive until MarkDestroyed.
WindowRecord& AddRecord();
void MarkDestroyed(WindowId window);
// The live record of a window, or null.
WindowRecord* FindRecord(WindowId window);
// Records of every live window, in creation order.
std::vector<WindowRecord*> AllRecords();
const ClassRecord* FindClass(const std::string& name);

// Makes a control widget for a built-in control class (in Controls code); null for other classes.
QWidget* CreateControlWidget(WindowRecord& record, const std::string& className, const std::string& text,
                             QWidget* parentWidget);
// Qt changes that follow SetWindowText on a control; false when `record` is no control.
bool SetControlText(WindowRecord& record, const std::string& text);
bool GetControlText(const WindowRecord& record, std::string* out);
// A one-line static text that is wider than its control grows to show it whole (the system font here
// is wider than the one the layouts were made for); taller statics wrap their words instead.
void FitStaticText(WindowRecord& record);
// Asks the parent for an edit's colours and applies them.
void ApplyEditColors(WindowRecord& record);

// The zoom in force for a window (its top-level window's), and logical <-> widget pixels under it.
int ZoomOf(const WindowRecord& record);
QPoint ToLogical(const WindowRecord& record, const QPointF& widgetPoint);
QRect ToWidget(int zoom, const QRect& logical);
// The client area in logical pixels.
QSize LogicalClientSize(const WindowRecord& record);
// The widget pixels that show a rectangle of the surface's (device) pixels.
QRect ShownArea(const WindowRecord& record, const QRect& device);

// The colour a window's surface is erased to: its class background, white for a class without one.
QColor SurfaceBackground(const WindowRecord& record);
// Whether no row of a window's surface holds pixels of its own: it is all background.
inline bool SurfaceBlank(const WindowRecord& record) { return record.filledTop >= record.filledBottom; }
// Makes the whole surface background again, without writing it.
inline void BlankSurface(WindowRecord& record) { record.filledTop = record.filledBottom = 0; }
// Gives the rows of the surface that `device` reaches (all of them without it) their pixels, the
// background, unless they have them, before they are drawn on or read directly.
void FillBlankSurface(WindowRecord& record, const QRect& device);
void FillBlankSurface(WindowRecord& record);

// Remembers widget pixels that a window context drew, to be shown by ShowDrawing.
void QueueShow(WindowRecord& record, const QRect& widgetArea);
// Hands what the window system's connection holds to the display server, and reads what the server
// sent into the toolkit's own queue, without delivering any of it to a window. Under X11 a repaint
// reaches the server by itself; a Wayland client sends its requests (a new picture among them) and
// reads its input only when the loop wakes, which a thread that waits without the loop never does.
void ServiceDisplayConnection();

// Called by the client widget and the frame when Qt reports a change.
void SyncClientSize(WindowRecord& record);
void SyncClientOrigin(WindowRecord& record);
void LayoutFrame(WindowRecord& record);
// Minimising empties the client area (size message 0 x 0); restoring brings the size back.
void SyncMinimized(WindowRecord& record, bool minimized);
// Sets a top-level frame's geometry (not counting decorations); frames without a thick border keep
// the size the program gives them, as the user cannot resize them.
void SetFrameGeometry(WindowRecord& record, const QRect& geometry);
// Places a top-level window by its outer rectangle: the frame the window manager adds (or says it
// will add) is taken off for the window's own geometry.
void PlaceOuter(WindowRecord& record, const QRect& outer);
// The window manager has framed the window or changed its frame: the outer rectangle stays where
// it was meant to be.
void FrameExtentsChanged(QWidget* frame);
// A disabled window that the user activates hands the activation to the enabled window it owns
// (the one that disabled it); false when it owns none.
bool ActivateOwnedWindow(WindowRecord& owner);

// Builds the menu bar of a top-level window from its class's template (in Menu code).
void AttachMenu(WindowRecord& record, const MenuTemplate& menuTemplate);
void ReleaseMenu(WindowRecord& record);

// Painting of pending invalid regions (the loop calls it when idle).
void SchedulePaint();
void PaintPendingWindows();
void PaintWindowNow(WindowRecord& record);

// Qt <-> UTF-8.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

inline LParam PackPoint(int x, int y) {
  return static_cast<LParam>((static_cast<uint32_t>(x) & 0xFFFFu) |
                             ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}
inline WParam PackWord(uint32_t low, uint32_t high) {
  return static_cast<WParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}

}  // namespace plat::detail
