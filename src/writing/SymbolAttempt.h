#pragma once

#include <cstddef>
#include <vector>

#include "writing/StrokeMatch.h"

// One try at writing a symbol: its expected strokes in box pixels, how many are written so far, the
// wrong tries at the stroke that comes next, and whether anything went wrong or was shown. A symbol
// is recalled when it is finished with no wrong try and nothing revealed.
//
// Each stroke is judged together with the learner's own strokes that stand so far (JudgeStroke), so a
// symbol written smaller, larger, a little turned or off the middle is judged by its shape. A stroke
// without length (a tap) is no stroke.
class SymbolAttempt {
 public:
  // Wrong tries at one stroke after which it is drawn for the learner.
  static constexpr int kTriesBeforeReveal = 3;

  enum class Outcome {
    kAccepted,  // the stroke matched and now stands
    kRejected,  // it did not match; try again
    kRevealed,  // it did not match for the third time: the expected stroke now stands, revealed
    kIgnored,   // the symbol is finished already, or the stroke has no length (a tap)
  };
  struct StrokeResult {
    Outcome outcome = Outcome::kIgnored;
    StrokeJudgement judgement;
    size_t stroke = 0;  // the stroke that was expected
  };

  SymbolAttempt() = default;
  SymbolAttempt(std::vector<PenPath> strokes, double side);

  // Judges a finished stroke as the next one.
  StrokeResult Write(const PenPath& written);
  // Takes back the last stroke that stands; false when none does or the symbol is finished.
  bool TakeBack();
  // Marks the next stroke as shown to the learner; false when the symbol is finished.
  bool Reveal();

  const std::vector<PenPath>& Strokes() const { return strokes_; }
  size_t Written() const { return written_; }
  bool Finished() const { return !strokes_.empty() && written_ == strokes_.size(); }
  int TriesAtNext() const { return tries_; }
  bool AnyWrong() const { return anyWrong_; }
  bool AnyRevealed() const { return anyRevealed_; }
  bool Recalled() const { return Finished() && !anyWrong_ && !anyRevealed_; }
  // The learner's own strokes that stand, in order; empty for one drawn for the learner.
  const std::vector<PenPath>& Hand() const { return hand_; }
  // The fit of the last stroke that stood in the learner's own hand (none before the first).
  const Similarity& Fit() const { return fit_; }

 private:
  std::vector<PenPath> strokes_;
  double side_ = 1;
  size_t written_ = 0;
  std::vector<PenPath> hand_;  // per stroke that stands: the learner's stroke, empty when revealed
  std::vector<Similarity> fits_;
  Similarity fit_;
  int tries_ = 0;
  bool anyWrong_ = false;
  bool anyRevealed_ = false;
};
