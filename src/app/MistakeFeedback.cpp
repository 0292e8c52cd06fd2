/*
 * Draws the mistake frame straight onto the window for the two tiles, keeps their rectangles and
 * starts a timer. Ending the flash invalidates those rectangles, so ordinary painting replaces the
 * frames. While flashing_ is set there is a flash still to undo, and a new mistake ends that one
 * before it draws its own.
 */
#include "app/MistakeFeedback.h"

#include <memory>
#include <string>

#include "app/AppContext.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "resources/MainResources.h"

void MistakeFeedback::Reset(Game* game, plat::WindowId window, bool on) {
  // The old flash ends before window_ changes, because EndFlash stops the timer and repaints on
  // the window that showed it.
  EndFlash();
  game_ = game;
  window_ = window;
  on_ = on && game != nullptr;
}

void MistakeFeedback::Mistake(const Tile& selected, const Tile& clicked) {
  if (!on_ || !plat::IsWindow(window_)) return;
  EndFlash();
  {
    std::unique_ptr<plat::DrawContext> dc = plat::GetDC(window_);
    if (dc) {
      selected.DrawMistakeFrame(dc.get());
      clicked.DrawMistakeFrame(dc.get());
    }
  }
  // The rectangles are copied, so ending the flash does not need the two Tiles any more.
  flashed_[0] = selected.GetRect();
  flashed_[1] = clicked.GetRect();
  flashing_ = true;
  plat::SetWindowTimer(window_, kMistakeFlashTimer, kMistakeFlashMs);
  ShowCount();
}

void MistakeFeedback::MistakeWithdrawn(const Tile&, const Tile&) {
  if (!on_) return;
  EndFlash();
  ShowCount();
}

void MistakeFeedback::EndFlash() {
  if (!flashing_) return;
  flashing_ = false;
  if (!plat::IsWindow(window_)) return;
  plat::KillWindowTimer(window_, kMistakeFlashTimer);
  // The tiles are painted again as they are now, wherever they stand.
  for (const plat::Rect& rect : flashed_) plat::InvalidateRect(window_, &rect, true);
  plat::UpdateWindow(window_);
}

void MistakeFeedback::ShowCount() const {
  if (game_ != nullptr && !game_->IsFinished()) game_->ShowTime(plat::TickCount(), nullptr);
}

bool MistakeFeedbackWanted() {
  std::string value;
  plat::ReadProfileString("Defaults", "ShowMistakes", "1", &value, 8, kSettingsFile);
  return value != "0";
}
