#pragma once

#include <string>

#include "record/CardOf.h"
#include "record/RecordKeeper.h"
#include "record/RecordStore.h"
#include "tileset/TileSet.h"

// The player's record of the TileSet as the record on disk (DefaultRecordPath) holds it now, read by a
// keeper of its own, as the next start of the program would read it.
inline PlayerRecord RecordOnDisk(const TileSet& tileSet, const std::string& tileSetFileName, const std::string& player,
                                 Direction direction = Direction::Read) {
  RecordKeeper reader;
  reader.Open(DefaultRecordPath(), "/nonexistent");
  return reader.RecordOf(tileSet, tileSetFileName, player, direction);
}

// One pair of it; an empty one when the record has none.
inline PairCounts PairOnDisk(const TileSet& tileSet, const std::string& tileSetFileName, const std::string& player,
                             const PairKey& pair, Direction direction = Direction::Read) {
  const PlayerRecord record = RecordOnDisk(tileSet, tileSetFileName, player, direction);
  const PairCounts* counts = record.Find(pair);
  if (counts != nullptr) return *counts;
  PairCounts none;
  none.pair = pair;
  return none;
}

// Puts the player's pairs (counts and schedules, as an older record held them) into the record on disk
// as the cards of `direction`, before the program starts.
inline void SeedRecord(const TileSet& tileSet, const std::string& tileSetFileName, const PlayerRecord& player,
                       Direction direction = Direction::Read) {
  RecordStore store;
  store.Open(DefaultRecordPath());
  std::vector<ReviewEntry> reviews;
  std::vector<TallyEntry> tallies;
  const std::string name = TileSetNameOf(tileSetFileName);
  for (const PairCounts& counts : player.pairs) {
    CardKey card;
    if (!CardOf(tileSet, name, player.name, counts.pair, direction, &card)) continue;
    if (!counts.schedule.IsNew()) {
      ReviewEntry review;
      review.card = card;
      review.timeMs = counts.schedule.lastReview * 1000;
      review.way = ReviewWay::Imported;
      review.tileSet = name;
      review.after = counts.schedule;
      reviews.push_back(review);
    }
    TallyEntry tally;
    tally.card = card;
    tally.shown = counts.shown;
    tally.matched = counts.matched;
    tally.missed = counts.missed;
    tally.hinted = counts.hinted;
    tallies.push_back(tally);
  }
  store.Append(reviews, tallies);
}
