// Feeds arbitrary bytes to the score file reader, checks that the table it read (whole, or up to the
// damage) writes out as bytes that read back into the same table, then does with it what the end of a
// Game does: the feedback texts, recording the Game, and writing the table again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ByteIO.h"
#include "scores/ScoreFeedback.h"
#include "scores/ScoreTable.h"

namespace {
std::vector<uint8_t> Written(const ScoreTable& table) {
  plat::MemorySink sink;
  if (table.WriteTo(sink) != kScoreOk) std::abort();
  return sink.Bytes();
}

// A table written out must read back completely and write out as the same bytes.
void CheckRoundTrip(const ScoreTable& table) {
  std::vector<uint8_t> first = Written(table);
  ScoreTable again;
  plat::MemorySource source(first);
  if (again.ReadFrom(source) != kScoreOk) std::abort();
  if (source.Remaining() != 0 || again.PlayerCount() != table.PlayerCount()) std::abort();
  if (Written(again) != first) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScoreTable table;
  plat::MemorySource source(data, size);
  // A failed read keeps the players read whole before the damage; they are played on like any others.
  table.ReadFrom(source);
  CheckRoundTrip(table);

  // A fast and a slow Game on the highest level each of the first players has played.
  for (int32_t p = 0; p < table.PlayerCount() && p < 4; ++p) {
    PlayerScores* player = table.players.At(p);
    int32_t level = player->LevelCount() > 0 ? player->LevelCount() : 1;
    const int32_t games[][2] = {{1, 0}, {600, 3}};
    for (const auto& game : games) {
      char text[128];
      ImprovementFeedback(player, game[0], game[1], level, text);
      BestTimeFeedback(player, game[0], game[1], level, text);
      player->RecordGame(level, game[0], game[1]);
    }
  }
  CheckRoundTrip(table);
  return 0;
}
