#pragma once

#include <string>

#include "record/LearningRecord.h"
#include "record/PlayCounter.h"
#include "record/Replay.h"

class Game;
class TileSet;

// The review schedule's retention from the setting's text ("[Defaults] Retention" of the settings
// file, in percent): 70 to 97 give 0.70 to 0.97, anything else 0.90.
double RetentionFromSetting(const std::string& percent);

// Status of GradeOutsideGame for a pair that the TileSet does not have.
constexpr int kRecordNoSuchPair = 6;

// Keeps the learning record of the player and TileSet in play: loads it when a Game begins, lets the
// Game count into it, and writes it when the Game ends or is left. What this run counted is kept apart
// and added, at each save, to the record as the file holds it then, so that the saves of another copy
// of the program meanwhile stay. A failed save is told to the player once (a box), until a save of the
// same file succeeds again.
class RecordKeeper {
 public:
  // Starts counting the Game's play for the player on the TileSet (file name as the player chose it).
  // The player's record is read from the file, with the counts of this run that a failed save could
  // not write yet (another record's unwritten counts are tried once more first, then let go).
  void Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
             const std::string& playerName);
  // Adds this run's counts to the record file; kRecordOk, or the file's failure status (nothing to write
  // is kRecordOk). The counts of a failed save are tried again by the next one.
  int Save();
  // Stops counting (the Game goes); the record stays for the window and the next Save.
  void Stop() { counter_.Reset(nullptr, nullptr); }
  // The retention the next Games and grades schedule for (RetentionFromSetting).
  void SetRetention(double retention);
  // The policy the next Games and grades schedule under (its retention as SetRetention takes it).
  void SetPolicy(const ReviewPolicy& policy);

  // Grades one pair of the TileSet for the player, outside a Game (the writing trainer): recalled is
  // Good, else Again, dated by the record clock, and saves it at once as Save does. kRecordOk, a save's
  // failure status, or kRecordNoSuchPair (nothing changes).
  int GradeOutsideGame(const TileSet* tileSet, const std::string& tileSetFileName, const std::string& playerName,
                       const PairKey& pair, bool recalled);

  const std::string& Path() const { return path_; }
  const PlayerRecord& Player() const { return player_; }
  // The player's record of the TileSet, schedule included, without a Game: the one in memory when it is
  // that record (with the counts of the Game in progress), else the one in the file (empty when the
  // file has none).
  PlayerRecord RecordOf(const std::string& tileSetFileName, const std::string& playerName) const;

 private:
  // Whether the record in memory is the player's in the record file at `path`.
  bool Holds(const std::string& path, const std::string& playerName) const;
  // The player's record as the file at `path` holds it, or an empty one.
  static PlayerRecord StoredRecord(const std::string& path, const std::string& playerName);
  void Told(const std::string& path, int status, int error);

  std::string path_;
  PlayerRecord player_;  // the file's record when read or last saved, with this run's counts since
  PlayerRecord run_;     // this run's counts that no save has written yet
  ReviewPolicy policy_;
  std::string toldPath_;  // the file whose failed save was told, until one of it succeeds
  // One counter for the keeper's life, so that a Game that still points at it never dangles.
  PlayCounter counter_;
};
