#pragma once

#include <string>

// The TileSet and the player the settings file remembers from the last Game started.

// [Defaults] TileSetForDemo (HiraDemo.til when unset), its file-name part only: TileSets and the side
// files made beside them stay in the play folder.
std::string RememberedTileSetName();
// [Defaults] PlayerName, empty when unset.
std::string RememberedPlayerName();

// Copies both into the Game choices (the New Game dialog opens on them).
void ReadRememberedChoices();
