#pragma once

#include "platform/Menu.h"
#include "platform/Window.h"

// Commands of the main window.
enum MainCommand : int {
  kCmdExit = 1018,
  kCmdNewGame = 1206,             // also the start button
  kCmdNewGameHigherLevel = 1212,  // posted by the offer of a higher level
  kCmdBestScores = 1232,
  kCmdWeakSymbols = 1234,
  kCmdReviewDue = 1238,
  kCmdProgress = 1240,
  kCmdWriteSymbols = 1244,
  kCmdTypeAnswers = 1248,
  kCmdFitSchedule = 1252,
  kCmdNoSound = 1408,
  kCmdClackOnMatch = 1410,  // no menu item
  kCmdPopOnMatch = 1416,
  kCmdSpeakSounds = 1420,
  kCmdZoomIn = 1502,
  kCmdZoomOut = 1504,
  kCmdActualSize = 1506,
  kCmdAbout = 1822,
  kCmdAboutTileSet = 1826,
  kCmdInstructions = 1842,
};

// The menu "MainMenu".
const plat::MenuTemplate& MainMenuTemplate();

// Registers the icon "MozellIcon" (once) and returns it; 0 when it cannot be made.
plat::IconId LoadMozellIcon();
