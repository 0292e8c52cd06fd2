/*
 * Opens the scores window on the current choices, then saves the score file whatever status the
 * window returned.
 */
#include "app/BestScoresCommand.h"

#include "app/AppContext.h"
#include "scores/ScoreFile.h"
#include "scores/ScoresWindow.h"

int ShowBestScores(plat::WindowId mainWindow) {
  const int status = ShowScores(mainWindow, CurrentScoreTable(), App().choices.playerName, App().choices.level,
                                App().choices.tileSetFileName);
  SaveScoreFile();
  return status;
}
