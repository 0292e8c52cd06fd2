/*
 * Both functions fold byte by byte through Folded, which ignores the locale and leaves other bytes
 * alone, so names that compare equal give equal keys.
 */
#include "base/PlayerNames.h"

namespace {
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SamePlayerName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

std::string FoldedPlayerName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = Folded(c);
  return folded;
}
