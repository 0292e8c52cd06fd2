#pragma once

#include <string>

#include "platform/Window.h"

// Opens the instructions document: copies the first one found to "_" + its name in the current
// directory and starts the program the desktop associates with it on that copy, which is removed when
// the program ends. When no program claims the document or the one that does cannot start, the
// program's own window shows the document's text and the copy goes at once. Every other failure is
// shown in a box owned by `mainWindow`; with `App().showDiagnostics` set, so are every intermediate value
// and the launch's failures, as before the own window comes up.
void ShowInstructions(plat::WindowId mainWindow);

// The program's own instructions window that ShowInstructions opened last (it may be gone since).
plat::WindowId LastInstructionsWindow();

// Appends the directory separator to a non-empty directory text that does not end in one; an empty
// text is left alone.
void AddTrailingBackslash(std::string* directory);
