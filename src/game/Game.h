#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cstdint>

#include "board/BoardFocus.h"
#include "board/ScreenContext.h"
#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "base/PtrVector.h"

class PlayObserver;
class Tile;
class Screen;
class TileSet;
class TileTopper;

// An answer that a review Game may deal as a decoy, and the symbol it belongs to (both borrowed from
// the TileSet).
struct DecoyFace {
  TileTopper* face = nullptr;
  TileTopper* symbol = nullptr;
};
// One decoy candidate per row of the TileSet: the partner of the row's stroke face, else its face on
// side 1. Rows without two faces give none.
std::vector<DecoyFace> DecoyFacesOf(const TileSet& tileSet);

// One game from start to end: its Tiles (all owned here, copies of missed pairs included), the
// Screens they are dealt onto (owned, played in order), the clock and the sound settings. It is the
// context of its Screens: the board window, the sound flag and the observer are its own.
class Game : public ScreenContext {
 public:
  // Deal statuses.
  static constexpr int kDealOutOfMemory = 1;
  static constexpr int kDealNoWindow = 4;
  static constexpr int kDealNothingToDeal = 8;  // empty source, fewer than two Tiles or two cells
  // Redeal statuses.
  static constexpr int kRedealDealFailed = 2;
  static constexpr int kRedealDropFailed = 64;
  // DropScreensAfter statuses.
  static constexpr int kDropMissingEntry = 1;
  static constexpr int kDropNotInGame = 4;
  // LeftClick statuses from the return of missed pairs.
  static constexpr int kReturnOutOfMemory = 1;
  static constexpr int kReturnMissingTile = 2048;
  // Paint status.
  static constexpr int kPaintNoContext = 16;
  // Clock statuses.
  static constexpr int kClockAlreadySet = 2;  // StartClock: a clock was made before; StopClock: none was
  static constexpr int kClockKillFailed = 1;
  static constexpr int kClockNoTimer = 8;
  // FindTileByFace results besides a position.
  static constexpr int32_t kFindMissingEntry = -1;
  static constexpr int32_t kFindNotFound = -4;

  // The cell used to decide how many Tiles fit on one Screen.
  static constexpr int32_t kFitCellWidth = 46;
  static constexpr int32_t kFitCellHeight = 40;
  // Each Screen of a Game with decoy faces gets two or three decoys, as room and candidates allow.
  static constexpr int32_t kFewestDecoys = 2;
  static constexpr int32_t kMostDecoys = 3;

  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  int AttachWindow(plat::WindowId window);
  // Takes a deal of `level` rows from the TileSet (TileSet::DealLevel) as Tiles, and its sound flag;
  // the TileSet's status, else kDealOutOfMemory when a Tile cannot be made. Tiles made stay.
  int TakeLevel(const TileSet& tileSet, int32_t level);
  // Appends a Tile for each face (borrowed from its TileSet), in order; 0 or kDealOutOfMemory.
  int TakeFaces(const PtrVector<TileTopper>& faces);
  // The answers that every Screen dealt from now on draws its decoys from, none of which may match or
  // show the same text as a tile of that Screen. Empty (the default): no decoys.
  void SetDecoyFaces(std::vector<DecoyFace> faces) {
    decoyFaces_ = std::move(faces);
    largestDecoys_.clear();
    decoysMeasured_ = false;
  }
  const std::vector<DecoyFace>& DecoyFaces() const { return decoyFaces_; }
  // Called by every Deal with its source and limit before it counts the Tiles a Screen takes, so that
  // the board (its zoom) can be chosen for them; none by default.
  using DealFit = std::function<void(const PtrVector<Tile>& source, int32_t limit)>;
  void SetDealFit(DealFit fit) { dealFit_ = std::move(fit); }
  // The most Tiles, decoys included, that a deal of `sourceCount` Tiles puts on one Screen of a board
  // whose client area is `client`; 0 when not even a pair fits.
  int32_t FullestScreen(int32_t limit, int32_t sourceCount, const plat::Rect& client) const;
  // Whether a deal of `source` made and laid out at `percent` zoom keeps every tile of its fullest
  // Screen on the board, less `reservedBottom` pixels at its bottom, with the cell that the source and
  // the decoy faces need. The window is not touched.
  bool DealFits(const PtrVector<Tile>& source, int32_t limit, int percent, int32_t reservedBottom) const;

  int DealAll(int32_t seed, int32_t limit);
  int Deal(int32_t seed, int32_t limit, const PtrVector<Tile>& source);
  int Redeal(Screen* solved, const PtrVector<Tile>& inPlay);
  int DropScreensAfter(Screen* screen);

