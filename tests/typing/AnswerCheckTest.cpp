/*
 * Feeds typed text to CheckAnswer and compares the verdict with Right, Typo or Wrong. Beside the
 * typed text a call gets three things: the symbol's own text, the text of the answer face, and a
 * list of further meanings. The tests move from romanized kana, through answers given without the
 * symbol's text and answers that must be typed in kana, to English keywords and the slips forgiven
 * in them. No state is carried from one call to the next, so rows can be added or reordered
 * freely.
 */
#include "typing/AnswerCheck.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* typed;
  const char* symbol;
  const char* answer;
  std::vector<std::string> further;
  AnswerVerdict verdict;
};

constexpr AnswerVerdict R = AnswerVerdict::Right;
constexpr AnswerVerdict T = AnswerVerdict::Typo;
constexpr AnswerVerdict W = AnswerVerdict::Wrong;

TEST(AnswerCheckTest, RomanizationsOfEveryCommonSystemAreRight) {
  // The symbol widens what its answer face allows: "di" passes for ぢ although the face says "ji".
  // Closeness earns nothing in short answers: "su" for "tsu" is Wrong, not Typo.
  const Case cases[] = {
      {"shi", "し", "shi", {}, R},     {"si", "し", "shi", {}, R},       {"SHI", "し", "shi", {}, R},
      {" s h i ", "し", "shi", {}, R}, {"chi", "ち", "chi", {}, R},      {"ti", "ち", "chi", {}, R},
      {"tsu", "つ", "tsu", {}, R},     {"tu", "ツ", "tsu", {}, R},       {"fu", "ふ", "fu", {}, R},
      {"hu", "フ", "fu", {}, R},       {"ji", "じ", "ji", {}, R},        {"zi", "じ", "ji", {}, R},
      {"di", "ぢ", "ji", {}, R},       {"ji", "ぢ", "ji", {}, R},        {"zu", "づ", "zu", {}, R},
      {"du", "づ", "zu", {}, R},       {"n", "ん", "n", {}, R},          {"nn", "ん", "n", {}, R},
      {"wo", "を", "wo", {}, R},       {"o", "を", "wo", {}, R},         {"sha", "しゃ", "sha", {}, R},
      {"sya", "しゃ", "sha", {}, R},   {"cho", "ちょ", "cho", {}, R},    {"tyo", "ちょ", "cho", {}, R},
      {"ja", "じゃ", "ja", {}, R},     {"zya", "じゃ", "ja", {}, R},     {"jya", "ジャ", "ja", {}, R},
      {"kyu", "きゅ", "kyu", {}, R},   {"tsu", "っ", "tsu (small)", {}, W}, {"tsu (small)", "っ", "tsu (small)", {}, R}, {"xtsu", "っ", "tsu (small)", {}, R},
      {"がっこう", "学校", "がっこう", {}, R},  // or the kana themselves, through an input method
      // long vowels as their kana are written, or with a macron
      {"toukyou", "東京", "とうきょう", {}, R}, {"tōkyō", "東京", "とうきょう", {}, R},
      {"kōhii", "珈琲", "コーヒー", {}, R},       {"ko-hi-", "珈琲", "コーヒー", {}, R},
      {"gakkou", "学校", "がっこう", {}, R},      {"konnichiha", "今日は", "こんにちは", {}, R},
      {"kon'nichiha", "今日は", "こんにちは", {}, R},
      // wrong ones
      {"sa", "し", "shi", {}, W},      {"shii", "し", "shi", {}, W},     {"", "し", "shi", {}, W},
      {"tokyo", "東京", "とうきょう", {}, W},   {"su", "つ", "tsu", {}, W},
      {"ni", "ん", "n", {}, W},        {"shi!", "し", "shi", {}, W},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAnswer(c.typed, {c.symbol, c.answer, c.further}), c.verdict)
        << "typed \"" << c.typed << "\" for " << c.symbol << " (" << c.answer << ")";
}

TEST(AnswerCheckTest, WithoutTheSymbolsTextTheRomanizationSaysWhichKana) {
  // With only the answer to go by, "si" still passes for "shi". A note on the second line need not
  // be typed, but "(small)" changes which kana is meant, so "xtu" passes there.
  EXPECT_EQ(CheckAnswer("si", {"", "shi", {}}), R);
  EXPECT_EQ(CheckAnswer("he", {"", "he\r\n(hira)", {}}), R);
  EXPECT_EQ(CheckAnswer("xtu", {"", "tsu\r\n(small)", {}}), R);
  EXPECT_EQ(CheckAnswer("tsu", {"", "tsu\r\n(small)", {}}), W);  // the small one is not the big one
  // A longer word that happens to spell kana is a keyword.
  EXPECT_EQ(CheckAnswer("mountian", {"", "mountain", {}}), T);
}

// Symbol and answer are the same sound in two scripts, so "a" would not show that the learner
// knows the other one. A kanji symbol differs: "toukyou" passes for とうきょう above.
TEST(AnswerCheckTest, TheOtherScriptMustBeTypedInKana) {
  EXPECT_EQ(CheckAnswer("ア", {"あ", "ア", {}}), R);
  EXPECT_EQ(CheckAnswer("あ", {"あ", "ア", {}}), W);
  EXPECT_EQ(CheckAnswer("a", {"あ", "ア", {}}), W);
}

// Case, spaces, a leading "to" and a note in parentheses may differ. "da" stays Wrong, as "day" is
// too short for a typo.
TEST(AnswerCheckTest, AnyMeaningOfAKanjiIsRight) {
  const std::vector<std::string> sun = {"sun", "day", "Japan", "counter for days"};
  const Case cases[] = {
      {"day", "日", "day", sun, R},
      {"Sun", "日", "day", sun, R},
      {"japan", "日", "day", sun, R},
      {"counter for days", "日", "day", sun, R},
      {"counterfordays", "日", "day", sun, R},
      {"spring", "春", "spring\r\n(season)", {}, R},
      {"spring (season)", "春", "spring\r\n(season)", {}, R},
      {"go", "行", "going", {"to go", "journey"}, R},
      {"to go", "行", "going", {"to go", "journey"}, R},
      {"moon", "日", "day", sun, W},
      {"da", "日", "day", sun, W},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAnswer(c.typed, {c.symbol, c.answer, c.further}), c.verdict) << "typed \"" << c.typed << "\"";
}

// The length that counts is the keyword's, not that of the typed text: "flam" has four letters but
// is measured against "flame". A swap of neighbours counts as one edit.
TEST(AnswerCheckTest, OneEditFromAKeywordOfFiveLettersIsATypo) {
  const Case cases[] = {
      {"mountian", "山", "mountain", {}, T},  // two letters swapped
      {"mountan", "山", "mountain", {}, T},   // one dropped
      {"mountains", "山", "mountain", {}, T}, // one added
      {"mauntain", "山", "mountain", {}, T},  // one changed
      {"mantian", "山", "mountain", {}, W},   // more than one
      {"watre", "水", "water", {}, T},        // five letters is enough
      {"fier", "火", "fire", {}, W},          // four is not
      {"rood", "火", "fire", {"flame"}, W},
      {"flam", "火", "fire", {"flame"}, T},   // a further meaning of five letters
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAnswer(c.typed, {c.symbol, c.answer, c.further}), c.verdict) << "typed \"" << c.typed << "\"";
}

}  // namespace
