#pragma once

#include "platform/Dialog.h"

// Control numbers of the two About boxes.
enum AboutBoxControl : int {
  kAboutOk = 1,
  kAboutCancel = 2,
  kAboutNoticeButton = 114,
};

// The About box's version line: the project's version and subrelease, set once by the build.
extern const char kAboutVersionLine[];

// The dialog "AboutBox": title, version, icon, the maker's notice button and notice, OK.
const plat::DialogTemplate& AboutBoxTemplate();
// The dialog "IntellectualPropertyBox": the licence and attribution notices, OK.
const plat::DialogTemplate& IntellectualPropertyBoxTemplate();
