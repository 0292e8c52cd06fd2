#include "app/GameFlow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppContext.h"
#include "app/GamePause.h"
#include "app/MainWindow.h"
#include "app/MistakeFeedback.h"
#include "app/RecordTileSet.h"
#include "app/ReviewDueCommand.h"
#include "app/ReviewSettings.h"
#include "app/SoundOptions.h"
#include "app/TypingCommand.h"
#include "app/WritingCommand.h"
#include "app/ZoomOptions.h"
#include "base/AppTitle.h"
#include "base/TilNames.h"
#include "base/Utilities.h"
#include "board/PlayObservers.h"
#include "game/Game.h"
#include "newgame/LevelDefaults.h"
#include "newgame/NewGameDialog.h"
#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/TextCodec.h"
#include "record/RecordKeeper.h"
#include "record/TileSetReviews.h"
#include "resources/MainResources.h"
#include "scores/ScoreFeedback.h"
#include "scores/ScoreFile.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"

namespace {
const char kDefaultTileSet[] = "HiraDemo.til";
constexpr int32_t kTilesPerScreen = 30;
constexpr int kFeedbackRoom = 514;



void GoIdle(plat::WindowId window) {
  ShowStartButton(window);
  plat::SetWindowText(window, kAppTitle);
}

// "Tessora -- ``NAME'' -- Level N" (or "-- Practice", "-- Review" for those Games), with a final
// ".til" cut off the name.
std::string GameTitle(const char* tileSetFileName, int32_t level, GameKind dealt) {
  std::string title = std::string(kAppTitle) + " -- ``" + tileSetFileName;
  title = CutTilEnding(title);
  char levelText[32];
  std::snprintf(levelText, sizeof levelText, "Level %d", level);
  title += "'' -- ";
  title += dealt == GameKind::kPractice ? "Practice" : dealt == GameKind::kReview ? "Review" : levelText;
  if (title.size() > 511) title.resize(511);
  return title;
}

// A practice or review Game is not scored: the score file holds levels only. It ends with its own box.
void FinishUnscored(plat::WindowId window) {
  char text[128];
  std::snprintf(text, sizeof text, "You completed the %s in %d seconds.\n",
                App().kind == GameKind::kReview ? "review" : "practice", static_cast<int>(App().game->seconds));
  plat::ShowMessageBox(window, text, kAppTitle, plat::kBoxOk);
  ShowStartButton(window);
}

int StartGameOf(plat::WindowId window, const std::vector<PairKey>* pairs, GameKind dealt);

// Gives the feedback, records the Game and offers more, for the click or double click that finished it.
void FinishGame(plat::WindowId window) {
  App().keeper.Save();
  if (App().kind != GameKind::kLevel) {
    FinishUnscored(window);
    return;
  }
  std::string text;
  ScoreTable* table = CurrentScoreTable();
  if (table != nullptr) {
    PlayerScores* player = FindOrAddPlayer(App().choices.playerName);
    if (player != nullptr) {
      int32_t seconds = static_cast<int32_t>(App().game->seconds);
      int32_t mistakes = App().game->TotalMistakes();
      char improvement[kFeedbackRoom] = {0};
      char best[kFeedbackRoom] = {0};
      ImprovementFeedback(player, seconds, mistakes, App().choices.level, improvement);
      BestTimeFeedback(player, seconds, mistakes, App().choices.level, best);
      text = std::string(improvement) + best;
      if (text.size() > kFeedbackRoom - 1) text.resize(kFeedbackRoom - 1);
      if (!text.empty())
        plat::ShowMessageBox(window, text.c_str(), kAppTitle, plat::kBoxOk | plat::kBoxTaskModal);
      RecordGame(player, App().choices.level, seconds, mistakes);
      SaveScoreFile();
    }
  }
  if (text.empty()) ShowCompletionBox(window);
  if (OfferHigherLevel(window) == 0) ShowStartButton(window);
}
}  // namespace

void LeaveUnfinishedGame() {
  if (App().game != nullptr && !App().game->IsFinished()) App().keeper.Save();
}

void EndMistakeFlash() { App().watch.mistakes.EndFlash(); }

