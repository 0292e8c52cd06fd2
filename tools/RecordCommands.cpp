// The learning record's own commands: merging another machine's record, and printing the whole record.

#include <cstdio>
#include <string>
#include <vector>

#include "RecordTool.h"
#include "SideFileJson.h"
#include "ToolCommands.h"
#include "base/PlayerNames.h"
#include "record/RecordJson.h"

namespace {

// Exit status 2 means that the merge was not tried (wrong arguments, or this machine's record
// cannot be opened), 1 that it failed, and 0 that it went through, even with no new entries.
int RunMergeRecord(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tessora-tool merge-record OTHER.sqlite3\n");
    return 2;
  }
  RecordStore store;
  if (!OpenRecordForTool(&store)) return 2;
  size_t added = 0;
  std::string failure;
  const StoreStatus status = store.Merge(args[0], &added, &failure);
  if (status != StoreStatus::Ok) {
    // A text in failure is taken to concern the other file; without one the message names this
    // machine's record.
    if (!failure.empty())
      std::fprintf(stderr, "tessora-tool: cannot read %s as a learning record (%s)\n", args[0].c_str(),
                   failure.c_str());
    else
      std::fprintf(stderr, "tessora-tool: cannot write %s\n", store.Path().c_str());
    return 1;
  }
  std::printf("%zu new entries from %s merged into %s\n", added, args[0].c_str(), store.Path().c_str());
  return 0;
}

std::string StateJson(const ReviewState& s) {
  char numbers[128];
  // Seventeen significant digits bring a double back exactly when the JSON is read. Each number
  // takes at most 24 characters, so both fit the buffer with their labels.
  std::snprintf(numbers, sizeof numbers, "\"stability\": %.17g, \"difficulty\": %.17g, ", s.stability, s.difficulty);
  return std::string("{") + numbers + "\"lastReview\": \"" + IsoUtc(s.lastReview) + "\", \"due\": \"" +
         IsoUtc(s.due) + "\", \"reps\": " + std::to_string(s.reps) + ", \"lapses\": " + std::to_string(s.lapses) +
         ", \"lastForgotten\": " + (s.lastForgotten ? "true" : "false") + "}";
}

const char* WayName(ReviewWay way) {
  // Without a default case a compiler can warn when a way is added to the enum and not named here;
  // a value that matches no case ends as "unknown".
  switch (way) {
    case ReviewWay::TileGame: return "game";
    case ReviewWay::ReviewDue: return "review-due";
    case ReviewWay::Practice: return "practice";
    case ReviewWay::Writing: return "writing";
    case ReviewWay::Typed: return "typed";
    case ReviewWay::Listening: return "listening";
    case ReviewWay::Imported: return "imported";
  }
  return "unknown";
}

std::string TimeMsJson(int64_t ms) {
  // Rounds down below zero too, so that the fraction stays within 0 to 999: -1 ms gives second -1
  // and .999, where plain division would give second 0 and a fraction of -1.
  const int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms - seconds * 1000));
  const std::string iso = IsoUtc(seconds);
  // IsoUtc's text must end in a one-character zone mark: it is cut off, and Z is written after the
  // fraction instead.
  return "\"" + iso.substr(0, iso.size() - 1) + fraction + "Z\"";
}

int RunRecordExport(const std::vector<std::string>& args) {
  std::string only;
  bool onePlayer = false;
  if (args.size() == 2 && args[0] == "--player") {
    only = FoldedPlayerName(args[1]);
    onePlayer = true;
  } else if (!args.empty()) {
    std::fprintf(stderr, "usage: tessora-tool record-export [--player NAME]\n");
    return 2;
  }
  RecordStore store;
  if (!OpenRecordForTool(&store)) return 2;
  std::string out = "{\"path\": " + sidefile::Quoted(store.Path()) + ", \"players\": [";
  std::string player;
  bool firstPlayer = true, firstCard = true;
  for (const auto& entry : store.Cards()) {
    const CardKey& card = entry.first;
    if (onePlayer && card.player != only) continue;
    // A new name closes the previous player's object and opens the next, so this needs Cards() to
    // give one player's cards together. firstPlayer is tested as well because player starts empty:
    // a first card with an empty name would otherwise match it and open nothing.
    if (firstPlayer || card.player != player) {
      if (!firstPlayer) out += "]}, ";
      player = card.player;
      out += "\n {\"name\": " + sidefile::Quoted(player) + ", \"cards\": [";
      firstPlayer = false;
      firstCard = true;
    }
    const CardRecord& record = entry.second;
    out += std::string(firstCard ? "" : ",") + "\n  {\"symbol\": " + sidefile::Quoted(card.symbol) +
           ", \"answer\": " + sidefile::Quoted(card.answer) + ", \"direction\": \"" +
           (card.direction == Direction::Write ? "write" : "read") + "\", \"shown\": " + std::to_string(record.shown) +
           ", \"matched\": " + std::to_string(record.matched) + ", \"missed\": " + std::to_string(record.missed) +
           ", \"hinted\": " + std::to_string(record.hinted) + ", \"confusedWith\": [";
    for (size_t i = 0; i < record.confusions.size(); ++i)
      out += (i > 0 ? ", " : "") + std::string("[") + sidefile::Quoted(record.confusions[i].first.first) + ", " +
             sidefile::Quoted(record.confusions[i].first.second) + ", " +
             std::to_string(record.confusions[i].second) + "]";
    out += "]";
    // A card whose state is new gets no "schedule" key, so readers of the export must treat it as
    // optional.
    if (!record.state.IsNew()) out += ", \"schedule\": " + StateJson(record.state);
    out += ", \"reviews\": [";
    for (size_t i = 0; i < record.reviews.size(); ++i) {
      // record.reviews holds positions in the store's review list, not the reviews themselves.
      const ReviewEntry& review = store.Reviews()[record.reviews[i]];
      out += std::string(i > 0 ? ", " : "") + "{\"id\": " + sidefile::Quoted(review.id) +
             ", \"time\": " + TimeMsJson(review.timeMs) + ", \"grade\": " + std::to_string(review.grade) +
             ", \"way\": \"" + WayName(review.way) + "\", \"responseMs\": " + std::to_string(review.responseMs) +
             ", \"tileSet\": " + sidefile::Quoted(review.tileSet) + "}";
    }
    out += "]}";
    firstCard = false;
  }
  // Closes the last player; when no card matched, nothing was opened and the list prints as
  // "players": [].
  if (!firstPlayer) out += "]}";
  std::printf("%s]}\n", out.c_str());
  return 0;
}

// The usage line in RunMergeRecord repeats this argument text, so change both together.
ToolCommand mergeRecordCommand("merge-record", "OTHER.sqlite3",
                               "merge another machine's learning record into this one (every review of both, "
                               "the schedules replayed)",
                               &RunMergeRecord);
ToolCommand recordExportCommand("record-export", "[--player NAME]",
                                "print the whole learning record (every card, its counts, schedule and reviews) "
                                "as JSON",
                                &RunRecordExport);
}  // namespace
