#pragma once

// JSON text for the scores and levels commands, written with ": " and ", " between items.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/TextCodec.h"

namespace sidefile {

// The TileSet a side file belongs to, from the name a user gave: the TileSet's own name as it is, or
// the side file's name ("Hira.SC" for the ending ".SC"), which then loses that ending.
inline std::string TileSetNameFor(const std::string& given, const std::string& ending) {
  if (given.size() > ending.size() && given.compare(given.size() - ending.size(), ending.size(), ending) == 0)
    return given.substr(0, given.size() - ending.size());
  return given;
}

// Names are bytes; shown as the game shows them: as UTF-8 when they are, else as Windows-1252.
inline std::string AsUtf8(const std::string& s) { return plat::DisplayText(s.data(), static_cast<int>(s.size())); }

// A quoted, escaped JSON string.
inline std::string Quoted(const std::string& s) {
  return nlohmann::json(AsUtf8(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parses a whole argument as a signed 32-bit integer.
inline bool ParseInt32(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

}  // namespace sidefile
