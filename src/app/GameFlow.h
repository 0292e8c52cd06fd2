#pragma once

#include <vector>

#include "app/AppContext.h"
#include "platform/Window.h"
#include "record/LearningRecord.h"

// The main window's side of a Game's life.

// Opens the New Game dialog (or brings the open one to the front), writes the settings and starts the
// chosen Game. `command` is 1206, or 1212 to show the hint about raising the level.
int NewGameCommand(plat::WindowId window, int command);
// Links, deals and starts a Game from the loaded TileSet; goes idle without one. 0.
int StartGame(plat::WindowId window);
// Starts a Game as StartGame does, but of the given pairs when `practice` is set: a practice Game,
// titled "Tessora -- ``NAME'' -- Practice", whose time goes into no score file.
int StartDealtGame(plat::WindowId window, const std::vector<PairKey>* practice);
// Starts a Game of the given pairs as a practice Game is, titled "Tessora -- ``NAME'' -- Review".
int StartReviewGame(plat::WindowId window, const std::vector<PairKey>& pairs);
// A Game of pairs a record window or Review Due chose (`kind` kPractice or kReview): makes the TileSet
// the window showed the current one, ends the Game in play and starts this one. 0.
int StartRecordGame(plat::WindowId window, const std::vector<PairKey>& pairs, GameKind kind);
// Writes the learning record of a Game the player leaves before its end (New Game, Exit, closing).
void LeaveUnfinishedGame();
// Destroys the current Game, if any, writing its learning record first when it was not finished.
void EndCurrentGame();
// Ends the flash of a mistake's tiles (the main window's kMistakeFlashTimer).
void EndMistakeFlash();
// A left click on the board: passes it to the Game, and when this click finished the Game, gives the
// feedback, records and saves the score and may offer a higher level.
void HandleBoardClick(plat::WindowId window, int32_t x, int32_t y);
// A double click on the board; a double click that finishes the Game is handled like such a left click.
void HandleBoardDoubleClick(plat::WindowId window, int32_t x, int32_t y);
// "You completed the game at difficulty level %d in %d seconds.\n"
void ShowCompletionBox(plat::WindowId window);
// Asks whether to play with more when the player's level is still the automatic one; 2 when it posted
// the command that reopens the dialog, else 0.
int OfferHigherLevel(plat::WindowId window);
