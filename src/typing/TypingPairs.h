#pragma once

#include <string>
#include <vector>

#include "record/LearningRecord.h"
#include "typing/AnswerCheck.h"

class TileSet;
class TileTopper;

// A pair to answer by typing: the face shown (the symbol) and what is expected of it. The symbol is
// the pair's first stroke face (the first script of a TileSet of two scripts), else its first face;
// the answer is the other face's text (a stroke face's symbol text).
struct TypingPair {
  PairKey pair;
  TileTopper* symbol = nullptr;
  TileTopper* answerFace = nullptr;
  ExpectedAnswer expected;
  // Whether the answer is kana of the other script: it can only be typed through an input method.
  bool needsInputMethod = false;
};

// The pair's faces for typing; false when the pair is not in the TileSet or has no answer to type.
bool FindTypingPair(const TileSet& tileSet, const PairKey& pair, TypingPair* out);
// Every pair of the TileSet that can be typed, in the TileSet's order.
std::vector<PairKey> TypablePairs(const TileSet& tileSet);
// Whether every typable pair of the TileSet needs an input method (two kana scripts).
bool TypingNeedsInputMethod(const TileSet& tileSet);
