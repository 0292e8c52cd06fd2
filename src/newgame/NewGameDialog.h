#pragma once

#include <cstdint>
#include <string>

#include "newgame/GameChoices.h"
#include "platform/Window.h"

class PhPtWin;

// OpenNewGameDialog statuses.
constexpr int kNewGameClosed = 0;         // the dialog ran and closed, by START GAME or by Cancel
constexpr int kNewGameNoChoices = 2;      // no GameChoices to edit
constexpr int kNewGameNoOwner = 4;        // no owner window: nothing was opened
constexpr int kNewGameAlreadyOpen = 8;    // a dialog is open already; it was brought to the front
constexpr int kNewGameCouldNotOpen = -1;  // the dialog window could not be made

// The dialog's private command that redraws the sample faces; posted so the drawing comes after
// whatever the dialog is doing now, painting included.
constexpr int kRefreshSample = 4053;

// LoadChosenTileSet statuses.
constexpr int kLoadChosenOk = 0;
constexpr int kLoadChosenFailed = 2;  // the file could not be opened or read; loadError holds why

// The texts that tell why a TileSet could not be loaded (GameChoices::loadError).
extern const char* const kTileSetNoMemoryText;    // "OUT OF MEMORY ERROR; RESTART COMPUTER"
extern const char* const kTileSetCannotOpenText;  // "COULDN'T OPEN FILE: ERROR"
extern const char* const kTileSetLoadErrorText;   // "LOAD ERROR"

// The text of the hint that points at the level controls.
extern const char* const kHigherLevelHintText;

// Runs the "Game Start" dialog, which edits `setup` in place: TileSet, level and player name. The
// dialog has no owner window, so `owner` stays usable meanwhile; it is only checked. With
// higherLevelHint a blinking hint points at the level controls. START GAME leaves the loaded TileSet
// in setup->loadedTileSet, Cancel destroys it; both return kNewGameClosed.
int OpenNewGameDialog(plat::WindowId owner, GameChoices* setup, bool higherLevelHint);

// The pointer hint of the open dialog, or none.
plat::WindowId NewGameDialogHint();

// The state of the open dialog and its handlers. Only one exists at a time.
class NewGameDialog {
 public:
  // How many characters of the name box are kept: when the name is stored, and while it is typed.
  static constexpr size_t kNameCharactersKept = 57;
  static constexpr size_t kNameCharactersTyped = 59;
  // The level for a player new to a TileSet, as far as the TileSet has groups.
  static constexpr int32_t kDefaultLevel = 3;

  NewGameDialog(GameChoices* setup, bool higherLevelHint);
  NewGameDialog(const NewGameDialog&) = delete;
  NewGameDialog& operator=(const NewGameDialog&) = delete;

  // The dialog procedure's work for this dialog; nonzero when the message was handled.
  intptr_t Handle(uint32_t message, plat::WParam wParam, plat::LParam lParam);
  void Open(plat::WindowId dialog);
  plat::WindowId Dialog() const { return dialog_; }

  // The hint window while it exists (none without a hint).
  plat::WindowId HintWindow() const { return hintWindow_; }

  // Loads setup->tileSetFileName into a fresh TileSet that replaces the loaded one, then takes the
  // player's level for it and stores it back; kLoadChosenOk or kLoadChosenFailed.
  int LoadChosenTileSet();
  // Stores the current level for the name in the name box (not for a TileSet that could not be read).
  void SaveLevelChoice();
  // Sets the slider's range, the highest-level text and the level box from the TileSet and the level.
  void ShowLevelControls();
  // Keeps the level between 1 and the TileSet's group count.
  void ClampLevel();

 private:
  // Opening and closing (NewGameDialog.cpp).
  void Start();
  void Cancel();
  void Close(intptr_t result);
  void PlaceHint();
  void DestroyHint();

  // TileSet list, loading and about text (NewGameTileSet.cpp).
  void FillTileSetList();
  void SelectEntryBeginningWith(const std::string& shown);
  void PickTileSet();
  // A name remembered in other letter case (typed by a person, or written where case does not matter)
  // is missing as spelled: it stands for the one file whose name matches it without regard to case,
  // and that file's own name replaces it.
  void AdoptSpellingOnDisk();
  void ShowSelectedName(const std::string& name);
  std::string ResolveListedFile(const std::string& entry) const;
  void ShowAboutText();
  void FitAboutBox();

  // Level and name input (NewGameLevelControls.cpp).
  void SliderNotified(uint16_t code, int position);
  void SpinnerNotified(uint16_t code);
  void LevelBoxUpdated();
  void NameChanged();
  void WriteName(const std::string& name);
  void WriteLevelBox(int32_t value);
  void ReadNameBox(size_t maxCharacters);

  // The sample faces (NewGameSample.cpp).
  void PostRefreshSample();
  void DrawLevelSample(bool animated);
  void SampleDoubleClicked(int32_t x, int32_t y);

  std::string BoxText(int controlId) const;
  plat::WindowId Control(int controlId) const;

  GameChoices* setup_;
  bool higherLevelHint_;
  plat::WindowId dialog_ = plat::kNoWindow;
  // The hint belongs to its window; it is used only while that window exists.
  PhPtWin* hint_ = nullptr;
  plat::WindowId hintWindow_ = plat::kNoWindow;
  // Set while the dialog writes a box itself, whose handler it then runs once, directly.
  bool writingName_ = false;
  bool writingLevel_ = false;
  bool closing_ = false;
};
