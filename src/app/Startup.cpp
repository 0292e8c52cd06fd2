#include "app/Startup.h"

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/RememberedChoices.h"
#include "app/ReviewDueCommand.h"
#include "app/ReviewSettings.h"
#include "base/AppTitle.h"
#include "record/RecordKeeper.h"
#include "app/SoundOptions.h"
#include "app/ZoomOptions.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "resources/MainResources.h"

namespace {
constexpr int32_t kMinWidth = 640;
constexpr int32_t kMinHeight = 440;

void ReadSettings() {
  ReadRememberedChoices();
  App().choices.loadedTileSet = nullptr;
  App().choices.level = 5;
  App().choices.newGameDialog = plat::kNoWindow;
}
}  // namespace

plat::WindowId StartTessora(AppContext& context) {
  UseAppContext(&context);
  ReadSettings();
  if (plat::AnotherInstanceRunning())
    plat::ShowMessageBox(plat::kNoWindow, "'Tessora' is already running.", kAppTitle,
                         plat::kBoxTaskModal | plat::kBoxIconWarning);
  // Every process has its own class registry here, so the class is registered even when another
  // copy of the program runs.
  if (!plat::IsClassRegistered(kMainWindowClass)) RegisterMainWindowClass();
  // The learning record is read once, before the first Game counts into it.
  ReloadReviewPolicy();
  App().keeper.Open();

  plat::WindowId& mainWindow = context.mainWindow;
  mainWindow = plat::CreateWindow(0, kMainWindowClass, kAppTitle, plat::kStyleOverlappedWindow,
                                  plat::kUseDefault, plat::kUseDefault, plat::kUseDefault, plat::kUseDefault,
                                  plat::kNoWindow, 0, nullptr);
  if (mainWindow == plat::kNoWindow) return plat::kNoWindow;
  ApplyZoom(mainWindow, ReadZoomSetting());
  plat::Rect outer;
  if (plat::GetWindowRect(mainWindow, &outer) && (outer.Width() < kMinWidth || outer.Height() < kMinHeight))
    plat::MoveWindow(mainWindow, 0, 12, kMinWidth, kMinHeight, true);
  // The player may resize the window, down to the size it starts with at the least.
  plat::SetMinimumWindowSize(mainWindow, kMinWidth, kMinHeight);
  plat::ShowWindow(mainWindow, true);
  plat::UpdateWindow(mainWindow);
  SetNoSound(mainWindow);
  RefreshReviewDueItem(mainWindow);
  // The player's own choice, once made, holds over the silent start.
  RestoreSoundChoice(mainWindow);
  return mainWindow;
}

int RunTessora(AppContext& context, int argc, char** argv) {
  plat::InitPlatform(argc, argv);
  if (StartTessora(context) == plat::kNoWindow) return 1;
  return plat::RunMessageLoop();
}
