/*
 * Supplies the main window's menu and icon. The menu ties each item's text and shortcut keys to a
 * command number from MainCommand, and the icon is registered under a name from PNG bytes linked
 * into the program.
 */
#include "resources/MainResources.h"

#include <cstddef>
#include <cstdint>

#include "platform/IconPng.h"
#include "platform/System.h"

extern const uint8_t kTessoraIconPng[];
extern const size_t kTessoraIconPngSize;

const plat::MenuTemplate& MainMenuTemplate() {
  // Built at the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const plat::MenuTemplate menu{
      "MainMenu",
      {
          {"&File", 0, {{"E&xit", kCmdExit, {}}}},
          {"&Game",
           0,
           {{"&New Game...", kCmdNewGame, {}},
            {"&Your Best Scores...", kCmdBestScores, {}},
            {"Your &Weak Symbols...", kCmdWeakSymbols, {}},
            {"Review &Due...", kCmdReviewDue, {}, {"Ctrl+R"}},
            {"Your &Progress...", kCmdProgress, {}},
            {"W&rite the Symbols...", kCmdWriteSymbols, {}},
            {"&Type the Answers...", kCmdTypeAnswers, {}},
            {"Fit the Schedule to &Me...", kCmdFitSchedule, {}}}},
          {"&Sound",
           0,
           {{"&No Sound", kCmdNoSound, {}},
            {"&Pop on Good Match", kCmdPopOnMatch, {}},
            {"&Speak the Sounds (of Romanizations)", kCmdSpeakSounds, {}}}},
          {"&View",
           0,
           {{"Zoom &In", kCmdZoomIn, {}, {"Ctrl++", "Ctrl+="}},
            {"Zoom &Out", kCmdZoomOut, {}, {"Ctrl+-"}},
            {"&Actual Size", kCmdActualSize, {}, {"Ctrl+0"}}}},
          {"&Help",
           0,
           {{"&About...", kCmdAbout, {}},
            {"&About TileSet...", kCmdAboutTileSet, {}},
            {"", 0, {}},
            {"&Instructions...", kCmdInstructions, {}}}},
      }};
  return menu;
}

plat::IconId LoadMozellIcon() {
  // Looking the name up first makes repeated calls return the icon already registered. After a
  // failed registration the lookup finds nothing, so the next call tries again.
  plat::IconId icon = plat::FindIcon("MozellIcon");
  if (icon == 0) icon = plat::RegisterIconFromPng("MozellIcon", kTessoraIconPng, kTessoraIconPngSize);
  return icon;
}
