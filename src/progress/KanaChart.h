#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a pair sits in a chart of its TileSet: a line and a column of it.
struct ChartCell {
  int32_t line = 0;
  int32_t column = 0;
};

// The kana chart of pairs named by their romanizations, in TileSet order: every run of syllables of
// one consonant row with rising vowels (a i u e o) is a line, each syllable in its vowel's column, so
// that ka ki ku ke ko, ya yu yo and kya kyu kyo each share a line. Columns no syllable uses are left
// out (the contracted sounds use three). False, with nothing set, when a romanization is not one
// Hepburn syllable, or when the lines hold fewer than two and a half syllables on average (syllables
// in another order than the chart's): the TileSet is then no kana set.
bool KanaChartCells(const std::vector<std::string>& romanizations, std::vector<ChartCell>* cells,
                    int32_t* columns);

// The pairs in reading order, `columns` to a line.
std::vector<ChartCell> FlowCells(size_t count, int32_t columns);
