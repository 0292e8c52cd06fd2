#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class DrawContext;
}

// The learner's own lists that kanji-set and word-set read: UTF-8 text, one entry a line, fields
// between tabs.
namespace listtext {

struct Line {
  int number;  // from 1
  std::string text;
};

// The lines of a text, ended by LF, CR or CRLF alike, without a byte-order mark at the start.
std::vector<Line> SplitLines(const std::string& text);

// "" when the text is valid UTF-8 without control characters (other than the tab) or the marks that
// reorder text for display; else why not, naming the character by its code point, so that the
// message itself never carries it to the terminal.
std::string Unsafe(const std::string& text);

// The text without spaces at either end, and runs of spaces (and tabs) inside it as one space.
std::string Tidy(const std::string& text);

// The text broken into lines of at most `width` pixels in the tiles' font, at spaces or after
// hyphens; a word wider than that keeps a line of its own, and *tooWide is then set.
std::string Wrap(plat::DrawContext* dc, const std::string& text, int32_t width, bool* tooWide);

// What a player sees of a tile's text: the lines joined again (after a hyphen directly, else with a
// space), in lower case. Two texts with one key cannot be told apart on their tiles.
std::string SeenKey(const std::string& tileText);

}  // namespace listtext
