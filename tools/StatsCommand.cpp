/*
 * Prints one JSON object with the learning record of a TileSet. RunStats opens the record store,
 * then asks for each player's record twice, once per direction, and joins the pairs through
 * PairsJson. The text is gathered in one string and printed at the end, so a failure to open the
 * store leaves standard output empty.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "RecordTool.h"
#include "SideFileJson.h"
#include "ToolCommands.h"
#include "record/CardOf.h"
#include "record/RecordJson.h"
#include "record/RecordKeeper.h"

namespace {

std::string PairsJson(const PlayerRecord& player) {
  std::string out = "[";
  for (size_t i = 0; i < player.pairs.size(); ++i) out += (i > 0 ? ", " : "") + PairCountsJson(player.pairs[i]);
  return out + "]";
}

int RunStats(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tessora-tool stats TILESET\n");
    return 2;
  }
  RecordStore store;
  if (!OpenRecordForTool(&store)) return 2;
  const std::unique_ptr<TileSet> tileSet = TileSetForTool(args[0]);
  std::string out = "{\"path\": " + sidefile::Quoted(store.Path()) + ", \"tileSet\": " +
                    sidefile::Quoted(TileSetNameOf(args[0])) + ", \"players\": [";
  bool first = true;
  for (const std::string& name : RecordPlayers(store)) {
    const PlayerRecord read = PlayerRecordOf(store, tileSet.get(), args[0], name, Direction::Read);
    const PlayerRecord write = PlayerRecordOf(store, tileSet.get(), args[0], name, Direction::Write);
    // A player with no pairs in either direction is left out; `first` stays set then, so no stray
    // comma appears.
    if (read.pairs.empty() && write.pairs.empty()) continue;
    out += (first ? "" : ", ") + std::string("{\"name\": ") + sidefile::Quoted(name) + ", \"pairs\": " +
           PairsJson(read);
    // "writing" appears only when it has pairs, whereas "pairs" is printed even as [].
    if (!write.pairs.empty()) out += ", \"writing\": " + PairsJson(write);
    out += "}";
    first = false;
  }
  std::printf("%s]}\n", out.c_str());
  return 0;
}

ToolCommand statsCommand("stats", "TILESET",
                         "print the learning record of the TileSet's pairs (each player's counts and schedules, "
                         "read and written) as JSON",
                         &RunStats);
}  // namespace
