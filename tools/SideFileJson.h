#pragma once

// JSON text for the scores and levels commands, written with ": " and ", " between items.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

namespace sidefile {

// The TileSet a side file belongs to, from the name a user gave: the TileSet's own name as it is, or
// the side file's name ("Hira.SC" for the ending ".SC"), which then loses that ending.
inline std::string TileSetNameFor(const std::string& given, const std::string& ending) {
  if (given.size() > ending.size() && given.compare(given.size() - ending.size(), ending.size(), ending) == 0)
    return given.substr(0, given.size() - ending.size());
  return given;
}

inline bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (extra == 9 || (extra > 0 && (c < 0xC2 || c > 0xF4)) || i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Names are bytes; show them as UTF-8 when they are, else as Windows-1252.
inline std::string AsUtf8(const std::string& s) {
  if (IsValidUtf8(s)) return s;
  static const uint16_t k80to9F[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                       0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    uint32_t cp = (c >= 0x80 && c < 0xA0) ? k80to9F[c - 0x80] : c;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// A quoted, escaped JSON string; what still is not valid UTF-8 shows as U+FFFD.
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
