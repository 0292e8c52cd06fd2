#pragma once

#include <cstdint>

#include "platform/Window.h"

// Shows the About box modally, without owner; returns when it closes.
void ShowAboutBox();

// The dialog procedure of the About box and of the intellectual-property box it opens. The notice
// button sets `App().showDiagnostics` when Ctrl, Shift or D is held down at that moment, and clears it
// otherwise; the OK buttons then read "alright" instead of "OK".
intptr_t AboutBoxProc(plat::WindowId dialog, uint32_t message, plat::WParam wParam, plat::LParam lParam);

// The letter key that, like Ctrl and Shift, switches the diagnostics on.
constexpr int kDiagnosticsKey = 'D';