  Screen* CurrentScreen() const;
  int32_t CurrentScreenIndex() const;
  bool IsFinished() const;
  int32_t TotalMistakes() const;

  // The observer told about play (not owned; null for none). Set it before dealing, so that the
  // first Screen is counted as shown.
  void SetObserver(PlayObserver* playObserver) { observer = playObserver; }
  PlayObserver* Observer() const { return observer; }

  int SetSoundFile(const char* name);
  int SetCaption(const char* text);
  const char* SoundFile() const { return soundFile; }
  const char* Caption() const { return caption; }

  static int32_t FindTileByFace(const PtrVector<Tile>& list, const TileTopper* face);
  static int32_t FitTileCount(int32_t limit, int32_t cellHeight, int32_t cellWidth, const plat::Rect& rect);

  // Play.
  int Paint(plat::DrawContext* dc, const plat::Rect* rect);
  int LeftClick(int32_t x, int32_t y);
  int RightClick(int32_t x, int32_t y);
  int DoubleClick(int32_t x, int32_t y);

  // The keyboard focus on the current Screen; it follows every left and double click.
  BoardFocus& Focus() { return focus_; }

  // Clock.
  int StartClock();
  int StopClock();
  // Stops the time from counting until the matching EndPause (pauses nest); the clock's ticks meanwhile
  // show the time the pause began with. 0.
  int BeginPause();
  int EndPause();
  int ShowTime(uint32_t now, const char* prefix);
  // The clock's text for `elapsed` seconds after `prefix` (none when null).
  std::string TimeText(uint32_t elapsed, const char* prefix) const;
  int OnTimer(plat::WindowId window, uint32_t message, uint32_t timerIdentifier, uint32_t tick);

  // Public record fields, in their documented order (the window and the sound flag are the
  // context's).
  PtrVector<Tile> tiles;
  int32_t maxTilesPerScreen = 0;
  PtrVector<Screen> screens;
  uint32_t timerId = 0;
  uint32_t startTick = 0;
  uint32_t pauseTick = 0;
  uint32_t seconds = 0;
  char* soundFile = nullptr;
  char* caption = nullptr;
  // The clock's text also counts the mistakes ("12 seconds, 2 mistakes"), in the singular for one.
  bool showMistakes = false;

 private:
  // The width of the clock's text last drawn with the mistakes, so that a shorter one covers it.
  int32_t shownTimeWidth_ = 0;
  // After a click on `screen` that returned `status`: when the click solved it, ends the Game or
  // pauses with the message and brings on the next Screen. Returns the status the click reports.
  int AfterClick(Screen* screen, int status);
  // Deals copies of the pairs missed on `solved` (unless still to come) with the Tiles in play.
  int ReturnMissedPairs(Screen* solved);
  // The black picture with "Loading screen ..." and the wait, both left out when no context is had.
  void ShowLoadingMessage();
  // Tells the observer about the current Screen once, when it first comes into play.
  void NoteShownScreen();
  // Tells the observer, once, that the Game is over when it is.
  void NoteFinished();
  // The Tiles a Screen of `perScreen` tiles gives to pairs, the rest being kept for decoys.
  int32_t PairRoom(int32_t perScreen) const;
  // Adds up to `room` decoys (two or three) to the Screen, drawn from the decoy faces that neither
  // match nor repeat what it shows.
  void AddDecoys(Screen* screen, int32_t room);
  std::vector<DecoyFace> decoyFaces_;
  // The decoy faces that need the widest and the tallest cell, measured once: they stand for all the
  // decoy faces when a deal's cell is measured.
  const std::vector<TileTopper*>& LargestDecoys() const;
  mutable std::vector<TileTopper*> largestDecoys_;
  mutable bool decoysMeasured_ = false;
  std::vector<Tile*> decoyTiles_;  // owned; the Screens refer to them
  DealFit dealFit_;
  // Whether the clock's timer still runs, so that it is killed once only.
  bool timerRunning_ = false;
  int32_t pauseDepth_ = 0;
  BoardFocus focus_;
  int32_t shownScreenIndex_ = -1;  // the last Screen the observer was told about
  bool finishedNoted_ = false;
};

// Every Game that exists; the timer callback finds the owner of a timer here.
extern PtrVector<Game> liveGames;

// The thread timer's callback: the Game whose timerId matches, searched from the last to the first,
// shows its time; an unknown timer is ignored.
void GameTimerProc(plat::WindowId window, uint32_t message, uint32_t timerIdentifier, uint32_t tick);
