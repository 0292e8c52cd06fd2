/*
 * Lays out the About box and the box with the licence notices as dialog templates, in dialog
 * units, without opening either. Both start from the same frame, get their lines of text from the
 * top down and end with the same OK button. The positions are fixed numbers that nothing checks
 * against each other, so added text has to be counted against the room above the button.
 */
#include "resources/AboutDialogTemplates.h"

#include <string>
#include <vector>

#include "platform/Controls.h"

// The compiler joins these pieces, so both macros must be defined as string literals by the build.
const char kAboutVersionLine[] = "(version " TESSORA_VERSION ", subrelease " TESSORA_SUBRELEASE ")";

namespace {

constexpr uint32_t kVisibleChild = plat::kStyleChild | plat::kStyleVisible;

plat::DialogControl CentredLine(const std::string& text, int y) {
  // As wide as the box, so centring in the control centres the line in the box. The number -1
  // marks a control that no code needs to address.
  return {plat::kStaticClass, text, -1, 0, y, 240, 8, kVisibleChild | plat::kStaticCenter, 0};
}

// Centred at (240 - 32) / 2 = 104, and ending at 194 + 14 = 208, which leaves 6 units below it in
// a box 214 high. Its number 1 is the one dialogs use by custom for OK.
plat::DialogControl OkButton() {
  return {plat::kButtonClass,
          "OK",
          1,
          104,
          194,
          32,
          14,
          kVisibleChild | plat::kStyleTabStop | plat::kButtonDefPush,
          0};
}

// Both boxes share the frame: a pop-up with a dialog frame and no title bar, in the system font.
// The title is not shown; it only names the box where the desktop lists windows.
plat::DialogTemplate BoxFrame(const std::string& title) {
  plat::DialogTemplate box;
  box.caption = title;
  box.x = 16;
  box.y = 16;
  box.cx = 240;
  box.cy = 214;
  box.style = plat::kStylePopup | plat::kStyleDlgFrame;
  return box;
}

// Centred lines, one every 8 dialog units from `top`; an empty text leaves a blank line.
void AddLines(plat::DialogTemplate& box, int top, const std::vector<std::string>& lines) {
  int y = top;
  for (const std::string& line : lines) {
    if (!line.empty()) box.controls.push_back(CentredLine(line, y));
    // Moves on for an empty text too; that is what makes the blank line, as no control is added
    // for it.
    y += 8;
  }
}

}  // namespace

const plat::DialogTemplate& AboutBoxTemplate() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; a caller that wants changes has to copy it.
  static const plat::DialogTemplate box = [] {
    plat::DialogTemplate b = BoxFrame("About Tessora");
    b.controls.push_back(CentredLine("Tessora", 6));
    b.controls.push_back(CentredLine(kAboutVersionLine, 14));
    // The icon's natural 32 by 32 pixels, in dialog units of 7 by 14 pixels per 4 by 8 units.
    b.controls.push_back(
        {plat::kStaticClass, "MozellIcon", -1, 113, 26, 19, 19, kVisibleChild | plat::kStaticIcon, 0});
    // Centred at (240 - 130) / 2 = 55. It fits between the icon, which ends at 26 + 19 = 45, and
    // the text, which starts where the button ends, at 48 + 10 = 58.
    b.controls.push_back({plat::kButtonClass, "Made by the Tessora developers", kAboutNoticeButton, 55, 48,
                          130, 10, kVisibleChild | plat::kStyleTabStop | plat::kButtonPush, 0});
    // These 13 lines end at 58 + 13 * 8 = 162. The button at 194 leaves room for 17 lines in all.
    AddLines(b, 58,
             {
                 "Learn the kana and kanji by matching tiles.",
                 "",
                 "Copyright (C) the Tessora developers.",
                 "",
                 "Tessora is free software: you can redistribute it",
                 "and/or modify it under the terms of the GNU General",
                 "Public License as published by the Free Software",
                 "Foundation, version 3 of the License or (at your",
                 "option) any later version.",
                 "",
                 "It comes with ABSOLUTELY NO WARRANTY.",
                 "",
                 "Press the button above for the notices.",
             });
    b.controls.push_back(OkButton());
    return b;
  }();
  return box;
}

const plat::DialogTemplate& IntellectualPropertyBoxTemplate() {
  static const plat::DialogTemplate box = [] {
    plat::DialogTemplate b = BoxFrame("Intellectual Property Information");
    b.controls.push_back(CentredLine("Intellectual Property Information", 6));
    // Starts higher than in the About box, having no icon or button above it: 15 lines end at 30 +
    // 15 * 8 = 150, and 20 would still clear the OK button.
    AddLines(b, 30,
             {
                 "Tessora: Copyright (C) the Tessora developers.",
                 "Licensed under the GNU General Public License,",
                 "version 3 or (at your option) any later version.",
                 "",
                 "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0",
                 "Kanji meanings: KANJIDIC2, (c) the Electronic",
                 "Dictionary Research and Development Group",
                 "(EDRDG), CC BY-SA 3.0.",
                 "The TileSets derived from them are shared alike",
                 "under the same licence.",
                 "",
                 "The tile sounds and the icon were made for Tessora",
                 "and are distributed under its licence.",
                 "",
                 "All other names belong to their respective owners.",
             });
    b.controls.push_back(OkButton());
    return b;
  }();
  return box;
}
