#include "windows/PhPtWin.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The arrow, tip at (1, 1), in client coordinates.
const plat::Point kArrow[8] = {{1, 1}, {19, 14}, {8, 11}, {22, 30}, {17, 30}, {5, 13}, {1, 20}, {1, 1}};

char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

PhPtWin::PhPtWin(plat::WindowId parent, const plat::Rect& rect, const char* text) : text_(CopyText(text)) {
  if (Create(parent, rect) != 0 || !plat::IsWindow(Window())) return;
  plat::SetTopmost(Window());
}

PhPtWin::~PhPtWin() { delete[] text_; }

uint32_t PhPtWin::WindowStyle() const { return plat::kStylePopup | plat::kStyleVisible | plat::kStyleBorder; }

plat::Result PhPtWin::HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                                    plat::LParam lParam) {
  switch (message) {
    case plat::kMsgCreate:
      plat::SetWindowTimer(hwnd, kBlinkTimer, kBlinkMilliseconds);
      break;
    case plat::kMsgMove:
      // A moved hint shows its normal colours again until the next tick.
      plat::InvalidateRect(hwnd, nullptr, true);
      return 0;
    case plat::kMsgPaint:
      Paint(hwnd);
      return 0;
    case plat::kMsgTimer: {
      const plat::Rect client = plat::GetClientRect(hwnd);
      if (std::unique_ptr<plat::DrawContext> dc = plat::GetDC(hwnd)) dc->InvertRect(client);
      break;
    }
    default:
      break;
  }
  return plat::DefaultHandler(hwnd, message, wParam, lParam);
}

void PhPtWin::Paint(plat::WindowId hwnd) {
  // The first paint fits the window to its text before painting begins: resizing replaces the
  // window's surface, which a paint context must not be drawing on. A context of its own measures
  // with the same default font.
  if (!sized_) {
    if (std::unique_ptr<plat::DrawContext> measure = plat::CreateMemoryContext(1, 1)) FitToText(*measure);
  }
  plat::Rect paintRect;
  std::unique_ptr<plat::DrawContext> dc = plat::BeginPaint(hwnd, &paintRect);
  if (!dc) return;
  plat::Rect client = plat::GetClientRect(hwnd);
  dc->FillPolygon(kArrow, 8, plat::BlackBrush());
  client.top += textOffset_;
  dc->DrawText(text_ != nullptr ? text_ : kNoText, -1, &client, 0);
}

int PhPtWin::FitToText(plat::DrawContext& dc) {
  sized_ = 1;
  if (text_ == nullptr) return kFitNoText;
  const plat::WindowId window = Window();
  plat::Rect rect = plat::GetClientRect(window);
  rect.top += textOffset_;
  dc.DrawText(text_, -1, &rect, plat::kTextCalcRect);
  rect.top -= textOffset_;
  rect.Inflate(2, 2);
  // Only the size changes: the corner stays where PlaceBeside put it, so the arrow keeps pointing at
  // its target.
  plat::Rect outer;
  if (!plat::GetWindowRect(window, &outer)) return kFitted;
  plat::MoveWindow(window, outer.left, outer.top, rect.Width(), rect.Height(), true);
  return kFitted;
}

int PhPtWin::PlaceBeside(plat::WindowId window, int32_t dx, int32_t dy) {
  const plat::WindowId self = Window();
  if (window == plat::kNoWindow || self == plat::kNoWindow) return kPlaceNoWindow;
  plat::Rect target;
  if (!plat::GetWindowRect(window, &target)) return kPlaceTargetUnreadable;
  plat::Rect own;
  if (!plat::GetWindowRect(self, &own)) return kPlaceOwnUnreadable;
  plat::MoveWindow(self, target.right + dx, target.bottom + dy, own.Width(), own.Height(), true);
  return kPlaced;
}