void EndCurrentGame() {
  App().watch.mistakes.Reset(nullptr, plat::kNoWindow, false);
  if (App().game != nullptr) {
    LeaveUnfinishedGame();
    App().keeper.Stop();
    ForgetPausedGame();
    delete App().game;
    App().game = nullptr;
  }
  App().kind = GameKind::kLevel;
}

int NewGameCommand(plat::WindowId window, int command) {
  if (App().GameStartOpen()) {
    plat::SetActiveWindow(App().choices.newGameDialog);
    return 0;
  }
  EndCurrentGame();
  plat::InvalidateRect(window, nullptr, true);
  if (App().choices.tileSetFileName[0] == '\0')
    std::snprintf(App().choices.tileSetFileName, sizeof App().choices.tileSetFileName, "%s", kDefaultTileSet);

  // The dialog replaces and destroys the loaded TileSet at every pick and on Cancel, so while it is
  // open no TileSet is current: nothing may hold one the dialog can free.
  App().tileSet = nullptr;
  int status = OpenNewGameDialog(window, &App().choices, command == kCmdNewGameHigherLevel);
  App().tileSet = App().choices.loadedTileSet;
  UpdateWritingCommand(window);
  UpdateTypingCommand(window);
  if (status != 0) {
    GoIdle(window);
    return status < 0 ? 0 : 2;
  }
  const int started = StartGame(window);
  // A TileSet that could not be read is remembered only when a Game is played from it, so that the
  // next start does not open on it again.
  if (App().choices.loadError == nullptr || App().game != nullptr)
    plat::WriteProfileString("Defaults", "TileSetForDemo", App().choices.tileSetFileName, kSettingsFile);
  plat::WriteProfileString("Defaults", "PlayerName", App().choices.playerName, kSettingsFile);
  return started;
}

int StartGame(plat::WindowId window) { return StartGameOf(window, nullptr, GameKind::kLevel); }

int StartDealtGame(plat::WindowId window, const std::vector<PairKey>* practice) {
  return StartGameOf(window, practice, practice != nullptr ? GameKind::kPractice : GameKind::kLevel);
}

int StartReviewGame(plat::WindowId window, const std::vector<PairKey>& pairs) {
  return StartGameOf(window, &pairs, GameKind::kReview);
}

int StartRecordGame(plat::WindowId window, const std::vector<PairKey>& pairs, GameKind kind) {
  // The window may have shown the TileSet the settings name, with none current.
  AdoptRecordTileSet();
  if (App().tileSet == nullptr) return 0;
  EndCurrentGame();
  plat::InvalidateRect(window, nullptr, true);
  return StartGameOf(window, &pairs, kind);
}

