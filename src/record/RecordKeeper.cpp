#include "record/RecordKeeper.h"

#include "game/Game.h"
#include "record/RecordFile.h"
#include "scores/PlayerScores.h"

void RecordKeeper::Begin(Game* game, const TileSet* tileSet, const std::string& tileSetFileName,
                         const std::string& playerName) {
  const std::string path = StatsFilePath(tileSetFileName);
  const bool sameRecord = path == path_ && SamePlayerName(player_.name, playerName);
  // Counts another record could not write yet get one more try before they are let go.
  if (unsaved_ && !sameRecord) Save();
  if (!(unsaved_ && sameRecord)) {
    LearningRecord record;
    LoadRecordFile(path, &record);
    const PlayerRecord* stored = record.Find(playerName);
    player_ = stored != nullptr ? *stored : PlayerRecord{playerName, {}};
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
