#pragma once

#include <string>
#include <vector>

// How a typed answer is judged against a card's answer.
enum class AnswerVerdict {
  Right,  // one of the accepted answers
  Typo,   // one edit away from an accepted keyword of 5 letters or more: taken, graded Hard
  Wrong,
};

// What a card expects to be typed.
struct ExpectedAnswer {
  std::string symbol;                // the symbol shown (あ, 日, a word), may be ""
  std::string answer;                // the partner face's text (a romanization, a keyword, a kana)
  std::vector<std::string> further;  // further accepted answers (a kanji's other meanings)
};

// Judges what the player typed:
// - a romanization (the answer spells kana, or the symbol is kana) is right when the typed letters
//   spell the same kana in Hepburn, Kunrei or Nihon-shiki (shi/si, chi/ti, tsu/tu, fu/hu, ji/zi/di,
//   zu/du, n/nn, wo/o), long vowels typed as their kana are written or with a macron;
// - a kana answer (the other script) is right when the same kana were typed;
// - any other answer (a keyword, a name) is right when it equals the answer or one of the further
//   answers, letters' case, spaces, line breaks and a parenthesised qualifier aside; one edit
//   (a letter added, dropped, changed, or two swapped) from one of 5 letters or more is a typo.
// Case and spaces are ignored everywhere.
AnswerVerdict CheckAnswer(const std::string& typed, const ExpectedAnswer& expected);

// The kana (as hiragana) that romaji letters spell; false when they spell none (a letter that
// belongs to no syllable).
bool RomajiToKana(const std::string& romaji, std::u32string* kana);

// Whether the text is made of kana only (either script, small kana, the long-vowel mark).
bool IsKanaText(const std::string& text);

// The answer as the window shows it: its lines joined by spaces.
std::string OneLine(const std::string& text);

// Letters-only edit distance, up to `limit` + 1 (optimal string alignment: swaps count one).
int EditDistance(const std::u32string& a, const std::u32string& b, int limit);
