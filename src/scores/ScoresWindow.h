#pragma once

#include <cstdint>

#include "platform/DrawContext.h"
#include "platform/Window.h"
#include "scores/ScoresWindowText.h"
#include "windows/ChildWin.h"

class PlayerScores;
class ScoreTable;

// Control numbers of the scores window.
constexpr int kScoresOkButton = 120;
constexpr int kScoresTextBox = 140;

// ShowScores statuses.
constexpr int kShowScoresOk = 0;
constexpr int kShowScoresNoMemory = 1;

// Shows a player's best scores on one level of a TileSet in the "Your Scores" window, owned by (and
// disabling) `owner`, and returns once the window is up. The player and level records are created
// when missing. Shows a "Sorry" box when there is no table. Returns kShowScoresOk, or
// kShowScoresNoMemory when the window object cannot be made.
int ShowScores(plat::WindowId owner, ScoreTable* table, const char* playerName, int32_t level,
               const char* tileSetName);

// The scores window: a pop-up with the scores in a box that cannot be edited and an OK button.
// A particular series of clicks into the box shows a hidden text instead.
class ScoresWindow : public ChildWin {
 public:
  ScoresWindow(plat::WindowId owner, PlayerScores* player);
  ~ScoresWindow() override;

  // Builds the window showing the player's record of `level` under the given names; false when no
  // window came up (the object is then the caller's to delete).
  bool Build(const char* playerName, int32_t level, const char* tileSetName);

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  plat::WindowId TextBox() const { return textBox_; }
  const char* Text() const { return text_; }

 private:
  void OnTextBoxFocus();
  void ShowHiddenText();

  plat::WindowId owner_;
  PlayerScores* player_;
  plat::WindowId okButton_ = plat::kNoWindow;
  plat::WindowId textBox_ = plat::kNoWindow;
  plat::FontSpec font_;
  char text_[kScoresTextSize] = {0};
};
