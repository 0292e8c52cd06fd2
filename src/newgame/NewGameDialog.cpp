#include "newgame/NewGameDialog.h"

#include <new>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "resources/NewGameDialogTemplate.h"
#include "tileset/TileSet.h"
#include "windows/PhPtWin.h"
#include "base/TilNames.h"

const char* const kTileSetNoMemoryText = "OUT OF MEMORY ERROR; RESTART COMPUTER";
const char* const kTileSetCannotOpenText = "COULDN'T OPEN FILE: ERROR";
const char* const kTileSetLoadErrorText = "LOAD ERROR";

const char* const kHigherLevelHintText =
    "To play the game with MORE symbols,\nadjust the level.\nYou can adjust the level\nby clicking on these "
    "buttons.\nClick on the up triangle for more symbols,\ndown for fewer.\n\nPick your preferred level "
    "anytime "
    "you play!\n";

namespace {

// The hint's first rectangle; it is moved beside the spinner at once and fits itself to its text.
constexpr plat::Rect kHintRect{0, 0, 200, 100};
constexpr int32_t kHintDx = 1;
constexpr int32_t kHintDy = -3;

// Posted once the hint exists: the dialog is shown after its initialisation, on top of the hint, so
// the hint is put back above it as soon as the dialog's loop runs.
constexpr int kRaiseHint = 4054;

constexpr intptr_t kEndedByStart = 1;
constexpr intptr_t kEndedByCancel = 2;

// The open dialog. Messages that arrive before its initialisation or after it closed find none.
NewGameDialog* openDialog = nullptr;

intptr_t NewGameDialogProc(plat::WindowId dialog, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (message == plat::kMsgInitDialog) {
    openDialog = reinterpret_cast<NewGameDialog*>(lParam);
    openDialog->Open(dialog);
    return 1;
  }
  if (openDialog == nullptr || openDialog->Dialog() != dialog) return 0;
  return openDialog->Handle(message, wParam, lParam);
}

}  // namespace

int OpenNewGameDialog(plat::WindowId owner, GameChoices* setup, bool higherLevelHint) {
  if (owner == plat::kNoWindow) return kNewGameNoOwner;
  if (setup == nullptr) return kNewGameNoChoices;
  // The shell brings an open dialog to the front instead; a second one would share its state, and
  // the caller must not start a Game while the first can still replace the TileSet.
  if (openDialog != nullptr) {
    plat::SetActiveWindow(openDialog->Dialog());
    return kNewGameAlreadyOpen;
  }
  NewGameDialog dialog(setup, higherLevelHint);
  // Without an owner the main window stays usable while the dialog is open.
  const intptr_t result = plat::RunModalDialog(NewGameDialogTemplate(), plat::kNoWindow, NewGameDialogProc,
                                               reinterpret_cast<plat::LParam>(&dialog));
  openDialog = nullptr;
  setup->newGameDialog = plat::kNoWindow;
  return result < 0 ? kNewGameCouldNotOpen : kNewGameClosed;
}

plat::WindowId NewGameDialogHint() { return openDialog != nullptr ? openDialog->HintWindow() : plat::kNoWindow; }

NewGameDialog::NewGameDialog(GameChoices* setup, bool higherLevelHint)
    : setup_(setup), higherLevelHint_(higherLevelHint) {}

plat::WindowId NewGameDialog::Control(int controlId) const { return plat::GetControl(dialog_, controlId); }

std::string NewGameDialog::BoxText(int controlId) const { return plat::GetWindowText(Control(controlId)); }

