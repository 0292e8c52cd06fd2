/*
 * Gathers the current player's review history into a FitRequest, per direction, and opens the
 * fitting window on it. The window hands its results back through two callbacks, one storing
 * weights in the record and one writing the retention to the settings. A fitting window that is
 * already open is brought forward instead.
 */
#include "app/FitCommand.h"

#include <new>
#include <string>

#include "app/AppContext.h"
#include "app/GamePause.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "base/LearnerDay.h"
#include "base/PlayerNames.h"
#include "fitting/FitWindow.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"

namespace {
}  // namespace

int ShowFitSchedule(plat::WindowId mainWindow) {
  if (BringForwardInstead(App().windows.fit)) return 0;
  const RecordView view = ViewOfRecord();
  // The folded name is the key for reviews and weights in the record; the window gets the name
  // unfolded.
  const std::string player = FoldedPlayerName(view.playerName);
  const ReviewPolicy& policy = App().policy;
  RecordKeeper& keeper = App().keeper;
  keeper.Save();  // the Game in play's reviews count too
  const auto dayOf = [hour = policy.dayStartsAtHour](int64_t timeMs) {
    // Rounds down for times before zero as well, where plain division would round towards zero: -1
    // ms gives second -1, and so does -1000 ms.
    const int64_t seconds = timeMs >= 0 ? timeMs / 1000 : -((-timeMs + 999) / 1000);
    return LearnerDay(seconds, hour);
  };
  FitRequest request;
  request.playerName = view.playerName;
  request.readCards = FitCardsFrom(keeper.Store().Reviews(), player, Direction::Read, dayOf);
  request.writeCards = FitCardsFrom(keeper.Store().Reviews(), player, Direction::Write, dayOf);
  request.readFitted = keeper.Store().Weights(player, Direction::Read) != nullptr;
  request.writeFitted = keeper.Store().Weights(player, Direction::Write) != nullptr;
  request.retention = policy.retention;
  request.newPerDay = policy.newPerDay;
  // The name and window are captured by value, because this function's locals are gone once it has
  // returned.
  request.onWeights = [player, mainWindow](Direction direction, const FsrsWeights* weights) {
    App().keeper.Store().SetWeights(player, direction, weights, App().Now() * 1000);
    plat::InvalidateRect(mainWindow, nullptr, true);
  };
  request.onRetention = [](double retention) {
    // Adding 0.5 rounds to the nearest percent. Truncation alone could lose one: 0.29 * 100 is
    // slightly below 29 in a double and would be stored as 28.
    const std::string percent = std::to_string(static_cast<int>(retention * 100 + 0.5));
    plat::WriteProfileString("Defaults", "Retention", percent.c_str(), kSettingsFile);
    // The next Games, grades and windows schedule for it.
    ReloadReviewPolicy();
  };
  auto* window = new (std::nothrow) FitWindow(mainWindow, std::move(request));
  if (window == nullptr) return 0;
  if (!window->Build()) {
    delete window;
    return 0;
  }
  PauseGameWhileOpen(window);
  // Remembered so that the next call finds this window and brings it forward.
  App().windows.fit = window->Window();
  return 0;
}

plat::WindowId LastFitWindow() { return App().windows.fit; }