namespace {
int StartGameOf(plat::WindowId window, const std::vector<PairKey>* practice, GameKind dealt) {
  if (App().tileSet == nullptr || App().choices.loadedTileSet == nullptr) {
    GoIdle(window);
    return 0;
  }
  App().tileSet->LinkPartners(true);
  App().game = new Game();
  App().kind = practice != nullptr ? dealt : GameKind::kLevel;
  // Counting starts before the deal, so that the first Screen counts as shown.
  App().keeper.Begin(App().game, App().tileSet, App().choices.tileSetFileName, App().choices.playerName,
                          App().kind == GameKind::kLevel    ? ReviewWay::TileGame
                          : App().kind == GameKind::kReview ? ReviewWay::ReviewDue
                                                               : ReviewWay::Practice);
  // A clock set back since the record's last review is told before the deal.
  TellAClockBehind(window,
                   TileSetReviews(App().keeper, *App().tileSet, App().choices.tileSetFileName,
                                  App().choices.playerName, Direction::Read),
                   App().Now());
  App().watch.finish.TakeFinished();
  // The mistakes show on the board and in the clock unless the settings turn that off.
  App().game->showMistakes = MistakeFeedbackWanted();
  App().watch.mistakes.Reset(App().game, window, App().game->showMistakes);
  App().watch.observers.Reset({App().game->Observer(), &App().watch.finish, &App().watch.mistakes});
  App().game->SetObserver(&App().watch.observers);
  if (practice == nullptr) {
    App().game->TakeLevel(*App().tileSet, App().choices.level);
  } else {
    PtrVector<TileTopper> faces;
    for (const PairKey& pair : *practice) {
      const MatchGroup* group = App().tileSet->GroupAt(pair.group);
      if (group != nullptr && pair.row < group->RowCount()) group->DealRow(pair.row, &faces);
    }
    App().game->TakeFaces(faces);
    if (App().tileSet->SpeaksOnClick()) App().game->speakSounds = true;
  }
  if (App().game->tiles.Count() == 0) {
    // Nothing to play (a TileSet that could not be read, or a level without rows): a Game without
    // tiles could never end, so none starts.
    EndCurrentGame();
    GoIdle(window);
    return 0;
  }
  RemoveStartButton();
  App().game->AttachWindow(window);
  // A review's Screens get decoys, answers whose symbol is not there, so that no match is forced.
  if (App().kind == GameKind::kReview) App().game->SetDecoyFaces(DecoyFacesOf(*App().tileSet));
  // Every tile stands on the board: each deal, the first and those of missed pairs, is made and laid
  // out at the largest zoom up to the chosen one at which it fits.
  App().game->SetDealFit([window](const PtrVector<Tile>& source, int32_t limit) {
    FitZoomForDeal(window, source, limit);
  });
  App().game->DealAll(FreshSeed(), kTilesPerScreen);

  if (plat::GetMenu(window) != 0) {
    const SoundChoice& sound = App().sound;
    if (sound.clack) App().game->SetSoundFile("clack01.wav");
    if (sound.pop) App().game->SetSoundFile("pop01.wav");
    if (!sound.speak) App().game->speakSounds = false;
  }

  // A practice Game has no level to name between its Screens.
  char caption[64];
  std::snprintf(caption, sizeof caption, "\nof level %d", App().choices.level);
  if (practice == nullptr) App().game->SetCaption(caption);
  const std::string title = GameTitle(App().choices.tileSetFileName, App().choices.level, App().kind);
  plat::SetWindowText(window, plat::DisplayText(title.c_str(), static_cast<int>(title.size())));
  plat::InvalidateRect(window, nullptr, true);
  App().game->StartClock();
  if (practice == nullptr) LoadScoreFile(App().choices.tileSetFileName);
  return 0;
}
}  // namespace

void HandleBoardClick(plat::WindowId window, int32_t x, int32_t y) {
  App().game->LeftClick(x, y);
  if (App().watch.finish.TakeFinished()) FinishGame(window);
}

void HandleBoardDoubleClick(plat::WindowId window, int32_t x, int32_t y) {
  App().game->DoubleClick(x, y);
  if (App().watch.finish.TakeFinished()) FinishGame(window);
}

void ShowCompletionBox(plat::WindowId window) {
  if (App().game == nullptr) return;
  char text[1024];
  std::snprintf(text, sizeof text, "You completed the game at difficulty level %d in %d seconds.\n",
                App().choices.level, static_cast<int>(App().game->seconds));
  plat::ShowMessageBox(window, text, kAppTitle, plat::kBoxOk);
}

int OfferHigherLevel(plat::WindowId window) {
  int autoLevel = 0;
  AccessLevelDefault(App().choices.playerName, App().choices.tileSetFileName, 0, &autoLevel, kLevelLookupOnly);
  if (autoLevel != 1) return 0;
  // At the TileSet's last level there is no higher one to point the player to.
  if (App().tileSet != nullptr && App().choices.level >= App().tileSet->RowCount()) return 0;
  const char* question = (App().tileSet == nullptr || App().tileSet->HasStrokeFaces())
                             ? "Would you like to play with MORE characters/symbols?"
                             : "Would you like to play on a higher level with MORE vocabulary?";
  int answer = plat::ShowMessageBox(window, question, kAppTitle, plat::kBoxYesNo | plat::kBoxTaskModal);
  if (answer == plat::kIdNo) return 0;
  plat::PostMessage(window, plat::kMsgCommand, kCmdNewGameHigherLevel, 0);
  return 2;
}
