/*
 * Steps through a symbol's strokes: Write has JudgeStroke judge the input as stroke written_, and
 * a match or the third miss makes that stroke stand. hand_ and fits_ then gain one entry each, so
 * both stay written_ long and TakeBack can undo one step. The wrong and revealed flags survive
 * TakeBack.
 */
#include "writing/SymbolAttempt.h"

#include <utility>

namespace {

// Shorter than this (box pixels) a stroke is a tap: the pen went down and up in one place.
constexpr double kTapLength = 1.0;

}  // namespace

SymbolAttempt::SymbolAttempt(std::vector<PenPath> strokes, double side)
    : strokes_(std::move(strokes)), side_(side) {}

SymbolAttempt::StrokeResult SymbolAttempt::Write(const PenPath& written) {
  StrokeResult result;
  result.stroke = written_;
  if (Finished() || strokes_.empty() || PathLength(written) < kTapLength) return result;
  result.judgement = JudgeStroke(written, strokes_, written_, side_, hand_);
  if (result.judgement.verdict == StrokeVerdict::kMatch) {
    result.outcome = Outcome::kAccepted;
    hand_.push_back(written);
    fits_.push_back(fit_);
    fit_ = result.judgement.fit;
    ++written_;
    tries_ = 0;
    return result;
  }
  anyWrong_ = true;
  if (++tries_ < kTriesBeforeReveal) {
    result.outcome = Outcome::kRejected;
    return result;
  }
  result.outcome = Outcome::kRevealed;
  anyRevealed_ = true;
  hand_.emplace_back();
  // A revealed stroke leaves fit_ unchanged, yet the entry is needed because TakeBack pops one per
  // standing stroke.
  fits_.push_back(fit_);
  ++written_;
  tries_ = 0;
  return result;
}

bool SymbolAttempt::TakeBack() {
  if (Finished() || written_ == 0) return false;
  --written_;
  hand_.pop_back();
  fit_ = fits_.back();
  fits_.pop_back();
  tries_ = 0;
  return true;
}

bool SymbolAttempt::Reveal() {
  if (Finished() || strokes_.empty()) return false;
  anyRevealed_ = true;
  return true;
}
