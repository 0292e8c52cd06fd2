/*
 * Owns the players of one score file, finds them by name, and reads or writes them after a count.
 * A pointer returned by FindOrAddPlayer stays the table's property and is no longer valid after
 * Clear or the destructor.
 */
#include "scores/ScoreTable.h"

#include <new>

#include "base/PlayerNames.h"
#include "base/BinaryIO.h"

ScoreTable::~ScoreTable() { Clear(); }

void ScoreTable::Clear() {
  for (int32_t i = players.Count() - 1; i >= 0; --i) delete players.At(i);
  // Emptying the list after the deletes keeps the destructor or a second Clear from deleting the
  // same players again.
  players.Clear();
}

PlayerScores* ScoreTable::FindOrAddPlayer(const std::string& name) {
  for (int32_t i = 0; i < players.Count(); ++i)
    if (SamePlayerName(players.At(i)->name, name)) return players.At(i);
  // Refused here, because the file's int16 count could not hold one more.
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
  if (!bio::ReadI16(source, &playerCount)) return kScoreReadWriteFailure;
  // No count is trusted before its records are there: each player is read whole or not kept, so that
  // damage costs only the player it hits and those after it.
  for (int32_t k = 0; k < playerCount; ++k) {
    PlayerScores* player = new (std::nothrow) PlayerScores();
    if (player == nullptr) return kScoreOutOfMemory;
    int status = player->ReadFrom(source);
    // A player that did not join the list has no owner yet, so it is deleted below.
    if (status == kScoreOk && players.Append(player) != 0) status = kScoreOutOfMemory;
    if (status != kScoreOk) {
      delete player;
      return status;
    }
  }
  return kScoreOk;
}

// Stops at the first failure, so the sink may hold part of a table; SaveScoreFile then aborts the
// replacement.
int ScoreTable::WriteTo(plat::ByteSink& sink) const {
  if (!bio::WriteI16(sink, players.Count())) return kScoreReadWriteFailure;
  for (int32_t k = 0; k < players.Count(); ++k)
    if (players.At(k)->WriteTo(sink) != kScoreOk) return kScoreReadWriteFailure;
  return kScoreOk;
}
