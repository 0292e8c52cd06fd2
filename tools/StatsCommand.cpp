/*
 * Prints the learning record of one TileSet as JSON, without changing its file. RunStats turns the
 * argument into a path and loads the record into a local object, and RecordJson joins the players,
 * taking the text of each pair from PairCountsJson. A wrong number of arguments and a failed load
 * both end with exit code 2 and a message on stderr, before anything is printed to stdout.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SideFileJson.h"
#include "ToolCommands.h"
#include "record/RecordFile.h"
#include "record/RecordJson.h"

namespace {

std::string RecordJson(const std::string& path, const LearningRecord& record) {
  std::string out = "{\"path\": " + sidefile::Quoted(path) + ", \"players\": [";
  for (size_t p = 0; p < record.players.size(); ++p) {
    const PlayerRecord& player = record.players[p];
    if (p > 0) out += ", ";
    out += "{\"name\": " + sidefile::Quoted(player.name) + ", \"pairs\": [";
    for (size_t i = 0; i < player.pairs.size(); ++i)
      out += (i > 0 ? ", " : "") + PairCountsJson(player.pairs[i]);
    out += "]}";
  }
  return out + "]}";
}

int RunStats(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tessora-tool stats TILESET\n");
    return 2;
  }
  const std::string path = StatsFilePath(args[0]);
  LearningRecord record;
  if (LoadRecordFile(path, &record) != kRecordOk) {
    std::fprintf(stderr, "tessora-tool: cannot read %s\n", path.c_str());
    return 2;
  }
  std::printf("%s\n", RecordJson(path, record).c_str());
  return 0;
}

ToolCommand statsCommand("stats", "TILESET",
                         "print the TileSet's learning record (what each player misses) as JSON", &RunStats);
}  // namespace
