/*
 * Prepares lists typed by a user for use on tiles: text is cut into numbered lines, checked,
 * tidied and wrapped to a pixel width, and SeenKey gives a form for comparing what two tiles show.
 * The functions share no state and pass plain strings. Unsafe alone decodes UTF-8; the others
 * split and join at ASCII bytes, which never occur inside a longer sequence.
 */
#include "ListText.h"

#include <cstdio>

#include "faces/Text_TileTopper.h"
#include "platform/DrawContext.h"

namespace listtext {

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  int number = 1;
  for (size_t i = start;; ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      // Empty lines are kept so that the numbers match the source, but a final line end starts no
      // further line: "a\n\nb\n" gives 1 "a", 2 "" and 3 "b".
      if (i < text.size() || i > start) lines.push_back({number++, text.substr(start, i - start)});
      if (i == text.size()) break;
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

std::string Unsafe(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // 0x80 to 0xC1 and 0xF5 upwards get 0: they are continuation bytes, or could start only
    // overlong forms or values past U+10FFFF.
    size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return "not UTF-8 text";
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return "not UTF-8 text";
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return "not UTF-8 text";
    const bool control = (cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0);
    const bool reorders = cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
    if (control || reorders) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      return std::string(control ? "a control character" : "a mark that reorders text") + " (" + name + ")";
    }
    i += n;
  }
  return "";
}

std::string Tidy(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') c = ' ';
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace {
int32_t TextWidth(plat::DrawContext* dc, const std::string& text) {
  Text_TileTopper face;
  int32_t height = 0, width = 0, height2, width2;
  // Text that cannot be measured counts as 0 wide, so without a dc Wrap puts all words on one line
  // and finds nothing too wide, for a width of 0 or more.
  if (dc == nullptr || face.SetText(text.c_str()) != 0 || face.Measure(dc, &height, &width, &height2, &width2) != 0)
    return 0;
  return width;
}
}  // namespace

std::string Wrap(plat::DrawContext* dc, const std::string& text, int32_t width, bool* tooWide) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c != ' ') word += c;
    // A hyphen ends a word and stays on it: "well-known" gives "well-" and "known", which are
    // joined again without a space if both fit.
    if ((c == ' ' || c == '-') && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> lines;
  for (const std::string& w : words) {
    const std::string joint = lines.empty() || lines.back().back() == '-' ? "" : " ";
    if (!lines.empty() && TextWidth(dc, lines.back() + joint + w) <= width) {
      lines.back() += joint + w;
    } else {
      lines.push_back(w);
    }
  }
  std::string out;
  *tooWide = false;
  for (const std::string& line : lines) {
    *tooWide = *tooWide || TextWidth(dc, line) > width;
    out += (out.empty() ? "" : "\n") + line;
  }
  return out;
}

std::string SeenKey(const std::string& tileText) {
  std::string key;
  for (char c : tileText) {
    if (c == '\n') {
      if (!key.empty() && key.back() != '-') key += ' ';
      continue;
    }
    // Only A to Z change; other bytes pass as they are.
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

}  // namespace listtext
