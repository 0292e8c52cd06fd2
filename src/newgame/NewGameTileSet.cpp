// The New Game dialog's TileSet list, the loading of the chosen TileSet and its about text.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/Controls.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "resources/NewGameDialogTemplate.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "base/TilNames.h"

namespace {

constexpr const char* kTileSetEnding = ".til";
constexpr const char* kNoAboutText = "?";

// Compares byte by byte, and an empty start matches every text. The casts matter for bytes above
// 127, which would otherwise reach tolower as negative values where char is signed, and that is
// undefined.
bool BeginsWithIgnoringCase(const std::string& text, const std::string& start) {
  if (start.size() > text.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i])))
      return false;
  }
  return true;
}

// A name longer than the array is cut to fit; snprintf writes the terminating zero in either case.
void SetFileName(GameChoices* setup, const std::string& name) {
  std::snprintf(setup->tileSetFileName, sizeof setup->tileSetFileName, "%s", name.c_str());
}

}  // namespace

void NewGameDialog::FillTileSetList() {
  const plat::WindowId list = Control(kNewGameTileSetList);
  for (const std::string& file : plat::ListFilesEndingWith(kTileSetEnding)) {
    plat::ListAddString(list, CutTilEnding(file));
  }
}

// Selects the first entry, in list order, that starts with the text in any case: "bir" picks
// "Birds" before a later "Birds of Prey". An empty text takes the first entry, and without a match
// the selection stays as it was.
void NewGameDialog::SelectEntryBeginningWith(const std::string& shown) {
  const plat::WindowId list = Control(kNewGameTileSetList);
  const int count = plat::ListGetCount(list);
  for (int i = 0; i < count; ++i) {
    if (BeginsWithIgnoringCase(plat::ListGetText(list, i), shown)) {
      plat::ListSetSelection(list, i);
      return;
    }
  }
}

void NewGameDialog::ShowSelectedName(const std::string& name) {
  // A file name need not be UTF-8: it is kept as its bytes and only shown decoded.
  plat::SetWindowText(Control(kNewGameSelected),
                      plat::DisplayText(name.c_str(), static_cast<int>(name.size())));
}

// Belongs before LoadChosenTileSet, which opens the file by this name and also passes the name on
// when it looks up the level.
void NewGameDialog::AdoptSpellingOnDisk() {
  std::string onDisk;
  if (plat::FindFileIgnoringCase(setup_->tileSetFileName, &onDisk) && onDisk != setup_->tileSetFileName)
    SetFileName(setup_, onDisk);
}

int NewGameDialog::LoadChosenTileSet() {
  // The old TileSet is freed before the new one is made, so no pointer to it may be kept across
  // this call, even when loading fails.
  delete setup_->loadedTileSet;
  setup_->loadedTileSet = new (std::nothrow) TileSet();
  setup_->loadError = nullptr;
  int status = kLoadChosenOk;
  if (setup_->loadedTileSet == nullptr) {
    setup_->loadError = kTileSetNoMemoryText;
    setup_->level = 1;
  } else {
    const int read = LoadTileSetFile(setup_->tileSetFileName, setup_->loadedTileSet);
    if (read == kLoadCannotOpen) {
      setup_->loadError = kTileSetCannotOpenText;
      setup_->level = 1;
      // Leaves before the name box is read and a level is looked up or stored: the level stays 1,
      // and loadedTileSet points to the new TileSet, not null.
      return kLoadChosenFailed;
    }
    if (read != 0) {
      // What was read before the damage stays loaded and can be played, under the file's own name.
      setup_->loadError = kTileSetLoadErrorText;
      status = kLoadChosenFailed;
    }
  }
  ReadNameBox(kNameCharactersKept);
  const int32_t rows = setup_->loadedTileSet != nullptr ? setup_->loadedTileSet->RowCount() : 1;
  // The fallback is the smaller of the row count and kDefaultLevel, so a short TileSet offers its
  // own row count. The result is not checked against the rows here; PickTileSet calls
  // ShowLevelControls next, which does that.
  setup_->level = AccessLevelDefault(setup_->playerName, setup_->tileSetFileName,
                                     std::min<int32_t>(rows, kDefaultLevel), nullptr, kLevelLookupOnly);
  SaveLevelChoice();
  return status;
}

// The list shows names without their ending, so the file's own spelling of ".til" is looked up again:
// file names are case-sensitive here.
std::string NewGameDialog::ResolveListedFile(const std::string& entry) const {
  const std::string plain = AddTilEnding(entry);
  if (plat::FileExists(plain)) return plain;
  for (const std::string& file : plat::ListFilesEndingWith(kTileSetEnding)) {
    // For the entry "Birds" and a file "Birds.TIL", the plain name "Birds.til" does not exist, and
    // this comparison of names without endings finds the file.
    if (CutTilEnding(file) == entry) return file;
  }
  return plain;
}

// The order matters: the load needs the file name, and the level controls and about text need the
// TileSet it leaves. Its status is not looked at, since the controls are refreshed after a failure
// too.
void NewGameDialog::PickTileSet() {
  const plat::WindowId list = Control(kNewGameTileSetList);
  const int selected = plat::ListGetSelection(list);
  if (selected < 0) return;
  const std::string entry = plat::ListGetText(list, selected);
  ShowSelectedName(entry);
  SetFileName(setup_, ResolveListedFile(entry));
  LoadChosenTileSet();
  ShowLevelControls();
  ShowAboutText();
  PostRefreshSample();
}

void NewGameDialog::ShowAboutText() {
  const char* about = setup_->loadedTileSet != nullptr ? setup_->loadedTileSet->AboutText() : nullptr;
  const bool hasText = about != nullptr && about[0] != '\0';
  plat::SetWindowText(Control(kNewGameAbout), hasText ? plat::DisplayText(about, -1) : kNoAboutText);
}

void NewGameDialog::FitAboutBox() {
  const plat::WindowId box = Control(kNewGameAbout);
  plat::Rect outer;
  if (!plat::GetWindowRect(box, &outer)) return;
  const int32_t screenBottom = plat::FullScreenClientSize().height;
  if (outer.bottom <= screenBottom) return;
  // MoveWindow takes a control's place in its dialog's client coordinates.
  const plat::Point origin = plat::ClientToScreen(dialog_, plat::Point{0, 0});
  // With the box from 500 to 820 and the screen ending at 768, the height becomes 268. A box that
  // starts below the screen's end gets 0 instead of a negative height.
  const int32_t height = std::max<int32_t>(0, screenBottom - outer.top);
  plat::MoveWindow(box, outer.left - origin.x, outer.top - origin.y, outer.Width(), height, true);
}
