/*
 * Turns the older JSON records into entries of the record store. ImportStatsFiles finds a folder's
 * files, loads each unmarked one with the TileSet beside it when there is one, and passes both to
 * ImportLearningRecord, which gathers the reviews, tallies and days and appends them in one call.
 * ImportedCard picks the card those entries belong to. A file is marked only after its append
 * succeeded, so a failed one is tried again by a later call.
 */
#include "record/RecordImport.h"

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/PlayerNames.h"
#include "record/CardOf.h"
#include "record/RecordFile.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
const char kEnding[] = ".stats.json";

// Takes the card from the TileSet when CardOf can make one, else names it by position: group 0,
// row 2 of "Birds" gives the symbol "Birds:0:2". PositionOf in the record keeper reads that form
// back, so the two must change together.
CardKey ImportedCard(const TileSet* tileSet, const std::string& tileSetName, const std::string& player,
                     const PairKey& pair) {
  CardKey card;
  if (tileSet != nullptr && CardOf(*tileSet, tileSetName, player, pair, Direction::Read, &card)) return card;
  card.player = FoldedPlayerName(player);
  card.symbol = tileSetName + ":" + std::to_string(pair.group) + ":" + std::to_string(pair.row);
  card.direction = Direction::Read;
  return card;
}
}  // namespace

StoreStatus ImportLearningRecord(const LearningRecord& record, const TileSet* tileSet, const std::string& tileSetName,
                                 RecordStore* store) {
  std::vector<ReviewEntry> reviews;
  std::vector<TallyEntry> tallies;
  std::vector<ImportedDay> days;
  for (const PlayerRecord& player : record.players) {
    const std::string folded = FoldedPlayerName(player.name);
    // The ids hold no time or random part. Changing their form would make a repeated import look
    // like new entries.
    const std::string prefix = "import:" + tileSetName + ":" + folded + ":";
    for (const PairCounts& counts : player.pairs) {
      const std::string at = std::to_string(counts.pair.group) + ":" + std::to_string(counts.pair.row);
      const CardKey card = ImportedCard(tileSet, tileSetName, player.name, counts.pair);
      if (!counts.schedule.IsNew()) {
        ReviewEntry review;
        review.id = prefix + at;
        review.card = card;
        review.timeMs = counts.schedule.lastReview * 1000;
        // The older record tells only whether the last review was forgotten, so the grade is one
        // of two: 1 for forgotten, 3 for remembered.
        review.grade = counts.schedule.lastForgotten ? 1 : 3;
        review.way = ReviewWay::Imported;
        review.tileSet = tileSetName;
        review.after = counts.schedule;
        reviews.push_back(review);
      }
      TallyEntry tally;
      tally.id = prefix + at + ":counts";
      tally.card = card;
      tally.timeMs = counts.schedule.lastReview * 1000;
      tally.shown = counts.shown;
      tally.matched = counts.matched;
      tally.missed = counts.missed;
      tally.hinted = counts.hinted;
      tallies.push_back(tally);
      for (const Confusion& confusion : counts.confusedWith) {
        // The other pair goes through ImportedCard too, so a confusion names it by the same symbol
        // and answer as that pair's own card.
        const CardKey other = ImportedCard(tileSet, tileSetName, player.name, confusion.pair);
        TallyEntry confused;
        confused.id = prefix + at + ":confused:" + std::to_string(confusion.pair.group) + ":" +
                      std::to_string(confusion.pair.row);
        confused.card = card;
        confused.timeMs = tally.timeMs;
        confused.confusedSymbol = other.symbol;
        confused.confusedAnswer = other.answer;
        confused.confused = confusion.count;
        tallies.push_back(confused);
      }
    }
    for (const ReviewDay& day : player.days) {
      days.push_back(ImportedDay{prefix + "day:" + std::to_string(day.day), folded, tileSetName, day.day, day.reviews,
                                 day.learned});
    }
  }
  return store->Append(std::move(reviews), std::move(tallies), std::move(days));
}

int ImportStatsFiles(const std::string& folder, RecordStore* store) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const size_t n = sizeof kEnding - 1;
    // The strict size test leaves out a file named just ".stats.json", which would give an empty
    // TileSet name.
    if (name.size() > n && name.compare(name.size() - n, n, kEnding) == 0) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order; sorting makes the import order the same each time.
  std::sort(names.begin(), names.end());
  int imported = 0;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    char resolved[PATH_MAX];
    // The resolved path makes one file reached through a link or another spelling of the folder
    // count as the same; where realpath fails, the path as given serves.
    const std::string key = "imported:" + std::string(realpath(path.c_str(), resolved) != nullptr ? resolved : path);
    if (store->Marked(key)) continue;
    LearningRecord record;
    if (LoadRecordFile(path, &record) != kRecordOk) continue;
    const std::string tileSetName = name.substr(0, name.size() - (sizeof kEnding - 1));
    std::unique_ptr<TileSet> tileSet(new TileSet());
    const std::string base = folder + "/" + tileSetName;
    // The upper-case ending is tried only when the lower-case file cannot be opened. When neither
    // opens, the import goes on without a TileSet and names cards by position.
    if (LoadTileSetFile(base + ".til", tileSet.get()) == kLoadCannotOpen &&
        LoadTileSetFile(base + ".TIL", tileSet.get()) == kLoadCannotOpen)
      tileSet.reset();
    if (ImportLearningRecord(record, tileSet.get(), tileSetName, store) != StoreStatus::Ok) continue;
    store->Mark(key);
    ++imported;
  }
  return imported;
}
