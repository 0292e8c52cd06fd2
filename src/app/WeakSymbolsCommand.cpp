/*
 * Collects the player's weak pairs for reading and for writing, and shows them in one window, or a
 * message box when both lists are empty. The window's buttons lead on to a practice Game, the
 * writing window or the typing window. Each of these is posted to the main window with a copy of
 * the chosen pairs, so it runs later from the message loop and not inside the button's handler.
 */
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
#include "app/TypingCommand.h"
#include "app/WritingCommand.h"
#include "base/AppTitle.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"
#include "record/WeakPairs.h"
#include "progress/WeakSymbolsWindow.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"
#include "typing/TypingPairs.h"

namespace {
}  // namespace

int ShowWeakSymbols(plat::WindowId mainWindow) {
  // The open window borrows the TileSet that another view could replace.
  if (BringForwardInstead(App().windows.weakSymbols)) return 0;
  const RecordView view = ViewOfRecord();
  const ReviewPolicy& policy = App().policy;
  std::vector<PairCounts> weak;
  std::vector<PairCounts> weakWritten;
  bool played = false;
  const int64_t now = App().Now();
  if (view.tileSet != nullptr) {
    for (Direction direction : {Direction::Read, Direction::Write}) {
      const PlayerRecord record =
          App().keeper.RecordOf(*view.tileSet, view.tileSetFileName, view.playerName, direction);
      (direction == Direction::Read ? weak : weakWritten) = WeakPairs(record, *view.tileSet, policy, now);
      // A pair counts as played if a Game showed it or if it has a schedule, so one shown 0 times
      // but already reviewed still counts. Either direction is enough.
      played = played || std::any_of(record.pairs.begin(), record.pairs.end(), [](const PairCounts& counts) {
                 return counts.shown > 0 || !counts.schedule.IsNew();
               });
    }
  }
  // Without a TileSet both lists stay empty, so this return also guarantees that view.tileSet is
  // not null further down.
  if (weak.empty() && weakWritten.empty()) {
    plat::ShowMessageBox(mainWindow,
                         played ? "No weak symbols with this TileSet: you remember every pair you have played."
                                : "No games played yet with this TileSet.",
                         kAppTitle, plat::kBoxOk);
    return 0;
  }
  // The read list is moved into the window and must not be used here afterwards.
  auto* window = new (std::nothrow) WeakSymbolsWindow(
      mainWindow, view.tileSet, std::move(weak), [mainWindow](const std::vector<PairKey>& pairs) {
        plat::PostClosure(mainWindow, [mainWindow, pairs] { PractiseCommand(mainWindow, pairs); });
      });
  if (window == nullptr) return 0;
  // The window gets the same policy and time that picked the weak pairs, so both work from the
  // same values.
  window->SetPolicy(policy);
  window->SetNow(now);
  window->SetWriteRows(std::move(weakWritten));
  if (view.tileSet->HasStrokeFaces())
    window->SetWriteHandler([mainWindow](const std::vector<PairKey>& pairs) {
      // The writing window works on the current TileSet: the one shown becomes it.
      AdoptRecordTileSet();
      WriteTheseLater(mainWindow, pairs);
    });
  // Only the presence of typable pairs is asked here; whether an input method is running is tested
  // by ShowTyping when the posted command runs.
  if (!TypablePairs(*view.tileSet).empty())
    window->SetTypeHandler([mainWindow](const std::vector<PairKey>& pairs) {
      // The typing window works on the current TileSet too.
      AdoptRecordTileSet();
      TypeTheseLater(mainWindow, pairs);
    });
  const plat::WindowId opened = OpenRecordWindow(window, view.playerName, view.tileSetFileName);
  // A failed opening leaves the id of the earlier window in place.
  if (opened != plat::kNoWindow) App().windows.weakSymbols = opened;
  return 0;
}

plat::WindowId LastWeakSymbolsWindow() { return App().windows.weakSymbols; }

int PractiseCommand(plat::WindowId mainWindow, const std::vector<PairKey>& pairs) {
  // Too few pairs, or a Game Start already open, ends the command before the Game in play is
  // touched.
  if (pairs.size() < kMinPracticePairs) return 0;
  if (App().GameStartOpen()) return 0;
  return StartRecordGame(mainWindow, pairs, GameKind::kPractice);
}
