// The level controls and the name box of the New Game dialog.

#include <cctype>
#include <climits>
#include <string>

#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/Controls.h"
#include "resources/NewGameDialogTemplate.h"
#include "tileset/TileSet.h"

namespace {

// Reads a whole box as a signed decimal number: leading blanks, an optional minus sign, digits and
// nothing after them. False for anything else and for values outside the 32-bit range.
bool ParseSignedNumber(const std::string& text, int32_t* out) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == text.size()) return false;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT32_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// The first `maxCharacters` characters of a UTF-8 text that also fit in `capacity` bytes with their
// terminating zero, never cutting a character in two.
size_t CutLength(const std::string& text, size_t maxCharacters, size_t capacity) {
  size_t bytes = 0;
  size_t characters = 0;
  while (bytes < text.size() && characters < maxCharacters) {
    size_t next = bytes + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    if (next + 1 > capacity) break;
    bytes = next;
    ++characters;
  }
  return bytes;
}

}  // namespace

void NewGameDialog::ReadNameBox(size_t maxCharacters) {
  const std::string name = BoxText(kNewGameName);
  const size_t length = CutLength(name, maxCharacters, sizeof setup_->playerName);
  name.copy(setup_->playerName, length);
  setup_->playerName[length] = '\0';
}

void NewGameDialog::SaveLevelChoice() {
  ReadNameBox(kNameCharactersKept);
  // The level 1 that a TileSet without a readable group gets is no choice of the player's: it is not
  // stored over the level kept for the file's name.
  const bool unreadable = setup_->loadError != nullptr &&
                          (setup_->loadedTileSet == nullptr || setup_->loadedTileSet->GroupCount() == 0);
  if (unreadable) return;
  AccessLevelDefault(setup_->playerName, setup_->tileSetFileName, setup_->level, nullptr, kLevelStore);
}

void NewGameDialog::ClampLevel() {
  // A level is a number of rows, and every row of every group may be dealt.
  const int32_t rows = setup_->loadedTileSet != nullptr ? setup_->loadedTileSet->RowCount() : 0;
  if (setup_->level >= rows) setup_->level = rows;
  if (setup_->level <= 0) setup_->level = 1;
}

void NewGameDialog::ShowLevelControls() {
  const int32_t highest = setup_->loadedTileSet != nullptr ? setup_->loadedTileSet->RowCount() : 1;
  // A level of 0 is left alone here; the level box's handler raises it to 1 when there is a TileSet.
  if (setup_->level > highest || setup_->level < 0) setup_->level = highest;
  const plat::WindowId slider = Control(kNewGameSlider);
  plat::TrackbarSetRange(slider, 1, highest, true);
  plat::TrackbarSetPos(slider, setup_->level, true);
  plat::SetWindowText(Control(kNewGameLowest), "1");
  plat::SetWindowText(Control(kNewGameHighest), std::to_string(highest));
  WriteLevelBox(setup_->level);
  plat::ScrollBarSetRange(Control(kNewGameSpinner), 0, 1, false);
}

void NewGameDialog::WriteLevelBox(int32_t value) {
  writingLevel_ = true;
  plat::SetWindowText(Control(kNewGameLevelBox), std::to_string(value));
  writingLevel_ = false;
  // The dialog's own write counts as a change of the box, exactly as typing would.
  LevelBoxUpdated();
}

void NewGameDialog::LevelBoxUpdated() {
  if (setup_->loadedTileSet != nullptr) {
    int32_t typed = 0;
    if (!ParseSignedNumber(BoxText(kNewGameLevelBox), &typed)) {
      WriteLevelBox(setup_->level);
      return;
    }
    // The box keeps what was typed even when the level had to be brought into range.
    setup_->level = typed;
    ClampLevel();
    plat::TrackbarSetPos(Control(kNewGameSlider), setup_->level, true);
  }
  PostRefreshSample();
}

void NewGameDialog::SliderNotified(uint16_t code, int position) {
  if (code == plat::kTrackEndTrack) position = plat::TrackbarGetPos(Control(kNewGameSlider));
  if ((code == plat::kTrackThumbTrack || code == plat::kTrackEndTrack) && position != setup_->level) {
    setup_->level = position;
    WriteLevelBox(setup_->level);
  }
  PostRefreshSample();
}

void NewGameDialog::SpinnerNotified(uint16_t code) {
  if (setup_->loadedTileSet == nullptr) return;
  if (code == plat::kScrollLineUp) {
    ++setup_->level;
  } else if (code == plat::kScrollLineDown) {
    --setup_->level;
  }
  ClampLevel();
  WriteLevelBox(setup_->level);
  plat::TrackbarSetPos(Control(kNewGameSlider), setup_->level, true);
  PostRefreshSample();
}

void NewGameDialog::WriteName(const std::string& name) {
  writingName_ = true;
  plat::SetWindowText(Control(kNewGameName), name);
  writingName_ = false;
  NameChanged();
}

void NewGameDialog::NameChanged() {
  ReadNameBox(kNameCharactersTyped);
  setup_->level =
      AccessLevelDefault(setup_->playerName, setup_->tileSetFileName, kDefaultLevel, nullptr, kLevelLookUpAndFillIn);
  ShowLevelControls();
}
