/*
 * Follows the writing of one symbol, stroke by stroke. Write shifts the pen path back by the
 * writer's average offset so far, has JudgeStroke compare it with the expected stroke, then
 * accepts, rejects or reveals. The vectors offsets_ and ownHand_ grow and shrink together with
 * written_, so the three must be changed together.
 */
#include "writing/SymbolAttempt.h"

#include <utility>

namespace {

// The mean of the path's points spaced evenly along it.
PenPoint Centre(const PenPath& path) {
  PenPoint sum;
  // Even spacing keeps the centre from being pulled to places where the pen left many points close
  // together.
  const PenPath even = ResampleByArcLength(path, kMatchSamples);
  for (const PenPoint& p : even) {
    sum.x += p.x;
    sum.y += p.y;
  }
  if (!even.empty()) sum = PenPoint{sum.x / even.size(), sum.y / even.size()};
  return sum;
}

}  // namespace

PenPoint SymbolAttempt::Offset() const {
  PenPoint sum;
  int count = 0;
  for (size_t i = 0; i < offsets_.size(); ++i) {
    // Revealed strokes hold a zero placeholder that would distort the mean: offsets 4, revealed, 8
    // give 6, not 4.
    if (!ownHand_[i]) continue;
    sum.x += offsets_[i].x;
    sum.y += offsets_[i].y;
    ++count;
  }
  return count > 0 ? PenPoint{sum.x / count, sum.y / count} : PenPoint{};
}

SymbolAttempt::SymbolAttempt(std::vector<PenPath> strokes, double side)
    : strokes_(std::move(strokes)), side_(side) {}

SymbolAttempt::StrokeResult SymbolAttempt::Write(const PenPath& written) {
  StrokeResult result;
  result.stroke = written_;
  if (Finished() || strokes_.empty()) return result;
  const PenPoint offset = Offset();
  PenPath adjusted = written;
  for (PenPoint& p : adjusted) p = PenPoint{p.x - offset.x, p.y - offset.y};
  result.judgement = JudgeStroke(adjusted, strokes_, written_, side_);
  if (result.judgement.verdict == StrokeVerdict::kMatch) {
    result.outcome = Outcome::kAccepted;
    const PenPoint from = Centre(strokes_[written_]);
    // Taken from the path as written, not from adjusted, which would record just the remainder
    // after the mean offset.
    const PenPoint to = Centre(written);
    offsets_.push_back(PenPoint{to.x - from.x, to.y - from.y});
    ownHand_.push_back(true);
    ++written_;
    tries_ = 0;
    return result;
  }
  anyWrong_ = true;
  // The try that reaches the limit reveals the stroke and moves on to the next.
  if (++tries_ < kTriesBeforeReveal) {
    result.outcome = Outcome::kRejected;
    return result;
  }
  result.outcome = Outcome::kRevealed;
  anyRevealed_ = true;
  offsets_.push_back(PenPoint{});
  ownHand_.push_back(false);
  ++written_;
  tries_ = 0;
  return result;
}

bool SymbolAttempt::TakeBack() {
  if (Finished() || written_ == 0) return false;
  --written_;
  offsets_.pop_back();
  ownHand_.pop_back();
  // The stroke starts with fresh tries, but anyWrong_ and anyRevealed_ keep what happened before.
  tries_ = 0;
  return true;
}

bool SymbolAttempt::Reveal() {
  if (Finished() || strokes_.empty()) return false;
  anyRevealed_ = true;
  return true;
}