void NewGameDialog::Open(plat::WindowId dialog) {
  dialog_ = dialog;
  setup_->newGameDialog = dialog;
  AdoptSpellingOnDisk();
  WriteName(setup_->playerName);
  FillTileSetList();
  const std::string shown = CutTilEnding(setup_->tileSetFileName);
  // A TileSet that is kept after a failed load has the box tell why instead of naming the file.
  const bool keptAfterError = setup_->loadedTileSet != nullptr && setup_->loadError != nullptr;
  ShowSelectedName(keptAfterError ? setup_->loadError : shown);
  SelectEntryBeginningWith(shown);
  if (setup_->loadedTileSet == nullptr) LoadChosenTileSet();
  ShowLevelControls();
  ShowAboutText();
  FitAboutBox();
  if (higherLevelHint_) {
    hint_ = new (std::nothrow) PhPtWin(dialog_, kHintRect, kHigherLevelHintText);
    if (hint_ != nullptr) {
      hintWindow_ = hint_->Window();
      // An object whose window could not be made belongs to no window, so it is ours to delete.
      if (hintWindow_ == plat::kNoWindow || !plat::IsWindow(hintWindow_)) {
        delete hint_;
        hint_ = nullptr;
        hintWindow_ = plat::kNoWindow;
      }
    }
    PlaceHint();
    if (hintWindow_ != plat::kNoWindow) plat::PostMessage(dialog_, plat::kMsgCommand, kRaiseHint, 0);
  }
}

intptr_t NewGameDialog::Handle(uint32_t message, plat::WParam wParam, plat::LParam lParam) {
  if (message == plat::kMsgDestroy) {
    DestroyHint();
    return 0;
  }
  if (closing_) return 0;
  switch (message) {
    case plat::kMsgCommand: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const uint16_t code = static_cast<uint16_t>((wParam >> 16) & 0xFFFF);
      switch (id) {
        case kNewGameName:
          if (code == plat::kEditChange && !writingName_) NameChanged();
          return 1;
        case kNewGameLevelBox:
          if (writingLevel_) return 1;
          if (code == plat::kEditUpdate) {
            LevelBoxUpdated();
          } else {
            PostRefreshSample();
          }
          return 1;
        case kNewGameTileSetList:
          if (code == plat::kListSelChange) PickTileSet();
          return 1;
        case kNewGameStart:
          Start();
          return 1;
        case kNewGameCancel:
          Cancel();
          return 1;
        case kRefreshSample:
          DrawLevelSample(false);
          return 1;
        case kRaiseHint:
          if (hintWindow_ != plat::kNoWindow && plat::IsWindow(hintWindow_)) {
            // Activating raises a window, so the dialog comes first: the player goes on typing into
            // it while the hint stays above it.
            plat::SetActiveWindow(dialog_);
            plat::SetTopmost(hintWindow_);
          }
          return 1;
        default:
          return 0;
      }
    }
    case plat::kMsgHScroll:
      if (static_cast<plat::WindowId>(lParam) != Control(kNewGameSlider)) return 0;
      SliderNotified(static_cast<uint16_t>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
      return 1;
    case plat::kMsgVScroll:
      if (static_cast<plat::WindowId>(lParam) != Control(kNewGameSpinner)) return 0;
      SpinnerNotified(static_cast<uint16_t>(wParam & 0xFFFF));
      return 1;
    case plat::kMsgLButtonDblClk:
      SampleDoubleClicked(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
      return 1;
    case plat::kMsgPaint:
      // The sample is drawn after the dialog's own painting, which still has to happen.
      PostRefreshSample();
      return 0;
    case plat::kMsgMove:
      PlaceHint();
      return 0;
    default:
      return 0;
  }
}

void NewGameDialog::PlaceHint() {
  if (hintWindow_ == plat::kNoWindow || !plat::IsWindow(hintWindow_)) return;
  hint_->PlaceBeside(Control(kNewGameSpinner), kHintDx, kHintDy);
}

void NewGameDialog::Start() {
  ReadNameBox(kNameCharactersKept);
  SaveLevelChoice();
  Close(kEndedByStart);
}

void NewGameDialog::Cancel() {
  delete setup_->loadedTileSet;
  setup_->loadedTileSet = nullptr;
  Close(kEndedByCancel);
}

void NewGameDialog::Close(intptr_t result) {
  closing_ = true;
  DestroyHint();
  higherLevelHint_ = false;
  plat::EndDialog(dialog_, result);
}

void NewGameDialog::DestroyHint() {
  // The hint goes with the dialog; its window deletes the object.
  if (hintWindow_ != plat::kNoWindow && plat::IsWindow(hintWindow_)) plat::DestroyWindow(hintWindow_);
  hint_ = nullptr;
  hintWindow_ = plat::kNoWindow;
}
