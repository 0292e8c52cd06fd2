#pragma once

#include "platform/Window.h"

// Reads the remembered choices, creates and shows the main window, ticks "&No Sound". Returns the main
// window (kNoWindow when it could not be made). Tests call this and then drive the loop themselves.
plat::WindowId StartTessora();

// The whole program: start-up, the message loop, and the exit code.
int RunTessora(int argc, char** argv);
