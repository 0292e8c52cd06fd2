#include "writing/SymbolAttempt.h"

#include <utility>

SymbolAttempt::SymbolAttempt(std::vector<PenPath> strokes, double side)
    : strokes_(std::move(strokes)), side_(side) {}

SymbolAttempt::StrokeResult SymbolAttempt::Write(const PenPath& written) {
  StrokeResult result;
  result.stroke = written_;
  if (Finished() || strokes_.empty()) return result;
  result.judgement = JudgeStroke(written, strokes_, written_, side_);
  if (result.judgement.verdict == StrokeVerdict::kMatch) {
    result.outcome = Outcome::kAccepted;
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
  ++written_;
  tries_ = 0;
  return result;
}

bool SymbolAttempt::TakeBack() {
  if (Finished() || written_ == 0) return false;
  --written_;
  tries_ = 0;
  return true;
}

bool SymbolAttempt::Reveal() {
  if (Finished() || strokes_.empty()) return false;
  anyRevealed_ = true;
  return true;
}
