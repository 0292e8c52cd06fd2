#pragma once

#include <string>

// Two player names are the same player when they agree after folding A to Z to a to z.
bool SamePlayerName(const std::string& a, const std::string& b);
// The name with A to Z folded to a to z: equal for the same player, so it can key a map of players.
std::string FoldedPlayerName(const std::string& name);
