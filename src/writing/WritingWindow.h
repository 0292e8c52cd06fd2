#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "record/LearningRecord.h"
#include "windows/ChildWin.h"
#include "writing/StrokeMatch.h"
#include "writing/SymbolAttempt.h"
#include "writing/WritingPairs.h"

class Stroke;
class TileSet;

// Receives the grade of each symbol as it is finished: recalled when it was written with no wrong
// try and nothing revealed.
using GradeHandler = std::function<void(const PairKey& pair, bool recalled)>;

// "Write the Symbols": the learner writes each symbol of a list stroke by stroke in a white box, under
// the pair's other face as the prompt. Every stroke is checked at once against the next stroke of the
// symbol's stroke face; a stroke that matches is redrawn neat, one that does not fades, the status
// line says what was wrong and the expected stroke is drawn before the learner's eyes. A pop-up that
// disables its owner while it is open; it borrows the TileSet's faces, so the TileSet must outlive it.
class WritingWindow : public ChildWin {
 public:
  // The writing box's side in logical pixels.
  static constexpr int32_t kBoxSide = 320;
  // The learner's ink while it is written, a stroke that stands, and an expected stroke shown.
  static constexpr plat::Color kWetInk = plat::Rgb(24, 48, 140);
  static constexpr plat::Color kNeatInk = plat::Rgb(0, 0, 0);
  static constexpr plat::Color kShownInk = plat::Rgb(220, 50, 40);
  static constexpr plat::Color kCrossColor = plat::Rgb(222, 222, 222);
  // A symbol to trace, drawn faintly under the learner's pen.
  static constexpr plat::Color kTraceInk = plat::Rgb(205, 212, 230);
  // The longest the red replay of one stroke waits in all, as a tile's own drawing (milliseconds).
  static constexpr uint32_t kLongestReplay = 10000;

  // `speak`: the prompt's sound plays as each symbol starts. Every pair is written from memory.
  WritingWindow(plat::WindowId owner, const TileSet* tileSet, std::vector<PairKey> pairs, bool speak,
                GradeHandler onGrade);
  // The same, turn by turn: a traced turn shows the symbol faintly and is not graded.
  WritingWindow(plat::WindowId owner, const TileSet* tileSet, const std::vector<WritingTurn>& turns,
                bool speak, GradeHandler onGrade);
  ~WritingWindow() override;

  // Called once when the window goes, after the owner is enabled again.
  void SetClosedHandler(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

  // Builds the window and shows the first symbol; false when no window came up or none of the pairs
  // can be written (the object is then the caller's to delete).
  bool Build();

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  plat::Rect BoxRect() const { return box_; }
  plat::Rect PromptRect() const { return prompt_; }
  const std::string& Status() const { return status_; }
  const SymbolAttempt& Attempt() const { return attempt_; }
  // The symbol being written, counted from 0, and how many there are.
  size_t SymbolIndex() const { return current_; }
  size_t SymbolCount() const { return symbols_.size(); }
  const WritingPair& Symbol() const { return symbols_[current_]; }
  // Whether the symbol being written is traced over its faint strokes.
  bool Tracing() const { return current_ < traced_.size() && traced_[current_]; }
  // Whether the prompt is the symbol's sound rather than its answer face ("Listen", L).
  bool Listening() const { return listening_; }
  plat::Rect ListenButton() const { return listenButton_; }
  // Whether a stroke is being replayed in red now.
  bool Replaying() const { return replaying_; }
  size_t CleanCount() const { return clean_; }
  // Whether the last symbol is finished and the summary is shown.
  bool AllDone() const { return allDone_; }

 private:
  void Layout();
  void StartSymbol(size_t index);
  void PlayPrompt();
  void Listen();
  void ShowTitle();
  // A pause of the replay; input meanwhile can only end the replay (Escape) or ask to close.
  void ReplayWait(uint32_t ms);
  void Paint(plat::DrawContext* dc, const plat::Rect& area);
  void PaintBox(plat::DrawContext* dc);
  void SetStatus(const std::string& text);

  // The pen.
  void PenDown(plat::Point p);
  void PenMove(plat::Point p);
  void PenUp(plat::Point p);
  plat::PointF Clamped(plat::Point p) const;
  void Judge();
  // A rejected stroke fades away.
  void Fade(const PenPath& path);
  // The expected stroke drawn step by step, paced like a face's animated drawing.
  void Animate(size_t stroke, plat::Color color);
  void Finish();
  void Key(int key);
  // Repaints the part of the box a path covers, now.
  void Redraw(const PenPath& path);
  void RedrawBox();
  double PenWidth() const;

  plat::WindowId owner_;
  const TileSet* tileSet_;
  std::vector<WritingPair> symbols_;
  std::vector<bool> traced_;
  bool speak_;
  bool canListen_ = false;
  bool listening_ = false;
  bool replaying_ = false;
  bool stopReplay_ = false;
  bool closeAfterReplay_ = false;
  GradeHandler onGrade_;
  std::function<void()> onClosed_;

  plat::Rect prompt_;
  plat::Rect listenButton_;
  plat::Rect box_;
  plat::Rect statusLine_;
  size_t current_ = 0;
  SymbolAttempt attempt_;
  std::vector<const Stroke*> faceStrokes_;  // the face's drawn strokes, in the attempt's order
  PenPath ink_;                             // the stroke being written
  bool penDown_ = false;
  plat::Color inkColor_ = kWetInk;  // fades after a stroke that does not match
  size_t shown_ = SIZE_MAX;         // a stroke shown faintly until the pen next goes down
  std::string status_;
  size_t clean_ = 0;
  size_t recalls_ = 0;  // turns written from memory
  bool allDone_ = false;
};
