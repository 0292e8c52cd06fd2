/*
 * Hands the current choices to the scores window and returns its status, which the save afterwards
 * leaves unchanged.
 */
#include "app/BestScoresCommand.h"

#include "app/AppState.h"
#include "scores/ScoreFile.h"
#include "scores/ScoresWindow.h"

int ShowBestScores(plat::WindowId mainWindow) {
  const int status = ShowScores(mainWindow, CurrentScoreTable(), gameChoices.playerName, gameChoices.level,
                                gameChoices.tileSetFileName);
  SaveScoreFile();
  return status;
}
