#pragma once

#include <vector>

#include "record/LearningRecord.h"

class Stroke_TileTopper;
class TileSet;
class TileTopper;

// A pair to write: the stroke face the learner writes and the pair's other face, the prompt. The
// first side's face is written when it is a stroke face, else the second side's; in a TileSet of two
// kana scripts the first script is written with the second as the prompt.
struct WritingPair {
  PairKey pair;
  const Stroke_TileTopper* face = nullptr;
  TileTopper* prompt = nullptr;
};

// The pair's faces for writing; false when the pair is not in the TileSet or has no stroke face with
// strokes.
bool FindWritingPair(const TileSet& tileSet, const PairKey& pair, WritingPair* out);
// Every pair of the TileSet that can be written, in the TileSet's order.
std::vector<PairKey> WritablePairs(const TileSet& tileSet);
