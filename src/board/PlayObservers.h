#pragma once

#include <utility>
#include <vector>

#include "board/PlayObserver.h"

// Tells every observer it lists (not owned; nulls are skipped) about play, in the order listed, so
// that a Game with one observer can have several.
class PlayObservers final : public PlayObserver {
 public:
  void Reset(std::vector<PlayObserver*> observers) { observers_ = std::move(observers); }

  void ScreenShown(const Screen& screen) override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->ScreenShown(screen);
  }
  void PairMatched(const Tile& selected, const Tile& clicked) override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->PairMatched(selected, clicked);
  }
  void Mistake(const Tile& selected, const Tile& clicked) override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->Mistake(selected, clicked);
  }
  void MistakeWithdrawn(const Tile& selected, const Tile& clicked) override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->MistakeWithdrawn(selected, clicked);
  }
  void HintAsked(const Tile& tile) override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->HintAsked(tile);
  }
  void GameFinished() override {
    for (PlayObserver* o : observers_)
      if (o != nullptr) o->GameFinished();
  }

 private:
  std::vector<PlayObserver*> observers_;
};
