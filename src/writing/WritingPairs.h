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

// One turn of a sitting: a symbol written from memory, or shown faintly and traced (not graded).
struct WritingTurn {
  PairKey pair;
  bool trace = false;
};
// The turns for `order`: a pair of `fresh` (never reviewed) is first traced and then written from
// memory at its next turn, after the turn that follows its tracing; the others are written once.
std::vector<WritingTurn> TraceThenRecall(const std::vector<PairKey>& order,
                                         const std::vector<PairKey>& fresh);
