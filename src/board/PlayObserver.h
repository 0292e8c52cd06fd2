#pragma once

class Screen;
class Tile;

// Told about play as it happens, so that a learning record can count it; the Screens and the Game
// call it and know nothing of how the counts are kept. Every call comes from the user-interface
// thread, after the click that caused it was taken as such.
class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  // A Screen came into play: the player now sees its Tiles.
  virtual void ScreenShown(const Screen& screen) = 0;
  // The player took `selected` and `clicked`, its partner, off the board.
  virtual void PairMatched(const Tile& selected, const Tile& clicked) = 0;
  // A mistake: `clicked` neither matched nor shared the style of `selected`.
  virtual void Mistake(const Tile& selected, const Tile& clicked) = 0;
  // The mistake just told was the first click of a double click on `clicked`, a request to see its
  // strokes rather than a pick: it no longer counts.
  virtual void MistakeWithdrawn(const Tile& /*selected*/, const Tile& /*clicked*/) {}
  // A hint was asked on `tile`.
  virtual void HintAsked(const Tile& tile) = 0;
  // The click just taken solved the last Screen: the Game is over. Told once per Game.
  virtual void GameFinished() {}
};
