/*
 * Keeps the sound choice in the check marks of the menu and passes it on to the Game in play. A
 * toggle flips one mark, reads the three sound marks back, derives "&No Sound" from them and then
 * updates the Game. Choosing no sound clears the marks, silences the Game and also writes the
 * setting, which a toggle does not.
 */
#include "app/SoundOptions.h"

#include "app/AppState.h"
#include "game/Game.h"
#include "platform/System.h"
#include "resources/MainResources.h"
#include "tileset/TileSet.h"

namespace {
constexpr uint32_t kCheckBit = plat::kMenuStateChecked;
constexpr int32_t kSoundOnClickFlag = 2;
}  // namespace

int SetMenuCheck(plat::MenuId menu, int command, bool on) {
  uint32_t state = 0;
  if (!plat::GetMenuItemState(menu, command, &state)) return 2;
  // Just the check bit changes; the item's other bits, greying included, go back as they were
  // read.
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
  // All ones would also pass the check bit test below, so this case has to be caught first.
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
  // A state that is not plainly checked, an unreadable one included, turns the mark on.
  SetMenuCheck(menu, command, now != kMenuChecked);

  // Read after the toggle, so the marks include the new choice. If clack was the sole mark and is
  // cleared, all three are false and "&No Sound" gets ticked.
  bool clack = IsMenuCommandChecked(menu, kCmdClackOnMatch) == kMenuChecked;
  bool pop = IsMenuCommandChecked(menu, kCmdPopOnMatch) == kMenuChecked;
  bool speak = IsMenuCommandChecked(menu, kCmdSpeakSounds) == kMenuChecked;
  SetMenuCheck(menu, kCmdNoSound, !(clack || pop || speak));

  // The choice reaches the Game in play at once, with the same precedence as at Game start.
  if (currentGame != nullptr) {
    const char* sound = pop ? "pop01.wav" : (clack ? "clack01.wav" : nullptr);
    currentGame->SetSoundFile(sound);
    // Speech needs both the mark and a TileSet with the flag; without the flag the mark stays but
    // the Game does not speak.
    bool tileSetSpeaks = currentTileSet != nullptr && (currentTileSet->Flags() & kSoundOnClickFlag) != 0;
    currentGame->speakSounds = speak && tileSetSpeaks;
  }
}
