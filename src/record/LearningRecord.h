#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "record/Fsrs.h"

// One pair of a TileSet: a row of a group, the two faces that a level's row deals. Counted from 0.
struct PairKey {
  int32_t group = 0;
  int32_t row = 0;
  bool operator==(const PairKey& other) const { return group == other.group && row == other.row; }
  bool operator<(const PairKey& other) const {
    return group != other.group ? group < other.group : row < other.row;
  }
};

// How often the player mixed a pair up with another one.
struct Confusion {
  PairKey pair;
  int32_t count = 0;
};

// What the learning record keeps of one pair for one player. Counts never go below 0 and stop at
// the largest 32-bit value.
struct PairCounts {
  PairKey pair;
  int32_t shown = 0;                    // Screens on which the pair was dealt
  int32_t matched = 0;                  // times the player took it off
  int32_t missed = 0;                   // wrong picks that involved one of its Tiles
  int32_t hinted = 0;                   // hints asked on one of its Tiles
  std::vector<Confusion> confusedWith;  // the other pairs of those wrong picks, first seen first
  ReviewState schedule;                 // the review schedule; new (reps 0) until first graded

  void AddConfusion(const PairKey& other);
  // The pair confused most often (the first of equals); false when there is none.
  bool MostConfused(Confusion* out) const;
};

// Raises a count by one, or by n >= 0, stopping at the largest 32-bit value.
void CountOne(int32_t* count);
void CountMore(int32_t* count, int32_t n);

// One day of a player's reviews, for the Progress window's plot.
struct ReviewDay {
  int64_t day = 0;      // UTC days since 1970
  int32_t reviews = 0;  // pairs graded that day
  int32_t learned = 0;  // learned pairs (stability of 21 days or more) after the day's last review
};
// The days a record keeps: the last 30, counted back from its latest.
constexpr int64_t kReviewDaysKept = 30;

// The record of one player, the name kept as first written.
struct PlayerRecord {
  PlayerRecord() = default;
  PlayerRecord(std::string playerName, std::vector<PairCounts> playerPairs, std::vector<ReviewDay> playerDays = {})
      : name(std::move(playerName)), pairs(std::move(playerPairs)), days(std::move(playerDays)) {}

  std::string name;
  std::vector<PairCounts> pairs;  // ordered by group, then row
  std::vector<ReviewDay> days;    // the days with reviews, oldest first, within kReviewDaysKept

  // The counts of a pair, made empty when the player has none yet.
  PairCounts& For(const PairKey& pair);
  const PairCounts* Find(const PairKey& pair) const;

 private:
  // Where the pair's counts are, or would go to keep the order.
  size_t IndexOf(const PairKey& pair) const;
};

// Drops the days before the last kReviewDaysKept (counted back from the latest) of days ordered by day.
void KeepRecentDays(std::vector<ReviewDay>* days);

// Every player's record for one TileSet, in the order the players were first added. Finding a player
// walks the list: callers that look up many names (the reader) keep their own index.
struct LearningRecord {
  std::vector<PlayerRecord> players;

  // The player with this name, letters A to Z folded as the score file folds them; null when none.
  PlayerRecord* Find(const std::string& name);
  const PlayerRecord* Find(const std::string& name) const;
  PlayerRecord& FindOrAdd(const std::string& name);
};
