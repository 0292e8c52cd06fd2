/*
 * Tests, cuts and adds the ending through one check, so "A.TIL" is cut to "A" and gains no second
 * ending.
 */
#include "base/TilNames.h"

#include <cctype>

int EndsWithTil(const std::string& name) {
  if (name.size() < 4) return 0;
  // The size check above keeps this inside the text.
  const char* tail = name.c_str() + name.size() - 4;
  static const char kEnding[] = ".til";
  for (int i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kEnding[i]) return 0;
  return 1;
}

std::string CutTilEnding(const std::string& name) {
  return EndsWithTil(name) ? name.substr(0, name.size() - 4) : name;
}

std::string AddTilEnding(const std::string& name) { return EndsWithTil(name) ? name : name + ".til"; }
