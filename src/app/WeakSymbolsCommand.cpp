#include "app/WeakSymbolsCommand.h"

#include <new>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/GameFlow.h"
#include "app/WritingCommand.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"
#include "record/WeakPairs.h"
#include "record/WeakSymbolsWindow.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"

namespace {
// The pairs "&Practise These" chose, until the posted command starts their Game.
std::vector<PairKey> pendingPractice;
plat::WindowId lastWindow = plat::kNoWindow;
}  // namespace

int ShowWeakSymbols(plat::WindowId mainWindow) {
  // While the New Game dialog is open it may replace the TileSet whose faces the window would show.
  if (gameChoices.newGameDialog != plat::kNoWindow && plat::IsWindow(gameChoices.newGameDialog)) {
    plat::SetActiveWindow(gameChoices.newGameDialog);
    return 0;
  }
  std::vector<PairCounts> weak;
  if (currentTileSet != nullptr)
    weak = WeakPairs(AppRecordKeeper().RecordOf(gameChoices.tileSetFileName, gameChoices.playerName),
                     *currentTileSet);
  if (weak.empty()) {
    plat::ShowMessageBox(mainWindow, "No games played yet with this TileSet.", "Tessora", plat::kBoxOk);
    return 0;
  }
  auto* window = new (std::nothrow) WeakSymbolsWindow(
      mainWindow, currentTileSet, std::move(weak), [mainWindow](const std::vector<PairKey>& pairs) {
        pendingPractice = pairs;
        plat::PostMessage(mainWindow, plat::kMsgCommand, kCmdPractise, 0);
      });
  if (window == nullptr) return 0;
  if (currentTileSet->HasStrokeFaces())
    window->SetWriteHandler([mainWindow](const std::vector<PairKey>& pairs) { WriteTheseLater(mainWindow, pairs); });
  // Once its window exists the window owns the object; one that never got a window is released here.
  if (!window->Build(gameChoices.playerName, gameChoices.tileSetFileName)) {
    delete window;
    return 0;
  }
  lastWindow = window->Window();
  return 0;
}

plat::WindowId LastWeakSymbolsWindow() { return lastWindow; }

int PractiseCommand(plat::WindowId mainWindow) {
  std::vector<PairKey> pairs;
  pairs.swap(pendingPractice);
  if (pairs.size() < kMinPracticePairs || currentTileSet == nullptr) return 0;
  if (gameChoices.newGameDialog != plat::kNoWindow && plat::IsWindow(gameChoices.newGameDialog)) return 0;
  EndCurrentGame();
  plat::InvalidateRect(mainWindow, nullptr, true);
  return StartDealtGame(mainWindow, &pairs);
}
