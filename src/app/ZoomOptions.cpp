#include "app/ZoomOptions.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "board/Screen.h"
#include "game/Game.h"
#include "platform/DrawContext.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "resources/MainResources.h"

namespace {
constexpr int kSmallest = kZoomSteps[0];
constexpr int kLargest = kZoomSteps[sizeof kZoomSteps / sizeof kZoomSteps[0] - 1];


// The height of the clock's line at the bottom of the board, which a zoomed board keeps free of tiles.
int32_t ClockLineHeight(plat::WindowId window) {
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
  plat::Size size;
  if (!dc || !dc->TextExtent("0", 1, &size)) return 0;
  return size.height;
}

// Whether every Screen still to be played keeps all its tiles on the board at `percent`, asked without
// zooming the window. Above 100 % the tiles also keep clear of the clock's line.
bool GameFitsTheBoard(plat::WindowId window, int percent) {
  if (App().game == nullptr || App().game->IsFinished()) return true;
  const int32_t reserved = percent > kSmallest ? ClockLineHeight(window) : 0;
  for (int32_t i = App().game->CurrentScreenIndex(); i >= 0 && i < App().game->screens.Count(); ++i) {
    const Screen* screen = App().game->screens.At(i);
    if (screen != nullptr && !screen->IsSolved() && !screen->RemainingFit(window, percent, reserved))
      return false;
  }
  return true;
}

// The largest step up to `most` at which the Game fits; the smallest step when none does.
int LargestFittingZoom(plat::WindowId window, int most) {
  int best = kSmallest;
  for (int step : kZoomSteps)
    if (step <= most && GameFitsTheBoard(window, step)) best = step;
  return best;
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
  App().chosenZoom = kSmallest;
  App().zoomUnsaved = false;
  if (value.empty()) return kSmallest;
  errno = 0;
  char* end = nullptr;
  const long percent = std::strtol(value.c_str(), &end, 10);
  if (errno != 0 || end == value.c_str() || *end != '\0' || percent < kSmallest || percent > kLargest)
    return kSmallest;
  App().chosenZoom = static_cast<int>(percent);
  return App().chosenZoom;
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
  if (App().game == nullptr || App().game->IsFinished()) return;
  for (int32_t i = App().game->CurrentScreenIndex(); i >= 0 && i < App().game->screens.Count(); ++i) {
    Screen* screen = App().game->screens.At(i);
    // A solved Screen has nothing to lay out.
    if (screen != nullptr) screen->LayOutRemaining(window);
  }
  plat::InvalidateRect(window, nullptr, true);
}

void ZoomCommand(plat::WindowId window, int command) {
  const int current = plat::GetWindowZoom(window);
  const int percent = command == kCmdActualSize ? kSmallest : NextZoom(current, command == kCmdZoomIn);
  if (percent == current) return;
  // A Game in play keeps every tile on the board: a zoom under which some would run off its bottom
  // is refused, and the player zooms in once fewer tiles are left.
  if (percent > current && !GameFitsTheBoard(window, percent)) return;
  App().chosenZoom = percent;
  ApplyZoom(window, percent);
  // Each step would rewrite the settings file and wait for the disk: it is written once the steps stop.
  App().zoomUnsaved = true;
  plat::SetWindowTimer(window, kZoomSaveTimer, kZoomSaveDelayMs);
}

void SaveChosenZoom(plat::WindowId window) {
  plat::KillWindowTimer(window, kZoomSaveTimer);
  if (!App().zoomUnsaved) return;
  App().zoomUnsaved = false;
  plat::WriteProfileString("Defaults", "Zoom", std::to_string(App().chosenZoom).c_str(), kSettingsFile);
}

void FitZoomForDeal(plat::WindowId window, const PtrVector<Tile>& source, int32_t limit) {
  if (App().zoomFitting || App().game == nullptr) return;
  // The largest step at which the Screens still to be played and the fullest Screen of this deal,
  // made at that step, keep every tile on the board.
  int best = kSmallest;
  for (int step : kZoomSteps) {
    if (step > App().chosenZoom) continue;
    const int32_t reserved = step > kSmallest ? ClockLineHeight(window) : 0;
    if (GameFitsTheBoard(window, step) && App().game->DealFits(source, limit, step, reserved)) best = step;
  }
  App().zoomFitting = true;
  ApplyZoom(window, best);
  App().zoomFitting = false;
  // While it deals, the Game has no Screen to play yet; the zoom's size messages must not take that
  // for a Game over and bring the start button.
  RemoveStartButton();
}

void FitZoomToGame(plat::WindowId window) {
  if (App().zoomFitting || App().game == nullptr || App().game->IsFinished()) return;
  App().zoomFitting = true;
  // At the same zoom too: on another client area the tiles take their places again.
  ApplyZoom(window, LargestFittingZoom(window, App().chosenZoom));
  App().zoomFitting = false;
}
