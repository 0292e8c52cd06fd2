#include "progress/KanaChart.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr int32_t kVowels = 5;
// Twice the fewest syllables a chart's lines hold on average.
constexpr size_t kShortestMeanLine = 5;

struct Syllable {
  std::string row;  // the chart row the consonant belongs to
  int32_t vowel = 0;
};

int32_t VowelIndex(char c) {
  const char* at = std::strchr("aiueo", c);
  return c != '\0' && at != nullptr ? static_cast<int32_t>(at - "aiueo") : -1;
}

bool ParseSyllable(std::string text, Syllable* out) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (text == "n" || text == "nn" || text == "n'") {
    *out = Syllable{"n'", 0};
    return true;
  }
  if (text.empty() || VowelIndex(text.back()) < 0) return false;
  const int32_t vowel = VowelIndex(text.back());
  const std::string consonant = text.substr(0, text.size() - 1);
  static const std::array<const char*, 15> kPlain = {"",  "k", "s", "t", "n", "h", "m", "y",
                                                     "r", "w", "g", "z", "d", "b", "p"};
  static const std::array<const char*, 9> kContracted = {"ky", "gy", "ny", "hy", "my",
                                                         "ry", "by", "py", "dy"};
  if (std::find(kPlain.begin(), kPlain.end(), consonant) != kPlain.end()) {
    *out = Syllable{consonant, vowel};
    return true;
  }
  if (std::find(kContracted.begin(), kContracted.end(), consonant) != kContracted.end()) {
    *out = Syllable{consonant, vowel};
    return true;
  }
  // Hepburn spells some syllables of the plain rows, and the contracted sounds of s, t and z, apart.
  struct Spelling {
    const char* consonant;
    int32_t vowel;  // -1: any other vowel
    const char* row;
  };
  static const std::array<Spelling, 8> kSpellings = {{{"sh", 1, "s"},
                                                      {"ch", 1, "t"},
                                                      {"ts", 2, "t"},
                                                      {"f", 2, "h"},
                                                      {"j", 1, "z"},
                                                      {"sh", -1, "sy"},
                                                      {"ch", -1, "ty"},
                                                      {"j", -1, "zy"}}};
  for (const Spelling& spelling : kSpellings) {
    if (consonant != spelling.consonant || (spelling.vowel >= 0 && spelling.vowel != vowel)) continue;
    *out = Syllable{spelling.row, vowel};
    return true;
  }
  return false;
}

// Whether a syllable continues a line of `row`: the d row writes its i and u as ji and zu.
bool InRow(const Syllable& syllable, const std::string& row) {
  if (syllable.row == row) return true;
  return row == "d" && syllable.row == "z" && (syllable.vowel == 1 || syllable.vowel == 2);
}
}  // namespace

bool KanaChartCells(const std::vector<std::string>& romanizations, std::vector<ChartCell>* cells,
                    int32_t* columns) {
  std::vector<ChartCell> placed;
  std::array<bool, kVowels> used{};
  std::string row;
  int32_t line = -1;
  int32_t lastVowel = kVowels;
  for (const std::string& text : romanizations) {
    Syllable syllable;
    if (!ParseSyllable(text, &syllable)) return false;
    const bool continues = line >= 0 && InRow(syllable, row) && syllable.vowel > lastVowel;
    if (!continues) {
      ++line;
      row = syllable.row;
    }
    lastVowel = syllable.vowel;
    used[static_cast<size_t>(syllable.vowel)] = true;
    placed.push_back(ChartCell{line, syllable.vowel});
  }
  // Syllables in some other order (look-alikes side by side) make lines of one or two: no chart.
  const size_t lines = static_cast<size_t>(line + 1);
  if (placed.empty() || 2 * placed.size() < kShortestMeanLine * lines) return false;
  // Columns no syllable uses close up.
  std::array<int32_t, kVowels> shown{};
  int32_t count = 0;
  for (int32_t v = 0; v < kVowels; ++v)
    shown[static_cast<size_t>(v)] = used[static_cast<size_t>(v)] ? count++ : -1;
  for (ChartCell& cell : placed) cell.column = shown[static_cast<size_t>(cell.column)];
  *cells = std::move(placed);
  *columns = count;
  return true;
}

std::vector<ChartCell> FlowCells(size_t count, int32_t columns) {
  std::vector<ChartCell> cells;
  columns = std::max<int32_t>(1, columns);
  for (size_t i = 0; i < count; ++i)
    cells.push_back(ChartCell{static_cast<int32_t>(i) / columns, static_cast<int32_t>(i) % columns});
  return cells;
}
