/*
 * Manages a stroke's growing step array, which may start in borrowed storage, and derives path
 * length and end point from the steps.
 */
#include "faces/Stroke.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

Stroke::~Stroke() {
  if (ownsSteps_) std::free(steps_);
}

// The capacity must be at least stepCount_. On failure the old steps stay in place, and borrowed
// storage is left to its owner.
bool Stroke::Regrow(int32_t capacity) {
  Step* grown = static_cast<Step*>(std::malloc(sizeof(Step) * static_cast<size_t>(capacity)));
  if (grown == nullptr) return false;
  if (steps_ != nullptr) {
    std::memcpy(grown, steps_, sizeof(Step) * static_cast<size_t>(stepCount_));
    if (ownsSteps_) std::free(steps_);
  }
  steps_ = grown;
  stepCapacity_ = capacity;
  ownsSteps_ = true;
  return true;
}

int Stroke::ReserveSteps(int32_t n) {
  if (n <= stepCapacity_) return 0;
  int32_t capacity = steps_ == nullptr ? 4 : stepCapacity_;
  while (capacity < n) {
    // Checked before doubling to prevent overflow. Asking for 10 steps from a capacity of 4 goes
    // through 8 to 16.
    if (capacity > INT32_MAX / 2) return 1;
    capacity *= 2;
  }
  return Regrow(capacity) ? 0 : 1;
}

int Stroke::AppendStep(int32_t dx, int32_t dy) {
  if (stepCount_ == stepCapacity_) {
    if (stepCapacity_ > INT32_MAX / 2) return 1;
    if (!Regrow(steps_ == nullptr ? 4 : stepCapacity_ * 2)) return 1;
  }
  steps_[stepCount_++] = Step{dx, dy};
  return 0;
}

int64_t Stroke::PathLength() const {
  int64_t length = 0;
  for (int32_t i = 0; i < stepCount_; ++i)
    length += std::llabs(static_cast<int64_t>(steps_[i].dx)) + std::llabs(static_cast<int64_t>(steps_[i].dy));
  return length;
}

void Stroke::ComputeEnd() {
  if (IsEmpty()) {
    endX = -1;
    endY = -1;
    return;
  }
  // Summed in 64 bits so that intermediate totals cannot overflow.
  int64_t x = startX, y = startY;
  for (int32_t i = 0; i < stepCount_; ++i) {
    x += steps_[i].dx;
    y += steps_[i].dy;
  }
  endX = static_cast<int32_t>(x);
  endY = static_cast<int32_t>(y);
}
