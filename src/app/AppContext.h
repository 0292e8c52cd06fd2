#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameWatch.h"
#include "app/RecordTileSet.h"
#include "newgame/GameChoices.h"
#include "platform/Window.h"
#include "record/RecordClock.h"
#include "record/RecordKeeper.h"
#include "record/Replay.h"

class TileSet;
class Game;

// The settings file, in the working directory.
inline constexpr char kSettingsFile[] = "TESSORA.INI";

// What the Game in play deals: a level, or chosen pairs to practise or to review.
enum class GameKind { kLevel, kPractice, kReview };

// The windows of the record the main window owns, each the one its command opened last (it may be gone
// since), or none.
struct OwnedWindows {
  plat::WindowId progress = plat::kNoWindow;
  plat::WindowId weakSymbols = plat::kNoWindow;
  plat::WindowId writing = plat::kNoWindow;
  plat::WindowId typing = plat::kNoWindow;
  plat::WindowId fit = plat::kNoWindow;
  plat::WindowId instructions = plat::kNoWindow;
};

// The sounds the player chose; the Sound menu's check marks are written from it.
struct SoundChoice {
  bool clack = false;
  bool pop = false;
  bool speak = false;
  bool Any() const { return clack || pop || speak; }
};

// The TileSet the settings name, read for the record's windows while no TileSet is current; kept apart
// from the Game choices so that looking at the record changes nothing the New Game dialog opens on.
struct RememberedTileSet {
  std::unique_ptr<TileSet> tileSet;
  RecordView view;  // its names, and the TileSet once read
  int read = 0;     // what its load returned
};

// The running program's state, owned by its entry and touched only by the user-interface thread.
struct AppContext {
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  GameChoices choices;
  TileSet* tileSet = nullptr;  // the current TileSet, borrowed from choices.loadedTileSet
  Game* game = nullptr;        // the Game in play, owned
  GameKind kind = GameKind::kLevel;
  GameWatch watch;               // what watches the Game in play
  Game* paused = nullptr;        // the Game an open owned window paused; cleared when that Game goes
  plat::WindowId startButton = plat::kNoWindow;
  plat::WindowId mainWindow = plat::kNoWindow;
  std::string dueLine;  // the due line the empty board shows; empty when none is shown
  bool showDiagnostics = false;  // switched in the About box; makes the instructions launcher talk

  // The learning record of the current player and TileSet, kept for the whole run.
  RecordKeeper keeper;
  // The review policy of the settings, built once at start-up and again when a setting changes.
  ReviewPolicy policy;

  OwnedWindows windows;
  // While the writing or the typing window is open the board is hidden and the Game's time stands still.
  bool writingHidesBoard = false;
  bool typingHidesBoard = false;

  RememberedTileSet remembered;
  // The latest review a clock set back before it was told for (once for each).
  int64_t clockBehindToldFor = 0;

  SoundChoice sound;
  int chosenZoom = 100;     // the zoom the player chose; a Game that does not fit is played smaller
  bool zoomUnsaved = false;  // a chosen zoom the settings file does not have yet
  bool zoomFitting = false;  // a fit runs: the size messages it causes fit nothing again

  // The clock that dates reviews (empty: the system's); tests set theirs with SetClock.
  void SetClock(RecordClock clock);
  int64_t Now() const { return keeper.Now(); }

  // Whether the Game Start dialog is open.
  bool GameStartOpen() const;
};

// The context of the running program: the one its entry (or a test) handed to StartTessora.
AppContext& App();
// Makes `context` the running program's (null: none).
void UseAppContext(AppContext* context);
