/*
 * Binds a window to a heap-allocated object for as long as the window lives. Create passes the
 * object along as the creation parameter, ChildWinProc stores it as the window's data, and later
 * messages go through that data to the virtual HandleMessage. The destroy message cuts the link
 * and deletes the object, so derived classes clean up in their destructors. The protected helpers
 * block the owner, paint and size.
 */
#include "windows/ChildWin.h"

#include <memory>

#include "platform/System.h"

namespace {

// One class for every kind; 0 until its registration succeeded, then kept for the process's life.
uint16_t classAtom = 0;

}  // namespace

plat::Result ChildWin::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                     plat::LParam lParam) {
  if (message == plat::kMsgLButtonDown) plat::Beep();
  // Posted, not sent: closing can end with ChildWinProc deleting this object, which must not
  // happen while this method runs.
  if (message == plat::kMsgRButtonDown) plat::PostMessage(hwnd, plat::kMsgClose, 0, 0);
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}

// The first object to register fixes the class for the process: later objects that find the atom
// set share it, whatever their own ClassStyle returns.
uint16_t ChildWin::RegisterWindowClass() {
  if (GetClassAtom() != 0) return GetClassAtom();
  plat::WindowClass windowClass;
  windowClass.name = ClassName();
  windowClass.style = ClassStyle();
  windowClass.proc = &ChildWin::ChildWinProc;
  windowClass.hasBackground = true;
  windowClass.background = 0xFFFFFF;
  const uint16_t atom = plat::RegisterWindowClass(windowClass);
  if (atom != 0) SetClassAtom(atom);
  return GetClassAtom();
}

const char* ChildWin::ClassName() const { return "ZT_ChildWin_124"; }
uint32_t ChildWin::WindowStyle() const { return 0x50000000u; }
uint32_t ChildWin::ExtendedWindowStyle() const { return 0; }
uint32_t ChildWin::ClassStyle() const { return 11; }
uint16_t ChildWin::GetClassAtom() const { return classAtom; }

uint16_t ChildWin::SetClassAtom(uint16_t atom) {
  if (classAtom != 0) return kChildWinAtomAlreadySet;
  classAtom = atom;
  return classAtom;
}

ChildWin::~ChildWin() {
  // On the usual path the window is already gone (it deleted this object); this only matters when
  // an object is deleted while its window lives, and the window is detached first so that the close
  // request cannot reach the object being deleted.
  if (window_ != plat::kNoWindow && plat::IsWindow(window_)) {
    if (plat::GetWindowData(window_) == this) plat::SetWindowData(window_, nullptr);
    plat::SendMessage(window_, plat::kMsgClose, 0, 0);
  }
}

int ChildWin::Create(plat::WindowId parent, const plat::Rect& rect) {
  window_ = plat::kNoWindow;
  parent_ = parent;
  if (GetClassAtom() == 0) RegisterWindowClass();
  if (GetClassAtom() == 0) return kChildWinNoClass;
  // window_ stays none until this call returns, so handlers that run during creation must use the
  // hwnd they are given, not Window().
  const plat::WindowId window =
      plat::CreateWindow(ExtendedWindowStyle(), ClassName(), "", WindowStyle(), rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, 0, this);
  window_ = window;
  return plat::IsWindow(window) ? kChildWinCreated : kChildWinNoWindow;
}

plat::Result ChildWin::ChildWinProc(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                    plat::LParam lParam) {
  // Storing the object before the lookup below lets it receive its own create message.
  if (message == plat::kMsgCreate) {
    const auto* info = reinterpret_cast<const plat::CreateInfo*>(lParam);
    plat::SetWindowData(hwnd, info != nullptr ? info->createParam : nullptr);
  }
  auto* object = static_cast<ChildWin*>(plat::GetWindowData(hwnd));
  if (object == nullptr) return plat::DefaultHandler(hwnd, message, wParam, lParam);
  if (message == plat::kMsgDestroy) {
    // Cleared first so that no further message reaches the dying object. HandleMessage never sees
    // the destroy message, and nothing after the delete may touch the object.
    plat::SetWindowData(hwnd, nullptr);
    // The window is going already: the destructor must not ask it to close a second time.
    object->window_ = plat::kNoWindow;
    delete object;
    return plat::DefaultHandler(hwnd, message, wParam, lParam);
  }
  return object->HandleMessage(hwnd, message, wParam, lParam);
}

void ChildWin::DisableOwner(plat::WindowId owner, plat::WindowId window) {
  if (plat::IsWindow(owner) && plat::GetParent(window) == owner) {
    plat::EnableWindow(owner, false);
    disabledOwner_ = owner;
  }
}

// The state is cleared and the handler swapped out before it runs, so a nested call returns at
// once. The handler runs even when the owner is already gone, but not when DisableOwner disabled
// nothing.
void ChildWin::EnableOwner() {
  if (disabledOwner_ == plat::kNoWindow) return;
  if (plat::IsWindow(disabledOwner_)) plat::EnableWindow(disabledOwner_, true);
  disabledOwner_ = plat::kNoWindow;
  std::function<void()> handler;
  handler.swap(ownerEnabled_);
  if (handler) handler();
}

plat::Result ChildWin::PaintGrey(plat::WindowId hwnd) {
  plat::Rect paintRect;
  std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(hwnd, &paintRect);
  if (dc) {
    dc->FillRect(plat::GetClientRect(hwnd), plat::LightGrayBrush());
    PaintContent(dc.get());
  }
  return 0;
}

void ChildWin::SizeClientAndCentre(const plat::Size& need) {
  plat::Rect outer;
  if (!plat::GetWindowRect(window_, &outer)) return;
  const plat::Rect client = plat::GetClientRect(window_);
  // Outer size less client size is the frame: an outer width of 416 around a client width of 400
  // turns a needed 320 into 336. Centring follows because it depends on the new size.
  const int32_t width = need.width + outer.Width() - client.Width();
  const int32_t height = need.height + outer.Height() - client.Height();
  plat::MoveWindow(window_, outer.left, outer.top, width, height, true);
  plat::CentreOnOwner(window_);
}

bool ChildWin::CreateOverOwner(plat::WindowId owner, int32_t width, int32_t height) {
  plat::Rect around{0, 0, width, height};
  if (!plat::GetWindowRect(owner, &around)) around = plat::Rect{0, 0, width, height};
  const plat::Rect guess{around.left, around.top, around.left + width, around.top + height};
  return Create(owner, guess) == 0 && plat::IsWindow(window_);
}

void ChildWin::PaintGreyAround(plat::DrawContext* dc, const plat::Rect& box, const plat::Rect& area) const {
  const plat::Rect client = plat::GetClientRect(window_);
  // Strips above, left, right and below, leaving the box and its frame to the caller. In a 400 by
  // 400 client area, the box {10, 10, 330, 330} gives a top strip {0, 0, 400, 9} and a left strip
  // {0, 9, 9, 331}.
  const plat::Rect outside[] = {{client.left, client.top, client.right, box.top - 1},
                                {client.left, box.top - 1, box.left - 1, box.bottom + 1},
                                {box.right + 1, box.top - 1, client.right, box.bottom + 1},
                                {client.left, box.bottom + 1, client.right, client.bottom}};
  plat::Rect part;
  for (const plat::Rect& r : outside)
    if (plat::IntersectRects(&part, r, area)) dc->FillRect(part, plat::LightGrayBrush());
}
