#pragma once

#include <string>

#include "platform/Window.h"

// Opens the instructions document: copies the first one found to "_" + its name in the current
// directory and starts the program the desktop associates with it on that copy. Every failure, and
// with `showDiagnostics` set every intermediate value, is shown in a box owned by `mainWindow`.
void ShowInstructions(plat::WindowId mainWindow);

// Appends the directory separator to a non-empty directory text that does not end in one; an empty
// text is left alone.
void AddTrailingBackslash(std::string* directory);
