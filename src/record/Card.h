#pragma once

#include <cstdint>
#include <string>

#include "record/Fsrs.h"

// The learning record's shared vocabulary: a card is what is learned (one symbol and its answer, in
// one direction, for one player), a review is one grading of it. Every TileSet that deals a symbol
// reviews the same card.

// Symbol to answer (the tile Games, typed answers) or answer to symbol (writing).
enum class Direction : int32_t { Read = 0, Write = 1 };

// How a review came about. Stored as these numbers: never renumber.
enum class ReviewWay : int32_t {
  TileGame = 0,   // a Game of the player's choice
  ReviewDue = 1,  // a Review Due Game
  Practice = 2,   // Practise These and other practice of chosen pairs
  Writing = 3,    // Write the Symbols
  Typed = 4,      // Type the Answers
  Listening = 5,  // typed from the sound alone: kept, schedules nothing
  Imported = 6,   // the state carried over from the older record file
};

struct CardKey {
  std::string player;  // the player's name, letters A to Z folded as the score file folds them
  std::string symbol;  // the stroke face's symbol text (あ, 日); else "TILESET:group:row" (see CardOf)
  std::string answer;  // the partner face's text (a, ア, day)
  Direction direction = Direction::Read;

  bool operator==(const CardKey& o) const {
    return direction == o.direction && symbol == o.symbol && answer == o.answer && player == o.player;
  }
  bool operator<(const CardKey& o) const {
    if (player != o.player) return player < o.player;
    if (symbol != o.symbol) return symbol < o.symbol;
    if (answer != o.answer) return answer < o.answer;
    return direction < o.direction;
  }
};

// One review, as the record keeps it for ever. `after` is a cache of the schedule that replaying the
// card's reviews up to this one gives.
struct ReviewEntry {
  std::string id;          // unique across machines (merging takes the union by id)
  CardKey card;
  int64_t timeMs = 0;      // UTC milliseconds since the Unix epoch
  int32_t grade = 3;       // 1 Again, 2 Hard, 3 Good, 4 Easy
  ReviewWay way = ReviewWay::TileGame;
  int64_t responseMs = 0;  // from the pick before to this one; 0 when unknown
  std::string tileSet;     // the TileSet's name, for the reader
  ReviewState after;
};
