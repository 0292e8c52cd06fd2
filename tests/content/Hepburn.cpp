#include "Hepburn.h"

#include <cstring>

namespace {
struct Kana {
  const char* hiragana;
  const char* katakana;
  const char* romaji;
};
const Kana kKana[] = {
    {"あ", "ア", "a"},  {"い", "イ", "i"},   {"う", "ウ", "u"},   {"え", "エ", "e"},  {"お", "オ", "o"},
    {"か", "カ", "ka"}, {"き", "キ", "ki"},  {"く", "ク", "ku"},  {"け", "ケ", "ke"}, {"こ", "コ", "ko"},
    {"さ", "サ", "sa"}, {"し", "シ", "shi"}, {"す", "ス", "su"},  {"せ", "セ", "se"}, {"そ", "ソ", "so"},
    {"た", "タ", "ta"}, {"ち", "チ", "chi"}, {"つ", "ツ", "tsu"}, {"て", "テ", "te"}, {"と", "ト", "to"},
    {"な", "ナ", "na"}, {"に", "ニ", "ni"},  {"ぬ", "ヌ", "nu"},  {"ね", "ネ", "ne"}, {"の", "ノ", "no"},
    {"は", "ハ", "ha"}, {"ひ", "ヒ", "hi"},  {"ふ", "フ", "fu"},  {"へ", "ヘ", "he"}, {"ほ", "ホ", "ho"},
    {"ま", "マ", "ma"}, {"み", "ミ", "mi"},  {"む", "ム", "mu"},  {"め", "メ", "me"}, {"も", "モ", "mo"},
    {"や", "ヤ", "ya"}, {"ゆ", "ユ", "yu"},  {"よ", "ヨ", "yo"},  {"ら", "ラ", "ra"}, {"り", "リ", "ri"},
    {"る", "ル", "ru"}, {"れ", "レ", "re"},  {"ろ", "ロ", "ro"},  {"わ", "ワ", "wa"}, {"を", "ヲ", "wo"},
    {"ん", "ン", "n"},  {"が", "ガ", "ga"},  {"ぎ", "ギ", "gi"},  {"ぐ", "グ", "gu"}, {"げ", "ゲ", "ge"},
    {"ご", "ゴ", "go"}, {"ざ", "ザ", "za"},  {"じ", "ジ", "ji"},  {"ず", "ズ", "zu"}, {"ぜ", "ゼ", "ze"},
    {"ぞ", "ゾ", "zo"}, {"だ", "ダ", "da"},  {"ぢ", "ヂ", "ji"},  {"づ", "ヅ", "zu"}, {"で", "デ", "de"},
    {"ど", "ド", "do"}, {"ば", "バ", "ba"},  {"び", "ビ", "bi"},  {"ぶ", "ブ", "bu"}, {"べ", "ベ", "be"},
    {"ぼ", "ボ", "bo"}, {"ぱ", "パ", "pa"},  {"ぴ", "ピ", "pi"},  {"ぷ", "プ", "pu"}, {"ぺ", "ペ", "pe"},
    {"ぽ", "ポ", "po"},
};
// The small ya, yu and yo of both scripts and the vowel each gives the syllable.
const Kana kSmall[] = {{"ゃ", "ャ", "a"}, {"ゅ", "ュ", "u"}, {"ょ", "ョ", "o"}};

// Every kana is three bytes of UTF-8.
constexpr size_t kKanaBytes = 3;

const char* SmallVowel(const std::string& kana) {
  for (const Kana& k : kSmall)
    if (kana == k.hiragana || kana == k.katakana) return k.romaji;
  return nullptr;
}

std::string Single(const std::string& kana) {
  for (const Kana& k : kKana)
    if (kana == k.hiragana || kana == k.katakana) return k.romaji;
  return "";
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
}  // namespace

std::vector<std::string> SplitSyllables(const std::string& kana) {
  std::vector<std::string> syllables;
  for (size_t i = 0; i + kKanaBytes <= kana.size(); i += kKanaBytes) {
    const std::string one = kana.substr(i, kKanaBytes);
    if (SmallVowel(one) != nullptr && !syllables.empty())
      syllables.back() += one;
    else
      syllables.push_back(one);
  }
  return syllables;
}

std::string Hepburn(const std::string& syllable) {
  if (syllable.size() == kKanaBytes) return Single(syllable);
  if (syllable.size() != 2 * kKanaBytes) return "";
  // A kana of the i row and a small ya, yu or yo: the i gives way to y and the vowel, and after
  // sh, ch and j to the vowel alone (sha, cho, ju).
  const std::string big = Single(syllable.substr(0, kKanaBytes));
  const char* vowel = SmallVowel(syllable.substr(kKanaBytes));
  if (vowel == nullptr || big.size() < 2 || big.back() != 'i') return "";
  const std::string stem = big.substr(0, big.size() - 1);
  return stem + (EndsWith(stem, "sh") || EndsWith(stem, "ch") || EndsWith(stem, "j") ? "" : "y") + vowel;
}
