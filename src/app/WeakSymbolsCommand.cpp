#include "app/WeakSymbolsCommand.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/GameFlow.h"
#include "app/GamePause.h"
#include "app/RecordTileSet.h"
#include "app/ReviewSettings.h"
#include "app/WritingCommand.h"
#include "base/AppTitle.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"
#include "record/WeakPairs.h"
#include "record/WeakSymbolsWindow.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"

namespace {
}  // namespace

int ShowWeakSymbols(plat::WindowId mainWindow) {
  // The open window borrows the TileSet that another view could replace.
  if (BringForwardInstead(App().windows.weakSymbols)) return 0;
  const RecordView view = ViewOfRecord();
  const ReviewPolicy& policy = App().policy;
  std::vector<PairCounts> weak;
  bool played = false;
  if (view.tileSet != nullptr) {
    const PlayerRecord record =
        App().keeper.RecordOf(*view.tileSet, view.tileSetFileName, view.playerName, Direction::Read);
    weak = WeakPairs(record, *view.tileSet, policy, App().Now());
    played = std::any_of(record.pairs.begin(), record.pairs.end(),
                         [](const PairCounts& counts) { return counts.shown > 0 || !counts.schedule.IsNew(); });
  }
  if (weak.empty()) {
    plat::ShowMessageBox(mainWindow,
                         played ? "No weak symbols with this TileSet: you remember every pair you have played."
                                : "No games played yet with this TileSet.",
                         kAppTitle, plat::kBoxOk);
    return 0;
  }
  auto* window = new (std::nothrow) WeakSymbolsWindow(
      mainWindow, view.tileSet, std::move(weak), [mainWindow](const std::vector<PairKey>& pairs) {
        plat::PostClosure(mainWindow, [mainWindow, pairs] { PractiseCommand(mainWindow, pairs); });
      });
  if (window == nullptr) return 0;
  window->SetPolicy(policy);
  window->SetNow(App().Now());
  if (view.tileSet->HasStrokeFaces())
    window->SetWriteHandler([mainWindow](const std::vector<PairKey>& pairs) {
      // The writing window works on the current TileSet: the one shown becomes it.
      AdoptRecordTileSet();
      WriteTheseLater(mainWindow, pairs);
    });
  const plat::WindowId opened = OpenRecordWindow(window, view.playerName, view.tileSetFileName);
  if (opened != plat::kNoWindow) App().windows.weakSymbols = opened;
  return 0;
}

plat::WindowId LastWeakSymbolsWindow() { return App().windows.weakSymbols; }

int PractiseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  if (pairs.size() < kMinPracticePairs) return 0;
  if (App().GameStartOpen()) return 0;
  return StartRecordGame(mainWindow, pairs, GameKind::kPractice);
}
