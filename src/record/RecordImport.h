#pragma once

#include <string>

#include "record/LearningRecord.h"
#include "record/RecordStore.h"

class TileSet;

// Carries one older record (the players of one TileSet's NAME.stats.json) into the store: each
// reviewed pair as an imported review of its read card, holding its schedule exactly, with its counts,
// confusions and days. Ids are made from the TileSet, player and pair, so a second import (or the same
// import on another machine, merged later) adds nothing. `tileSet` may be null: the cards are then
// those of a TileSet without symbol texts.
StoreStatus ImportLearningRecord(const LearningRecord& record, const TileSet* tileSet, const std::string& tileSetName,
                                 RecordStore* store);

// Imports every NAME.stats.json of the folder that the store has not imported yet (the files stay as
// they are); the number imported.
int ImportStatsFiles(const std::string& folder, RecordStore* store);
