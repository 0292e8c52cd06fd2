#pragma once

// A synthetic hand: strokes written as a person writes them with a mouse, made from a symbol's
// expected strokes. The whole symbol is resized, turned and moved; each stroke's ends over- or
// undershoot, its corners are rounded, it is moved and resized a little on its own and wobbles; and the
// pointer reports it at an uneven speed in whole pixels. The writer stays on the paper: a symbol that
// would leave the box is moved back in (and made smaller only when it cannot fit). Seeded: the same seed
// writes the same strokes. Used by the writing tests and by bench/WritingRates.

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "writing/StrokeMatch.h"

struct HandStyle {
  double smallest = 1, largest = 1;  // the whole symbol's size, drawn evenly between these
  double turnDegrees = 0;            // its turn, evenly within plus or minus this
  double offset = 0;                 // how far its middle moves, at most (share of the box's side)
  double ends = 0;                   // each end over- or undershoots by up to this share of its length
  double strokeShift = 0;            // each stroke moved on its own by about this (share of the side)
  double strokeSize = 0;             // and resized about its middle by up to this share
  double wobble = 0;                 // a slow wobble of this size (share of the side)
  double corners = 0;                // corners rounded over this reach (share of the side)
};

// Scale 0.8-1.2, turn 8 degrees, ends 10 %, uneven speed, rounded corners; moved up to 6 %.
HandStyle TypicalHand();
// Scale 0.9-1.1, turn 4 degrees, ends 5 %; moved up to 3 %.
HandStyle CarefulHand();

// A small generator whose numbers are the same on every platform.
class HandRandom {
 public:
  explicit HandRandom(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  double Uniform(double from, double to);  // evenly in [from, to)
  double Normal();                         // mean 0, spread 1
  uint32_t Below(uint32_t count);          // evenly in [0, count)

 private:
  uint64_t Next();
  uint64_t state_;
};

// The symbol's strokes written by `hand` in `box`, each as the pointer reports it.
std::vector<PenPath> WriteByHand(const std::vector<PenPath>& strokes, const plat::Rect& box,
                                 const HandStyle& hand, HandRandom& random);
// The whole symbol moved and resized about the box's middle: no noise of a hand.
std::vector<PenPath> Transformed(const std::vector<PenPath>& strokes, const plat::Rect& box, double scale,
                                 double turnDegrees, double dx, double dy);
