/*
 * Checks the whole argument list first, then loads a TileSet's score table, records the given
 * games in it, saves it if there were any, and prints the table as JSON. The table is shared state
 * reached through CurrentScoreTable, so LoadScoreFile has to run before that call, and
 * DiscardScoreTable comes after the printing, the last use of the table. Wrong arguments end with
 * exit code 2 before anything is loaded. A game that cannot be recorded or a failed save gives 1,
 * but the JSON is still printed.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SideFileJson.h"
#include "ToolCommands.h"
#include "scores/ScoreFile.h"

namespace {
struct GameRecord {
  std::string name;
  int32_t level = 0, seconds = 0, mistakes = 0;
};

std::string LevelJson(const LevelScores& record) {
  std::string out = "{\"best\": [";
  for (int32_t i = 0; i < record.EntryCount(); ++i) {
    if (i > 0) out += ", ";
    out += "[" + std::to_string(record.SecondsAt(i)) + ", " + std::to_string(record.MistakesAt(i)) + "]";
  }
  out += "], \"lastSeconds\": " + std::to_string(record.lastSeconds);
  out += ", \"lastMistakes\": " + std::to_string(record.lastMistakes);
  out += ", \"maxEntries\": " + std::to_string(record.maxEntries) + "}";
  return out;
}

std::string TableJson(const ScoreTable& table) {
  std::string out = "{\"path\": " + sidefile::Quoted(table.path) + ", \"players\": [";
  for (int32_t p = 0; p < table.PlayerCount(); ++p) {
    const PlayerScores* player = table.players.At(p);
    if (p > 0) out += ", ";
    out += "{\"name\": " + sidefile::Quoted(player->name) + ", \"levels\": [";
    for (int32_t l = 0; l < player->LevelCount(); ++l) {
      if (l > 0) out += ", ";
      out += LevelJson(*player->levels.At(l));
    }
    out += "]}";
  }
  return out + "]}";
}

int Usage() {
  std::fprintf(stderr, "usage: tessora-tool scores TILESET [--record NAME LEVEL SECONDS MISTAKES]...\n");
  return 2;
}

int RunScores(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::vector<GameRecord> records;
  // A game takes five arguments: with i = 1 the flag is at 1, the name at 2, the three numbers at
  // 3 to 5, and the next flag at 6. The test of i + 4 stands before the ParseInt32 calls so that
  // none of them reads past the end.
  for (size_t i = 1; i < args.size(); i += 5) {
    GameRecord r;
    if (args[i] != "--record" || i + 4 >= args.size() || !sidefile::ParseInt32(args[i + 2], &r.level) ||
        !sidefile::ParseInt32(args[i + 3], &r.seconds) || !sidefile::ParseInt32(args[i + 4], &r.mistakes))
      return Usage();
    r.name = args[i + 1];
    records.push_back(r);
  }

  LoadScoreFile(sidefile::TileSetNameFor(args[0], ".SC"));
  ScoreTable* table = CurrentScoreTable();
  if (table == nullptr) {
    std::fprintf(stderr, "tessora-tool: out of memory\n");
    return 1;
  }
  int result = 0;
  for (const GameRecord& r : records) {
    PlayerScores* player = FindOrAddPlayer(r.name);
    int status = player == nullptr ? kScoreOutOfMemory : RecordGame(player, r.level, r.seconds, r.mistakes);
    if (status != kScoreOk) {
      std::fprintf(stderr, "tessora-tool: could not record the game of \"%s\" on level %d (status %d)\n",
                   r.name.c_str(), r.level, status);
      result = 1;
    }
  }
  // Without --record nothing is written, so the command can be used just to look. When one game
  // failed, the save still runs and keeps the others.
  if (!records.empty() && SaveScoreFile() != kScoreOk) {
    std::fprintf(stderr, "tessora-tool: could not write %s; the previous file is unchanged\n",
                 table->path.c_str());
    result = 1;
  }
  std::printf("%s\n", TableJson(*table).c_str());
  DiscardScoreTable();
  return result;
}

ToolCommand scoresCommand(
    "scores", "TILESET [--record NAME LEVEL SECONDS MISTAKES]...",
    "load the TileSet's score file, record the given Games and save it; print it as JSON", &RunScores);
}  // namespace
