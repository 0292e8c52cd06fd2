/*
 * Keeps one sound choice in the context and carries it to the menu's check marks, the Game in play
 * and the settings file. ToggleSoundCommand flips one member, then rewrites the marks and the
 * Game's sounds from the whole choice. RestoreSoundChoice sends the remembered words through the
 * same toggle, so it needs a choice that starts cleared.
 */
#include "app/SoundOptions.h"

#include <algorithm>
#include <string>

#include "app/AppContext.h"
#include "game/Game.h"
#include "platform/System.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"

namespace {
constexpr uint32_t kCheckBit = plat::kMenuStateChecked;
constexpr int32_t kSoundOnClickFlag = 2;
const char kSoundsKey[] = "Sounds";

// The remembered commands and their words in the settings.
struct SoundWord {
  int command;
  const char* word;
};
constexpr SoundWord kSoundWords[] = {{kCmdPopOnMatch, "pop"}, {kCmdSpeakSounds, "speak"}};

// Compares whole words between separators, so "popular" does not count as "pop". In "pop speak"
// the first word runs from 0 to 3 and the next starts at 4.
bool HasWord(const std::string& words, const std::string& word) {
  size_t at = 0;
  while (at < words.size()) {
    // The last word has no separator after it; the minimum turns npos into the text's length,
    // which also ends the loop.
    const size_t end = std::min(words.find_first_of(" ,", at), words.size());
    if (words.compare(at, end - at, word) == 0) return true;
    at = end + 1;
  }
  return false;
}
}  // namespace

int SetMenuCheck(plat::MenuId menu, int command, bool on) {
  uint32_t state = 0;
  if (!plat::GetMenuItemState(menu, command, &state)) return 2;
  // The state above the low byte is put back as it was read.
  uint32_t low = state & 0xFF;
  low = on ? (low | kCheckBit) : (low & ~kCheckBit);
  state = (state & ~0xFFu) | low;
  if (!plat::SetMenuItemState(menu, command, state)) return 2;
  return 0;
}

int CheckMenuCommand(plat::MenuId menu, int command) { return SetMenuCheck(menu, command, true); }

int UncheckMenuCommand(plat::MenuId menu, int command) { return SetMenuCheck(menu, command, false); }

namespace {
// Writes the context's sound choice to the Sound menu's check marks.
void WriteSoundMarks(plat::MenuId menu) {
  const SoundChoice& sound = App().sound;
  SetMenuCheck(menu, kCmdNoSound, !sound.Any());
  SetMenuCheck(menu, kCmdClackOnMatch, sound.clack);
  SetMenuCheck(menu, kCmdPopOnMatch, sound.pop);
  SetMenuCheck(menu, kCmdSpeakSounds, sound.speak);
}

// Points into the context's choice, so a caller can both read and flip the member. Null for a
// command without a member, such as kCmdNoSound.
bool* ChoiceOf(int command) {
  SoundChoice& sound = App().sound;
  switch (command) {
    case kCmdClackOnMatch:
      return &sound.clack;
    case kCmdPopOnMatch:
      return &sound.pop;
    case kCmdSpeakSounds:
      return &sound.speak;
    default:
      return nullptr;
  }
}
}  // namespace

namespace {
// Gives `game` the chosen sound on a match, and speech when `tileSet` speaks its symbols.
void ApplySoundChoice(Game* game, const TileSet* tileSet) {
  if (game == nullptr) return;
  const SoundChoice& sound = App().sound;
  // Pop wins when both pop and clack are chosen.
  game->SetSoundFile(sound.pop ? "pop01.wav" : (sound.clack ? "clack01.wav" : nullptr));
  // Speech needs the player's choice and the TileSet's flag together: flags of 6 contain the bit
  // 2, flags of 5 do not.
  const bool tileSetSpeaks = tileSet != nullptr && (tileSet->Flags() & kSoundOnClickFlag) != 0;
  game->speakSounds = sound.speak && tileSetSpeaks;
}
}  // namespace

int SetNoSound(plat::WindowId window) {
  plat::MenuId menu = plat::GetMenu(window);
  // Without a menu the choice, the Game and the settings are all left untouched.
  if (menu == 0) return 2;
  App().sound = SoundChoice();
  WriteSoundMarks(menu);
  if (App().game != nullptr) {
    App().game->speakSounds = false;
    App().game->SetSoundFile(nullptr);
  }
  plat::WriteProfileString("Defaults", "SoundForDemo", "0", kSettingsFile);
  return 0;
}

void ToggleSoundCommand(plat::WindowId window, int command) {
  plat::MenuId menu = plat::GetMenu(window);
  if (menu == 0) return;
  uint32_t state = 0;
  bool* chosen = ChoiceOf(command);
  // The state is read only to learn whether the menu has the item. Its value goes unused, because
  // the choice is what gets flipped and the marks follow it.
  if (chosen == nullptr || !plat::GetMenuItemState(menu, command, &state)) return;  // 1410 has no item here
  *chosen = !*chosen;
  WriteSoundMarks(menu);
  // The choice reaches the Game in play at once, with the same precedence as at Game start.
  ApplySoundChoice(App().game, App().tileSet);
}

void RememberSoundChoice(plat::WindowId window) {
  if (plat::GetMenu(window) == 0) return;
  std::string words;
  for (const SoundWord& sound : kSoundWords) {
    // ChoiceOf is dereferenced without a null test, so every command in kSoundWords must have a
    // case there.
    if (!*ChoiceOf(sound.command)) continue;
    if (!words.empty()) words += ' ';
    words += sound.word;
  }
  // Pop and speak together are written as "pop speak". The word "none" matches no entry of
  // kSoundWords, so restoring it ticks nothing.
  plat::WriteProfileString("Defaults", kSoundsKey, words.empty() ? "none" : words.c_str(), kSettingsFile);
}

void RestoreSoundChoice(plat::WindowId window) {
  std::string words;
  plat::ReadProfileString("Defaults", kSoundsKey, "", &words, 64, kSettingsFile);
  // The loop runs over the table and not over the stored words, so a word that stands twice in the
  // settings still toggles its sound once, not on and off again.
  for (const SoundWord& sound : kSoundWords)
    if (HasWord(words, sound.word)) ToggleSoundCommand(window, sound.command);
}
