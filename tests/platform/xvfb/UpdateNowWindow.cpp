// A window that turns red with UpdateWindow, draws a blue square through a window context that stays
// open, and then blocks the thread, for a screenshot taken from outside. Prints "READY x y bx by"
// (the screen positions of its client centre and of the square's centre) once it is blocking.

#include <cstdio>

#include "platform/DrawContext.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace {

using namespace plat;

Color fill = Rgb(255, 255, 255);

Result Proc(WindowId window, uint32_t message, WParam wParam, LParam lParam) {
  if (message == kMsgPaint) {
    Rect area;
    auto context = BeginPaint(window, &area);
    context->FillRect(GetClientRect(window), Brush{fill});
    return 0;
  }
  return DefaultHandler(window, message, wParam, lParam);
}

void BusyWait(uint32_t ms) {
  const uint32_t start = TickCount();
  while (TickCount() - start < ms) YieldProcessor();
}

}  // namespace

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  WindowClass windowClass;
  windowClass.name = "UpdateNowWin";
  windowClass.proc = Proc;
  windowClass.background = Rgb(255, 255, 255);
  RegisterWindowClass(windowClass);
  const WindowId window = CreateWindow(0, "UpdateNowWin", "Update now", kStylePopup | kStyleVisible, 0, 0,
                                       200, 150, kNoWindow, 0, nullptr);
  if (window == kNoWindow) return 1;
  // Let the window be mapped and exposed in white first.
  for (int i = 0; i < 50; ++i) {
    ProcessPendingMessages();
    YieldProcessor();
  }
  BusyWait(300);
  ProcessPendingMessages();

  fill = Rgb(255, 0, 0);
  InvalidateRect(window, nullptr, false);
  UpdateWindow(window);
  // As an animation draws: the context stays open while the thread blocks.
  auto context = GetDC(window);
  context->FillRect(Rect{10, 10, 40, 40}, Brush{Rgb(0, 0, 255)});
  const Rect client = GetClientRect(window);
  const Point centre = ClientToScreen(window, Point{client.right / 2, client.bottom / 2});
  const Point square = ClientToScreen(window, Point{25, 25});
  std::printf("READY %d %d %d %d\n", centre.x, centre.y, square.x, square.y);
  std::fflush(stdout);
  // No message is handled from here on: only what was put on the screen at once can be seen.
  BusyWait(1500);
  return 0;
}
