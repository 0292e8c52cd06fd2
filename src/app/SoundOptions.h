#pragma once

#include "platform/Menu.h"
#include "platform/Window.h"

// Chooses no sound (the menu ticks "&No Sound" and no other sound), silences the Game in play and writes
// "SoundForDemo" = "0". 2 when the window has no menu, else 0.
int SetNoSound(plat::WindowId window);

// Sets or clears the check mark of a command's item; 0, or 2 when the item cannot be read or written.
int SetMenuCheck(plat::MenuId menu, int command, bool on);
int CheckMenuCommand(plat::MenuId menu, int command);
int UncheckMenuCommand(plat::MenuId menu, int command);

// The sound commands 1410, 1416 and 1420: toggle the command's sound in the choice, whose marks the menu
// then shows ("&No Sound" ticked exactly when no sound is chosen); the Game in play follows at once.
void ToggleSoundCommand(plat::WindowId window, int command);

// The player's own sound choice, kept in the settings once the player has made one: [Defaults] Sounds
// holds "none", or the words "pop" and "speak" for the marks that were ticked.
// Writes the chosen sounds as the player's choice (after any Sound command).
void RememberSoundChoice(plat::WindowId window);
// At start-up, after SetNoSound: ticks the remembered marks again. A player who never chose (no such
// key), or chose "none", keeps "&No Sound"; words it does not know are left out.
void RestoreSoundChoice(plat::WindowId window);
