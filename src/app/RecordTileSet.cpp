#include "app/RecordTileSet.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "app/AppState.h"
#include "app/RememberedChoices.h"
#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/Window.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
// The TileSet the settings name, while no TileSet is current; kept apart from the Game choices so that
// looking at the record changes nothing the New Game dialog opens on.
std::unique_ptr<TileSet> remembered;
RecordView rememberedView;
int rememberedRead = 0;
}  // namespace

RecordView ViewOfRecord() {
  if (gameChoices.newGameDialog != plat::kNoWindow && plat::IsWindow(gameChoices.newGameDialog)) return {};
  if (currentTileSet != nullptr)
    return RecordView{currentTileSet, gameChoices.tileSetFileName, gameChoices.playerName};
  // The dialog's Cancel dropped its TileSet and may have left other names in the choices: the record to
  // show is the one of the settings, as at start-up. The TileSet read for the last view serves again.
  const RecordView named{nullptr, RememberedTileSetName(), RememberedPlayerName()};
  if (remembered && named.tileSetFileName == rememberedView.tileSetFileName) {
    rememberedView.playerName = named.playerName;
    return rememberedView;
  }
  remembered.reset(new (std::nothrow) TileSet());
  rememberedView = named;
  if (!remembered) return rememberedView;
  // A damaged TileSet keeps what was read before the damage, as the dialog keeps it.
  rememberedRead = LoadTileSetFile(rememberedView.tileSetFileName, remembered.get());
  if (rememberedRead == kLoadCannotOpen) {
    remembered.reset();
    return rememberedView;
  }
  rememberedView.tileSet = remembered.get();
  return rememberedView;
}

void AdoptRecordTileSet() {
  if (currentTileSet != nullptr || !remembered) return;
  delete gameChoices.loadedTileSet;
  gameChoices.loadedTileSet = remembered.release();
  currentTileSet = gameChoices.loadedTileSet;
  std::snprintf(gameChoices.tileSetFileName, sizeof gameChoices.tileSetFileName, "%s",
                rememberedView.tileSetFileName.c_str());
  std::snprintf(gameChoices.playerName, sizeof gameChoices.playerName, "%s",
                rememberedView.playerName.c_str());
  // The New Game dialog opens next on this TileSet as its own load would have left the choices.
  gameChoices.loadError = rememberedRead != 0 ? kTileSetLoadErrorText : nullptr;
  gameChoices.level =
      AccessLevelDefault(gameChoices.playerName, gameChoices.tileSetFileName,
                         std::min<int32_t>(currentTileSet->GroupCount(), NewGameDialog::kDefaultLevel),
                         nullptr, kLevelLookupOnly);
  rememberedView = RecordView{};
}

bool BringForwardInstead(plat::WindowId open) {
  if (gameChoices.newGameDialog != plat::kNoWindow && plat::IsWindow(gameChoices.newGameDialog)) {
    plat::SetActiveWindow(gameChoices.newGameDialog);
    return true;
  }
  if (open != plat::kNoWindow && plat::IsWindow(open)) {
    plat::SetActiveWindow(open);
    return true;
  }
  return false;
}
