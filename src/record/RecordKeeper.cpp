#include "record/RecordKeeper.h"

#include "game/Game.h"
#include "record/RecordFile.h"
#include "base/PlayerNames.h"

void RecordKeeper::Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
                         const std::string& playerName) {
  const std::string path = StatsFilePath(tileSetFileName);
  const bool sameRecord = Holds(path, playerName);
  // Counts another record could not write yet get one more try before they are let go.
  if (unsaved_ && !sameRecord) Save();
  if (!(unsaved_ && sameRecord)) {
    player_ = StoredRecord(path, playerName);
    unsaved_ = false;
  }
  path_ = path;
  counter_.Reset(tileSet, &player_);
  if (game != nullptr) game->SetObserver(&counter_);
}

int RecordKeeper::Save() {
  if (path_.empty()) return kRecordOk;
  const int status = SaveRecordFile(path_, player_);
  unsaved_ = status != kRecordOk;
  return status;
}

PlayerRecord RecordKeeper::RecordOf(const std::string& tileSetFileName, const std::string& playerName) const {
  const std::string path = StatsFilePath(tileSetFileName);
  return Holds(path, playerName) ? player_ : StoredRecord(path, playerName);
}

bool RecordKeeper::Holds(const std::string& path, const std::string& playerName) const {
  return path == path_ && SamePlayerName(player_.name, playerName);
}

PlayerRecord RecordKeeper::StoredRecord(const std::string& path, const std::string& playerName) {
  LearningRecord record;
  LoadRecordFile(path, &record);
  const PlayerRecord* stored = record.Find(playerName);
  return stored != nullptr ? *stored : PlayerRecord{playerName, {}};
}
