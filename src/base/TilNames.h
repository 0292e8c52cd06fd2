#pragma once

#include <string>

// TileSet file names. A name "ends with .til" when it has at least four characters and its last four
// equal ".til" without regard to letter case.
int EndsWithTil(const std::string& name);
// Removes a final ".til" (any case); other names are returned whole.
std::string CutTilEnding(const std::string& name);
// Appends ".til" unless the name already ends with it.
std::string AddTilEnding(const std::string& name);
