/*
 * Works out the record's figures first, then hands them to a new Progress window for the current
 * or remembered TileSet. The context keeps the id of the window opened, and the next call uses it
 * to bring that window forward instead of opening a second one.
 */
#include "app/ProgressCommand.h"

#include <new>
#include <string>

#include "app/AppContext.h"
#include "app/GamePause.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/WeakSymbolsCommand.h"
#include "base/AppTitle.h"
#include "platform/Dialog.h"
#include "platform/TextCodec.h"
#include "progress/ProgressWindow.h"
#include "record/RecordKeeper.h"
#include "record/TileSetReviews.h"

namespace {
}  // namespace

int ShowProgress(plat::WindowId mainWindow) {
  if (BringForwardInstead(App().windows.progress)) return 0;
  const RecordView view = ViewOfRecord();
  if (view.tileSet == nullptr) {
    TellTileSetUnreadable(mainWindow, view.tileSetFileName);
    return 0;
  }
  const PlayerRecord record = App().keeper.RecordOf(*view.tileSet, view.tileSetFileName, view.playerName, Direction::Read);
  // One moment serves both the review figures and the days, so the two parts of the window agree.
  const int64_t now = App().Now();
  ProgressFigures figures = FiguresOf(TileSetReviews(record, *view.tileSet), App().policy, now);
  FillDays(&figures, record.days, now, App().policy.dayStartsAtHour);
  auto* window = new (std::nothrow) ProgressWindow(mainWindow, view.tileSet, std::move(figures));
  if (window == nullptr) return 0;
  const plat::WindowId opened = OpenRecordWindow(window, view.playerName, view.tileSetFileName);
  // An opening that gives no window leaves the stored id as it was.
  if (opened != plat::kNoWindow) App().windows.progress = opened;
  return 0;
}

plat::WindowId LastProgressWindow() { return App().windows.progress; }
