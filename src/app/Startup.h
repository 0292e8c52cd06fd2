#pragma once

#include "platform/Window.h"

struct AppContext;

// Makes `context` the running program's, reads the remembered choices, creates and shows the main window, ticks "&No Sound". Returns the main
// window (kNoWindow when it could not be made). Tests call this and then drive the loop themselves.
plat::WindowId StartTessora(AppContext& context);

// The whole program: start-up, the message loop, and the exit code.
int RunTessora(AppContext& context, int argc, char** argv);
