/*
 * Keeps the lifetime and bookkeeping of one game: its tiles, screens and texts, and which screen
 * is in play. The current screen is not stored but found as the first unsolved one, so both the
 * end of the game and the notice to the observer follow from the screens' solved state.
 * Constructor and destructor keep liveGames in step with the games that exist.
 */
#include "game/Game.h"

#include <cstdlib>
#include <cstring>

#include "board/PlayObserver.h"
#include "board/Screen.h"
#include "board/Tile.h"

PtrVector<Game> liveGames;

namespace {
// A private copy of a text, or null for none and when memory runs out.
char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(length));
  if (copy != nullptr) std::memcpy(copy, text, length);
  return copy;
}
}  // namespace

Game::Game() {
  // A Game that cannot be listed simply gets no time display.
  liveGames.Append(this);
}

// Each screen's tile list is emptied before the screen is deleted, because the tiles belong to the
// Game and are deleted once, afterwards.
Game::~Game() {
  StopClock();
  window = plat::kNoWindow;
  for (int32_t i = screens.Count() - 1; i >= 0; --i) {
    Screen* screen = screens.At(i);
    if (screen == nullptr) continue;
    screen->EmptyTileList();
    delete screen;
  }
  screens.Clear();
  for (int32_t i = tiles.Count() - 1; i >= 0; --i) delete tiles.At(i);
  tiles.Clear();
  for (Tile* decoy : decoyTiles_) delete decoy;
  decoyTiles_.clear();
  std::free(soundFile);
  soundFile = nullptr;
  std::free(caption);
  caption = nullptr;
  int32_t index = liveGames.IndexOf(this);
  if (index >= 0) liveGames.RemoveAt(index);
}

int Game::AttachWindow(plat::WindowId newWindow) {
  window = newWindow;
  return 0;
}

Screen* Game::CurrentScreen() const {
  int32_t index = CurrentScreenIndex();
  return index >= 0 ? screens.At(index) : nullptr;
}

// Null entries are passed over. Without any screens the result is -1, so an undealt game also
// counts as finished.
int32_t Game::CurrentScreenIndex() const {
  for (int32_t i = 0; i < screens.Count(); ++i) {
    Screen* screen = screens.At(i);
    if (screen != nullptr && !screen->IsSolved()) return i;
  }
  return -1;
}

void Game::NoteShownScreen() {
  // Screens before the current one are solved and never dealt again, so the index only grows.
  const int32_t index = CurrentScreenIndex();
  // A finished game gives -1, which never exceeds the starting value of -1, so the At below gets a
  // valid index.
  if (observer == nullptr || index <= shownScreenIndex_) return;
  shownScreenIndex_ = index;
  observer->ScreenShown(*screens.At(index));
}

bool Game::IsFinished() const { return CurrentScreen() == nullptr; }

int32_t Game::TotalMistakes() const {
  int32_t total = 0;
  for (int32_t i = 0; i < screens.Count(); ++i) {
    Screen* screen = screens.At(i);
    if (screen == nullptr) break;
    total += screen->MistakeCount();
  }
  return total;
}

int Game::SetSoundFile(const char* name) {
  std::free(soundFile);
  soundFile = CopyText(name);
  // The old text is freed by now, so the screens are handed the new pointer, null if the copy
  // failed.
  for (int32_t i = 0; i < screens.Count(); ++i) {
    Screen* screen = screens.At(i);
    if (screen != nullptr) screen->SetMatchSound(soundFile);
  }
  return (name != nullptr && soundFile == nullptr) ? kDealOutOfMemory : 0;
}

int Game::SetCaption(const char* text) {
  std::free(caption);
  caption = CopyText(text);
  return (text != nullptr && caption == nullptr) ? kDealOutOfMemory : 0;
}

// Faces are compared by address. A null entry ends the search at once, even if the face stands
// further on.
int32_t Game::FindTileByFace(const PtrVector<Tile>& list, const TileTopper* face) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    Tile* tile = list.At(i);
    if (tile == nullptr) return kFindMissingEntry;
    if (tile->Face() == face) return i;
  }
  return kFindNotFound;
}
