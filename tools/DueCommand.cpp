/*
 * Prints one JSON object with the pairs of a TileSet that are due at a given moment, grouped by
 * player. RunDue reads the arguments, opens the record and builds each player's pairs for the Read
 * direction; DuePairs then filters and orders them. The JSON is gathered in one string and printed
 * at the end, so a run that stops early with status 2 leaves standard output empty.
 */
#include <algorithm>
#include <set>
#include <cstdio>
#include <string>
#include <vector>

#include "SideFileJson.h"
#include "ToolCommands.h"
#include "record/RecordClock.h"
#include "RecordTool.h"
#include "record/RecordKeeper.h"
#include "record/RecordJson.h"
#include "record/ReviewPolicySettings.h"
#include "record/ReviewRules.h"
#include "base/PlayerNames.h"

namespace {

// The player's pairs due at `at` (IsDueOn: due on the learner's day of `at` or before, as the game
// counts them, under the settings' [Defaults] DayStartsAt); the most overdue first, equal ones in
// group order.
std::vector<PairCounts> DuePairs(const PlayerRecord& player, int64_t at, const ReviewPolicy& policy) {
  std::vector<PairCounts> due;
  for (const PairCounts& counts : player.pairs)
    if (IsDueOn(counts.schedule, at, policy)) due.push_back(counts);
  // The sort must be stable: pairs with the same due time keep the order they have in
  // player.pairs.
  std::stable_sort(due.begin(), due.end(),
                   [](const PairCounts& a, const PairCounts& b) { return a.schedule.due < b.schedule.due; });
  return due;
}

int RunDue(const std::vector<std::string>& args) {
  std::string tileSet, playerName;
  bool onePlayer = false;
  int64_t at = ReadClock(RecordClock());
  for (size_t i = 0; i < args.size(); ++i) {
    // A flag given last, without its value, fails this test and ends in the final else as a usage
    // error.
    if (args[i] == "--player" && i + 1 < args.size()) {
      playerName = args[++i];
      onePlayer = true;
    } else if (args[i] == "--at" && i + 1 < args.size()) {
      if (!ParseIsoUtc(args[++i], &at)) {
        std::fprintf(stderr, "tessora-tool: --at needs a UTC date and time such as 2026-12-26T03:00:00Z, not %s\n",
                     args[i].c_str());
        return 2;
      }
    } else if (tileSet.empty() && args[i].rfind("--", 0) != 0) {
      tileSet = args[i];
    } else {
      // An unknown flag or a second TILESET lands here; the emptied name is what triggers the
      // usage message below.
      tileSet.clear();
      break;
    }
  }
  if (tileSet.empty()) {
    std::fprintf(stderr, "usage: tessora-tool due TILESET [--player NAME] [--at ISO-DATE]\n");
    return 2;
  }
  RecordStore store;
  if (!OpenRecordForTool(&store)) return 2;
  const std::unique_ptr<TileSet> pairs = TileSetForTool(tileSet);
  const ReviewPolicy policy = ReviewPolicyFromSettings("TESSORA.INI");
  std::string out = "{\"path\": " + sidefile::Quoted(store.Path()) + ", \"at\": \"" + IsoUtc(at) + "\", \"players\": [";
  bool first = true;
  std::set<std::string> players = RecordPlayers(store);
  if (onePlayer) players = {FoldedPlayerName(playerName)};
  for (const std::string& name : players) {
    const PlayerRecord player = PlayerRecordOf(store, pairs.get(), tileSet, name, Direction::Read);
    // Skipped before the comma is written, so the list stays valid JSON. A player with pairs but
    // none due is still listed, with an empty "due" array.
    if (player.pairs.empty()) continue;
    out += first ? "" : ", ";
    first = false;
    out += "{\"name\": " + sidefile::Quoted(name) + ", \"due\": [";
    const std::vector<PairCounts> due = DuePairs(player, at, policy);
    for (size_t i = 0; i < due.size(); ++i) out += (i > 0 ? ", " : "") + PairCountsJson(due[i]);
    out += "]}";
  }
  std::printf("%s]}\n", out.c_str());
  return 0;
}

ToolCommand dueCommand("due", "TILESET [--player NAME] [--at ISO-DATE]",
                       "print the pairs of the learning record due for review at a moment (default: now) as JSON",
                       &RunDue);
}  // namespace
