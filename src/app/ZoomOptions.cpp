#include "app/ZoomOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/AppState.h"
#include "board/Screen.h"
#include "game/Game.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "resources/MainResources.h"

namespace {
constexpr int kSmallest = kZoomSteps[0];
constexpr int kLargest = kZoomSteps[sizeof kZoomSteps / sizeof kZoomSteps[0] - 1];

// Whether every Screen still to be played keeps all its tiles on the board at the window's present zoom.
bool GameFitsTheBoard(plat::WindowId window) {
  if (currentGame == nullptr || currentGame->IsFinished()) return true;
  for (int32_t i = currentGame->CurrentScreenIndex(); i >= 0 && i < currentGame->screens.Count(); ++i) {
    const Screen* screen = currentGame->screens.At(i);
    if (screen != nullptr && !screen->IsSolved() && !screen->RemainingFit(window)) return false;
  }
  return true;
}

void GreyItem(plat::MenuId menu, int command, bool grey) {
  uint32_t state = 0;
  if (!plat::GetMenuItemState(menu, command, &state)) return;
  state = grey ? (state | plat::kMenuStateGrayed) : (state & ~plat::kMenuStateGrayed);
  plat::SetMenuItemState(menu, command, state);
}
}  // namespace

int ReadZoomSetting() {
  std::string value;
  plat::ReadProfileString("Defaults", "Zoom", "", &value, 16, kSettingsFile);
  if (value.empty()) return kSmallest;
  errno = 0;
  char* end = nullptr;
  const long percent = std::strtol(value.c_str(), &end, 10);
  if (errno != 0 || end == value.c_str() || *end != '\0' || percent < kSmallest || percent > kLargest)
    return kSmallest;
  return static_cast<int>(percent);
}

int NextZoom(int current, bool up) {
  if (up) {
    for (int step : kZoomSteps)
      if (step > current) return step;
    return current;
  }
  int below = current;
  for (int step : kZoomSteps)
    if (step < current) below = step;
  return below;
}

void ApplyZoom(plat::WindowId window, int percent) {
  plat::SetWindowZoom(window, percent);
  if (plat::MenuId menu = plat::GetMenu(window)) {
    GreyItem(menu, kCmdZoomIn, percent >= kLargest);
    GreyItem(menu, kCmdZoomOut, percent <= kSmallest);
  }
  if (currentGame == nullptr || currentGame->IsFinished()) return;
  for (int32_t i = currentGame->CurrentScreenIndex(); i >= 0 && i < currentGame->screens.Count(); ++i) {
    Screen* screen = currentGame->screens.At(i);
    // A solved Screen has nothing to lay out.
    if (screen != nullptr) screen->LayOutRemaining(window);
  }
  plat::InvalidateRect(window, nullptr, true);
}

void ZoomCommand(plat::WindowId window, int command) {
  const int current = plat::GetWindowZoom(window);
  const int percent = command == kCmdActualSize ? kSmallest : NextZoom(current, command == kCmdZoomIn);
  if (percent == current) return;
  if (percent > current) {
    // A Game in play keeps every tile on the board: a zoom under which some would run off its
    // bottom is refused, and the player zooms in once fewer tiles are left.
    plat::SetWindowZoom(window, percent);
    const bool fits = GameFitsTheBoard(window);
    plat::SetWindowZoom(window, current);
    if (!fits) return;
  }
  ApplyZoom(window, percent);
  plat::WriteProfileString("Defaults", "Zoom", std::to_string(percent).c_str(), kSettingsFile);
}
