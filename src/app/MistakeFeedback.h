#pragma once

#include <cstdint>

#include "board/PlayObserver.h"
#include "platform/Geometry.h"
#include "platform/Window.h"

class Game;

// The main window's timer that ends a mistake's flash.
constexpr uint32_t kMistakeFlashTimer = 0x2002;
constexpr uint32_t kMistakeFlashMs = 300;

// What a player sees of a mistake: the two tiles of the wrong pick show the mistake frame for a moment
// (then as before), and the Game's clock counts the mistakes at once. Off, it shows nothing.
class MistakeFeedback final : public PlayObserver {
 public:
  // Shows the feedback of `game` (not owned) on `window` from now on, when `on`.
  void Reset(Game* game, plat::WindowId window, bool on);
  // Ends a flash that is showing: the tiles are painted as they are.
  void EndFlash();

  void ScreenShown(const Screen&) override {}
  void PairMatched(const Tile&, const Tile&) override {}
  void Mistake(const Tile& selected, const Tile& clicked) override;
  void MistakeWithdrawn(const Tile& selected, const Tile& clicked) override;
  void HintAsked(const Tile&) override {}

 private:
  void ShowCount() const;

  Game* game_ = nullptr;
  plat::WindowId window_ = plat::kNoWindow;
  bool on_ = false;
  bool flashing_ = false;
  plat::Rect flashed_[2];
};

// Whether the settings ask for the mistake feedback ("ShowMistakes" in "Defaults"; on unless "0").
bool MistakeFeedbackWanted();
