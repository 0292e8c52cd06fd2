#include "app/SoundOptions.h"

#include <algorithm>
#include <string>

#include "app/AppState.h"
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

bool HasWord(const std::string& words, const std::string& word) {
  size_t at = 0;
  while (at < words.size()) {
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
  uint32_t low = state & 0xFF;
  low = on ? (low | kCheckBit) : (low & ~kCheckBit);
  state = (state & ~0xFFu) | low;
  if (!plat::SetMenuItemState(menu, command, state)) return 2;
  return 0;
}

int CheckMenuCommand(plat::MenuId menu, int command) { return SetMenuCheck(menu, command, true); }

int UncheckMenuCommand(plat::MenuId menu, int command) { return SetMenuCheck(menu, command, false); }

int IsMenuCommandChecked(plat::MenuId menu, int command) {
  uint32_t state = 0;
  if (!plat::GetMenuItemState(menu, command, &state)) return kMenuNoItem;
  if (state == 0xFFFFFFFFu) return kMenuStateUnreadable;
  return (state & kCheckBit) ? kMenuChecked : kMenuUnchecked;
}

int SetNoSound(plat::WindowId window) {
  plat::MenuId menu = plat::GetMenu(window);
  if (menu == 0) return 2;
  CheckMenuCommand(menu, kCmdNoSound);
  UncheckMenuCommand(menu, kCmdClackOnMatch);
  UncheckMenuCommand(menu, kCmdPopOnMatch);
  UncheckMenuCommand(menu, kCmdSpeakSounds);
  if (currentGame != nullptr) {
    currentGame->speakSounds = false;
    currentGame->SetSoundFile(nullptr);
  }
  plat::WriteProfileString("Defaults", "SoundForDemo", "0", kSettingsFile);
  return 0;
}

void ToggleSoundCommand(plat::WindowId window, int command) {
  plat::MenuId menu = plat::GetMenu(window);
  if (menu == 0) return;
  int now = IsMenuCommandChecked(menu, command);
  if (now == kMenuNoItem) return;  // 1410 has no item in this menu
  SetMenuCheck(menu, command, now != kMenuChecked);

  bool clack = IsMenuCommandChecked(menu, kCmdClackOnMatch) == kMenuChecked;
  bool pop = IsMenuCommandChecked(menu, kCmdPopOnMatch) == kMenuChecked;
  bool speak = IsMenuCommandChecked(menu, kCmdSpeakSounds) == kMenuChecked;
  SetMenuCheck(menu, kCmdNoSound, !(clack || pop || speak));

  // The choice reaches the Game in play at once, with the same precedence as at Game start.
  if (currentGame != nullptr) {
    const char* sound = pop ? "pop01.wav" : (clack ? "clack01.wav" : nullptr);
    currentGame->SetSoundFile(sound);
    bool tileSetSpeaks = currentTileSet != nullptr && (currentTileSet->Flags() & kSoundOnClickFlag) != 0;
    currentGame->speakSounds = speak && tileSetSpeaks;
  }
}

void RememberSoundChoice(plat::WindowId window) {
  plat::MenuId menu = plat::GetMenu(window);
  if (menu == 0) return;
  std::string words;
  for (const SoundWord& sound : kSoundWords) {
    if (IsMenuCommandChecked(menu, sound.command) != kMenuChecked) continue;
    if (!words.empty()) words += ' ';
    words += sound.word;
  }
  plat::WriteProfileString("Defaults", kSoundsKey, words.empty() ? "none" : words.c_str(), kSettingsFile);
}

void RestoreSoundChoice(plat::WindowId window) {
  std::string words;
  plat::ReadProfileString("Defaults", kSoundsKey, "", &words, 64, kSettingsFile);
  for (const SoundWord& sound : kSoundWords)
    if (HasWord(words, sound.word)) ToggleSoundCommand(window, sound.command);
}
