#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/Geometry.h"
#include "platform/Window.h"
#include "record/Fsrs.h"
#include "record/LearningRecord.h"
#include "typing/AnswerCheck.h"
#include "typing/TypingPairs.h"
#include "windows/ChildWin.h"

class TileSet;

// Receives each answer as it is given: its grade (Good right, Hard a typo, Again wrong), whether it
// was given by ear (from the sound alone), and the milliseconds from the symbol shown to the answer.
using TypedAnswerHandler = std::function<void(const PairKey& pair, Grade grade, bool byEar, int64_t responseMs)>;

// "Type the Answers": the learner sees a symbol as its tile draws it and types its answer (a
// romanization, a meaning, the other script's kana) in a box, then presses Return. A right answer is
// confirmed in green and the next symbol comes; a wrong one shows the right answer beside what was
// typed and draws the symbol stroke by stroke, and Return goes on. For a TileSet that speaks, "Listen"
// plays the sound with no symbol shown: the learner types what was heard. A pop-up that disables its
// owner while it is open; it borrows the TileSet's faces, so the TileSet must outlive it.
class TypingWindow : public ChildWin {
 public:
  // The symbol's box, as the writing box.
  static constexpr int32_t kBoxSide = 320;
  static constexpr plat::Color kRightColor = plat::Rgb(0, 128, 0);
  static constexpr plat::Color kWrongColor = plat::Rgb(192, 0, 0);
  static constexpr plat::Color kTypoColor = plat::Rgb(160, 96, 0);
  // How long a right answer's confirmation stands before the next symbol.
  static constexpr uint32_t kConfirmMs = 700;
  // The longest the stroke-by-stroke drawing after a wrong answer takes.
  static constexpr uint32_t kLongestAnimation = 4000;
  // Control numbers.
  static constexpr int kAnswerBox = 101;
  static constexpr int kListenButton = 102;
  static constexpr int kCloseButton = 103;

  TypingWindow(plat::WindowId owner, const TileSet* tileSet, std::vector<PairKey> pairs, bool speaks,
               bool soundOn, TypedAnswerHandler onAnswer);
  ~TypingWindow() override;

  void SetClosedHandler(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

  // Builds the window and shows the first symbol; false when no window came up or none of the pairs
  // can be typed (the object is then the caller's to delete).
  bool Build();

  plat::Result HandleMessage(plat::WindowId hwnd, uint32_t message, plat::WParam wParam,
                             plat::LParam lParam) override;
  uint32_t WindowStyle() const override;
  uint32_t ExtendedWindowStyle() const override;

  const std::string& Status() const { return status_; }
  plat::Color StatusColor() const { return statusColor_; }
  size_t Index() const { return current_; }
  size_t Count() const { return cards_.size(); }
  const TypingPair& Card() const { return cards_[current_]; }
  size_t RightCount() const { return right_; }
  bool AllDone() const { return allDone_; }
  bool ByEar() const { return byEar_; }
  plat::Rect SymbolBox() const { return box_; }
  plat::WindowId AnswerBox() const { return answerBox_; }

  // What Return does: judges the typed answer, or goes on after a wrong one or at the end.
  void Submit();
  // What Listen does: from now on the symbols are heard, not shown; plays the sound.
  void Listen();

 private:
  void Layout();
  void Start(size_t index);
  void Next();
  void Paint(plat::DrawContext* dc, const plat::Rect& area);
  void PaintSymbol(plat::DrawContext* dc, size_t strokes);
  void AnimateSymbol();
  void SetStatus(const std::string& text, plat::Color color);
  void PlaySound();
  void Close();

  plat::WindowId owner_;
  const TileSet* tileSet_;
  std::vector<TypingPair> cards_;
  bool speaks_;
  bool soundOn_;
  TypedAnswerHandler onAnswer_;
  std::function<void()> onClosed_;

  plat::Rect box_;
  plat::Rect answerLine_;
  plat::Rect statusLine_;
  plat::WindowId answerBox_ = plat::kNoWindow;
  plat::WindowId listenButton_ = plat::kNoWindow;
  plat::WindowId closeButton_ = plat::kNoWindow;
  size_t current_ = 0;
  uint32_t shownAt_ = 0;
  bool answered_ = false;  // a wrong answer stands until Return
  bool waiting_ = false;   // a right answer's confirmation stands until the timer
  bool allDone_ = false;
  bool byEar_ = false;
  size_t right_ = 0;
  size_t answeredCount_ = 0;
  std::string status_;
  plat::Color statusColor_ = 0;
};
