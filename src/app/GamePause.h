#pragma once

class ChildWin;

// The Game's time does not count while a window of ours keeps the player from the board.

// Pauses the Game in play (if any, and unfinished) until `window` enables the main window again.
void PauseGameWhileOpen(ChildWin* window);
// The Game goes: a pause still open for it has nothing to end.
void ForgetPausedGame();
