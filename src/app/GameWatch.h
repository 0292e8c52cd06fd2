#pragma once

#include "app/MistakeFeedback.h"
#include "board/PlayObserver.h"
#include "board/PlayObservers.h"

// Notes that the Game in play is over, for the click that finished it.
class FinishWatcher final : public PlayObserver {
 public:
  void ScreenShown(const Screen&) override {}
  void PairMatched(const Tile&, const Tile&) override {}
  void Mistake(const Tile&, const Tile&) override {}
  void HintAsked(const Tile&) override {}
  void GameFinished() override { finished_ = true; }
  // Whether the Game finished since the last call.
  bool TakeFinished() {
    const bool finished = finished_;
    finished_ = false;
    return finished;
  }

 private:
  bool finished_ = false;
};

// What watches the Game in play for the main window: the finish watcher, what the player sees of a
// mistake, and the observers the Game tells (the learning record's counter with these two).
struct GameWatch {
  FinishWatcher finish;
  MistakeFeedback mistakes;
  PlayObservers observers;
};
