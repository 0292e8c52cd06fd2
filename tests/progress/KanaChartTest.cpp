// The kana chart's lines found from a TileSet's romanizations, and the sets that are no chart.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "progress/KanaChart.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The chart as text: one line per chart line, each syllable at its column ("." where none sits).
std::string Picture(const std::vector<std::string>& syllables) {
  std::vector<ChartCell> cells;
  int32_t columns = 0;
  if (!KanaChartCells(syllables, &cells, &columns)) return "(no chart)";
  std::vector<std::vector<std::string>> lines;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].line >= static_cast<int32_t>(lines.size()))
      lines.resize(static_cast<size_t>(cells[i].line) + 1,
                   std::vector<std::string>(static_cast<size_t>(columns), "."));
    lines[static_cast<size_t>(cells[i].line)][static_cast<size_t>(cells[i].column)] = syllables[i];
  }
  std::string out;
  for (const auto& line : lines) {
    for (size_t c = 0; c < line.size(); ++c) out += (c ? " " : "") + line[c];
    out += "\n";
  }
  return out;
}

TEST(KanaChart, TheShippedKanaOrdersMakeTheChartsLines) {
  const struct {
    const char* syllables;
    const char* chart;
  } cases[] = {
      {"a i u e o ka ki ku ke ko sa shi su se so ta chi tsu te to na ni nu ne no ha hi fu he ho "
       "ma mi mu me mo ya yu yo ra ri ru re ro wa wo n ga gi gu ge go za ji zu ze zo da ji zu de do "
       "ba bi bu be bo pa pi pu pe po",
       "a i u e o\nka ki ku ke ko\nsa shi su se so\nta chi tsu te to\nna ni nu ne no\nha hi fu he ho\n"
       "ma mi mu me mo\nya . yu . yo\nra ri ru re ro\nwa . . . wo\nn . . . .\nga gi gu ge go\n"
       "za ji zu ze zo\nda ji zu de do\nba bi bu be bo\npa pi pu pe po\n"},
      // The contracted sounds use three columns.
      {"kya kyu kyo sha shu sho cha chu cho ja ju jo", "kya kyu kyo\nsha shu sho\ncha chu cho\nja ju jo\n"},
      // Capitals and a first part of the chart.
      {"A I U E O KA KI KU KE KO", "A I U E O\nKA KI KU KE KO\n"},
      // Look-alikes side by side, a word and an empty list are no chart.
      {"shi tsu so n no ku ke ta u wa fu wo", "(no chart)"},
      {"Alpha Beta Gamma", "(no chart)"},
      {"a i u kaa", "(no chart)"},
      {"", "(no chart)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Picture(Words(c.syllables)), c.chart) << c.syllables;
}

}  // namespace
