#include "scores/ScoreTable.h"

#include <new>

#include "scores/ScoreFields.h"

ScoreTable::~ScoreTable() { Clear(); }

void ScoreTable::Clear() {
  for (int32_t i = players.Count() - 1; i >= 0; --i) delete players.At(i);
  players.Clear();
}

PlayerScores* ScoreTable::FindOrAddPlayer(const std::string& name) {
  for (int32_t i = 0; i < players.Count(); ++i)
    if (SamePlayerName(players.At(i)->name, name)) return players.At(i);
  if (players.Count() >= kMaxScoreListCount) return nullptr;
  PlayerScores* player = new (std::nothrow) PlayerScores();
  if (player == nullptr) return nullptr;
  player->name = name;
  if (players.Append(player) != 0) {
    delete player;
    return nullptr;
  }
  return player;
}

int ScoreTable::ReadFrom(plat::ByteSource& source) {
  int32_t playerCount = 0;
  int status = scorefile::ReadInt16(source, &playerCount) ? kScoreOk : kScoreReadWriteFailure;
  // Every player record takes at least 6 bytes.
  if (status == kScoreOk && playerCount > 0 &&
      scorefile::CertainlyShorterThan(source, static_cast<uint64_t>(playerCount) * 6))
    status = kScoreReadWriteFailure;
  for (int32_t k = 0; status == kScoreOk && k < playerCount; ++k) {
    PlayerScores* player = new (std::nothrow) PlayerScores();
    if (player == nullptr) {
      status = kScoreOutOfMemory;
      break;
    }
    status = player->ReadFrom(source);
    if (status == kScoreOk && players.Append(player) != 0) status = kScoreOutOfMemory;
    if (status != kScoreOk) delete player;
  }
  if (status != kScoreOk) Clear();
  return status;
}

int ScoreTable::WriteTo(plat::ByteSink& sink) const {
  if (!scorefile::WriteInt16(sink, players.Count())) return kScoreReadWriteFailure;
  for (int32_t k = 0; k < players.Count(); ++k)
    if (players.At(k)->WriteTo(sink) != kScoreOk) return kScoreReadWriteFailure;
  return kScoreOk;
}
