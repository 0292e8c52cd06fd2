#pragma once

#include <string>

class TileSet;

// The file could not be opened (distinct from every reader status).
constexpr int kLoadCannotOpen = -1;

// Opens the file at path, reads it into tileSet (which should be freshly constructed) and closes it.
// Returns the reader's status, or kLoadCannotOpen.
int LoadTileSetFile(const std::string& path, TileSet* tileSet);
