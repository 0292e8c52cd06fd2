#include "app/RecordTileSet.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "app/AppContext.h"
#include "app/RememberedChoices.h"
#include "base/AppTitle.h"
#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/Dialog.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"


RecordView ViewOfRecord() {
  RememberedTileSet& kept = App().remembered;
  if (App().GameStartOpen()) return {};
  if (App().tileSet != nullptr)
    return RecordView{App().tileSet, App().choices.tileSetFileName, App().choices.playerName};
  // The dialog's Cancel dropped its TileSet and may have left other names in the choices: the record to
  // show is the one of the settings, as at start-up. The TileSet read for the last view serves again.
  const RecordView named{nullptr, RememberedTileSetName(), RememberedPlayerName()};
  if (kept.tileSet && named.tileSetFileName == kept.view.tileSetFileName) {
    kept.view.playerName = named.playerName;
    return kept.view;
  }
  kept.tileSet.reset(new (std::nothrow) TileSet());
  kept.view = named;
  if (!kept.tileSet) return kept.view;
  // A damaged TileSet keeps what was read before the damage, as the dialog keeps it.
  kept.read = LoadTileSetFile(kept.view.tileSetFileName, kept.tileSet.get());
  if (kept.read == kLoadCannotOpen) {
    kept.tileSet.reset();
    return kept.view;
  }
  kept.view.tileSet = kept.tileSet.get();
  return kept.view;
}

void AdoptRecordTileSet() {
  RememberedTileSet& kept = App().remembered;
  if (App().tileSet != nullptr || !kept.tileSet) return;
  delete App().choices.loadedTileSet;
  App().choices.loadedTileSet = kept.tileSet.release();
  App().tileSet = App().choices.loadedTileSet;
  std::snprintf(App().choices.tileSetFileName, sizeof App().choices.tileSetFileName, "%s",
                kept.view.tileSetFileName.c_str());
  std::snprintf(App().choices.playerName, sizeof App().choices.playerName, "%s",
                kept.view.playerName.c_str());
  // The New Game dialog opens next on this TileSet as its own load would have left the choices.
  App().choices.loadError = kept.read != 0 ? kTileSetLoadErrorText : nullptr;
  App().choices.level =
      AccessLevelDefault(App().choices.playerName, App().choices.tileSetFileName,
                         std::min<int32_t>(App().tileSet->GroupCount(), NewGameDialog::kDefaultLevel),
                         nullptr, kLevelLookupOnly);
  kept.view = RecordView{};
}

bool BringForwardInstead(plat::WindowId open) {
  if (App().GameStartOpen()) {
    plat::SetActiveWindow(App().choices.newGameDialog);
    return true;
  }
  if (open != plat::kNoWindow && plat::IsWindow(open)) {
    plat::SetActiveWindow(open);
    return true;
  }
  return false;
}

void TellTileSetUnreadable(plat::WindowId owner, const std::string& tileSetFileName) {
  const std::string text = "The TileSet \"" + tileSetFileName + "\" cannot be read.";
  plat::ShowMessageBox(owner, plat::DisplayText(text.c_str(), static_cast<int>(text.size())).c_str(), kAppTitle,
                       plat::kBoxOk);
}
