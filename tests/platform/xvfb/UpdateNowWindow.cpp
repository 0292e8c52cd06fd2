// A window that turns red with UpdateWindow and then blocks the thread, for a screenshot taken from
// outside. Prints "READY x y" (the screen position of its client centre) once it is blocking.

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
  const WindowId window =
      CreateWindow(0, "UpdateNowWin", "Update now", kStylePopup | kStyleVisible, 0, 0, 200, 150, kNoWindow, 0, nullptr);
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
  const Rect client = GetClientRect(window);
  const Point centre = ClientToScreen(window, Point{client.right / 2, client.bottom / 2});
  std::printf("READY %d %d\n", centre.x, centre.y);
  std::fflush(stdout);
  // No message is handled from here on: only what UpdateWindow put on the screen can be seen.
  BusyWait(1500);
  return 0;
}
