#pragma once

#include <string>

#include "record/Card.h"
#include "record/LearningRecord.h"

class TileSet;

// The TileSet's name as cards and reviews keep it: the file name without its folders and a final ".til".
std::string TileSetNameOf(const std::string& tileSetFileName);

// The card that a pair of the TileSet reviews in one direction for the player. The symbol is the text
// of the row's stroke face (its SymbolText) when it has one, and the answer the text of the partner
// face (a text face's text, or a stroke face's symbol text); else the symbol is "TILESET:group:row"
// and the answer empty. False
// when the TileSet has no such pair.
bool CardOf(const TileSet& tileSet, const std::string& tileSetName, const std::string& playerName, const PairKey& pair,
            Direction direction, CardKey* out);
