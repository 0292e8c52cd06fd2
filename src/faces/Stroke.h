#pragma once

#include <cstdint>

// One stroke of a stroke face: a polyline from a start point through relative steps. A start of
// (-1, -1) marks an empty stroke that is never drawn.
class Stroke {
 public:
  struct Step {
    int32_t dx;
    int32_t dy;
  };

  Stroke() = default;
  // A stroke from a start point through `count` steps kept in storage it does not own (its face's
  // block), which must outlive it; a later growth moves them into storage of the stroke's own. The end
  // point is given, as the reader sums it while it converts the steps.
  Stroke(int32_t x, int32_t y, int32_t toX, int32_t toY, uint32_t rgb, Step* steps, int32_t count)
      : startX(x),
        startY(y),
        endX(toX),
        endY(toY),
        color(rgb),
        ownsSteps_(false),
        steps_(count > 0 ? steps : nullptr),
        stepCount_(count),
        stepCapacity_(count) {}
  ~Stroke();
  Stroke(const Stroke&) = delete;
  Stroke& operator=(const Stroke&) = delete;

  // Appends a step (first storage 4 steps, then doubled); 0, or 1 when memory runs out.
  int AppendStep(int32_t dx, int32_t dy);
  // Grows the step storage by the same rule until it holds at least n steps; 0, or 1.
  int ReserveSteps(int32_t n);
  int32_t StepCount() const { return stepCount_; }
  // The step at index; the caller keeps index in 0 .. StepCount() - 1.
  const Step& StepAt(int32_t index) const { return steps_[index]; }
  Step* Steps() { return steps_; }
  // Sum of |dx| + |dy| over the steps.
  int64_t PathLength() const;
  // End point = start plus every step, or (-1, -1) for an empty stroke.
  void ComputeEnd();
  bool IsEmpty() const { return startX == -1 && startY == -1; }

  int32_t startX = -1;
  int32_t startY = -1;
  int32_t endX = -1;
  int32_t endY = -1;
  uint32_t color = 0;

 private:
  // Moves the steps into storage of its own for `capacity` steps; false when memory runs out.
  bool Regrow(int32_t capacity);

  bool ownsSteps_ = true;  // beside color, so that a stroke takes 40 bytes
  Step* steps_ = nullptr;
  int32_t stepCount_ = 0;
  int32_t stepCapacity_ = 0;
};
