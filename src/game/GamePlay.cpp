#include <cstdio>
#include <string>

#include "base/Utilities.h"
#include "board/PlayObserver.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/System.h"

namespace {
constexpr const char* kLoadingFormat = "Loading screen %d%s ...";
constexpr const char* kDonePrefix = "Done! at ";
// The first pause is longer, while the player is still new to the game.
constexpr uint32_t kFirstPauseMs = 3000;
constexpr uint32_t kLaterPauseMs = 2000;
constexpr plat::Color kMessageText = plat::Rgb(255, 255, 255);
constexpr plat::Color kMessageBackground = plat::Rgb(0, 0, 0);
}  // namespace

int Game::Paint(plat::DrawContext* dc, const plat::Rect* rect) {
  if (dc == nullptr) return kPaintNoContext;
  Screen* screen = CurrentScreen();
  if (screen == nullptr) return 0;
  return screen->Paint(dc, rect);
}

int Game::LeftClick(int32_t x, int32_t y) {
  Screen* screen = CurrentScreen();
  if (screen == nullptr) return 0;
  const int status = AfterClick(screen, screen->LeftClick(x, y));
  focus_.Follow(CurrentScreen(), window);
  NoteFinished();
  return status;
}

int Game::RightClick(int32_t x, int32_t y) {
  Screen* screen = CurrentScreen();
  if (screen == nullptr) return 0;
  return screen->RightClick(x, y);
}

int Game::DoubleClick(int32_t x, int32_t y) {
  Screen* screen = CurrentScreen();
  if (screen == nullptr) return 0;
  // A double click can solve a Screen too (its first press may be taken as a left click).
  const int status = AfterClick(screen, screen->DoubleClick(x, y));
  focus_.Follow(CurrentScreen(), window);
  NoteFinished();
  return status;
}

void Game::NoteFinished() {
  if (finishedNoted_ || !IsFinished()) return;
  finishedNoted_ = true;
  if (observer != nullptr) observer->GameFinished();
}

int Game::AfterClick(Screen* screen, int status) {
  if (!screen->IsSolved()) return status;
  // The decoys go with their Screen, which leaves the board empty as every solved Screen does.
  ForEachLiveTile(screen->Tiles(), [this](Tile* tile) {
    if (tile->IsDecoy()) tile->Remove(window);
  });
  const bool nothingMissed = screen->MissedTiles().Count() == 0;
  if (CurrentScreen() == nullptr && nothingMissed) {
    StopClock();
    ShowTime(plat::TickCount(), kDonePrefix);
    return status;
  }

  BeginPause();
  ShowLoadingMessage();
  EndPause();

  if (nothingMissed) {
    plat::InvalidateRect(window, nullptr, true);
    NoteShownScreen();
    return status;
  }
  int returned = ReturnMissedPairs(screen);
  plat::InvalidateRect(window, nullptr, true);
  NoteShownScreen();
  return returned != 0 ? returned : status;
}

void Game::ShowLoadingMessage() {
  const plat::Rect client = plat::GetClientRect(window);
  std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window);
  if (!dc) return;
  int32_t next = CurrentScreenIndex() + 1;
  // With no unsolved Screen left, the next one is made from the missed pairs.
  if (next <= 0) next = screens.Count() + 1;

  dc->FillRect(client, plat::BlackBrush());
  const char* text = caption != nullptr ? caption : "";
  int length = std::snprintf(nullptr, 0, kLoadingFormat, next, text);
  if (length > 0) {
    std::string message(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&message[0], message.size(), kLoadingFormat, next, text);
    message.resize(static_cast<size_t>(length));
    dc->SetTextColor(kMessageText);
    dc->SetBackgroundOpaque(true);
    dc->SetBackgroundColor(kMessageBackground);
    DrawTextVCentred(dc.get(), message.c_str(), -1, client, plat::kTextCenter);
  }
  // Releasing the context puts the message on the screen before the wait blocks the thread.
  dc.reset();
  Delay(next <= 2 ? kFirstPauseMs : kLaterPauseMs);
}

int Game::ReturnMissedPairs(Screen* solved) {
  // The Tiles in play: those of the Screens after the solved one.
  PtrVector<Tile> inPlay;
  if (!ForEachLiveTile(tiles, [&inPlay](Tile* tile) { return inPlay.Append(tile) == 0; })) {
    return kReturnOutOfMemory;
  }
  const PtrVector<Tile>& missed = solved->MissedTiles();
  for (int32_t i = 0; i < missed.Count(); ++i) {
    Tile* m = missed.At(i);
    Tile* q = m != nullptr ? solved->FindPartner(m) : nullptr;
    if (m == nullptr || q == nullptr) return kReturnMissingTile;
    // A pair whose face is still to come on a later Screen is not copied again.
    if (FindTileByFace(inPlay, q->Face()) >= 0 || FindTileByFace(inPlay, m->Face()) >= 0) continue;
    Tile* copyM = m->Clone();
    Tile* copyQ = q->Clone();
    if (copyM == nullptr || copyQ == nullptr) {
      delete copyM;
      delete copyQ;
      return kReturnOutOfMemory;
    }
    copyM->SetRemoved(false);
    copyQ->SetRemoved(false);
    copyM->SetSelected(false);
    copyQ->SetSelected(false);
    // A copy the Game's list cannot take is deleted at once, so that no Tile is left without owner.
    if (tiles.Append(copyM) != 0) {
      delete copyM;
      delete copyQ;
      return kReturnOutOfMemory;
    }
    if (tiles.Append(copyQ) != 0) {
      delete copyQ;
      return kReturnOutOfMemory;
    }
    if (inPlay.Append(copyM) != 0 || inPlay.Append(copyQ) != 0) return kReturnOutOfMemory;
  }
  Redeal(solved, inPlay);
  return 0;
}
