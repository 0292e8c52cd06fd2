#pragma once

#include "platform/Window.h"

class PlayObserver;

// What a Screen needs of the play it belongs to: the board window, whether a match speaks its sound,
// and who is told about play (not owned; null for none). The Game is this context for its Screens
// and keeps it up to date as play goes.
struct ScreenContext {
  plat::WindowId window = plat::kNoWindow;
  bool speakSounds = false;
  PlayObserver* observer = nullptr;
};
