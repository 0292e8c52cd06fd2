/*
 * Judges a typed answer against an expected one and gives Right, Wrong or Typo. UTF-8 input is
 * decoded to code points, lowered and stripped of spaces; CheckAnswer then picks one way of
 * comparing, depending on whether the symbol and the answer are kana. Where kana are known,
 * RomajiMatcher searches for a way to read the typed letters as those kana; otherwise both sides
 * are reduced to keyword forms, compared exactly first and then with one slip allowed.
 * RomajiToKana and RomajiMatcher share one syllable table, but the first commits to a single
 * reading while the second tries alternatives.
 */
#include "typing/AnswerCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// Turns UTF-8 into code points: the lead byte gives the length and the top bits, and each
// following byte adds six more. "ō" is C5 8D: 5 shifted left by 6 is 0x140, and 0x0D makes it
// 0x14D. Continuation bytes are masked, not checked, so malformed text still gives some result and
// never an error.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0 && i + 3 < s.size() + 0) {
      n = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      n = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      n = 2;
      cp = c & 0x1F;
    }
    // When n bytes would run past the end, a single byte is taken instead, so the loop below
    // cannot index beyond s.
    if (i + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // For a single byte the raw value goes out, because cp may already have lost its high bits to
    // the mask of a longer form.
    out.push_back(n == 1 ? c : cp);
    i += n;
  }
  return out;
}

// Needed because RomajiToKana takes UTF-8 while its caller here works on code points.
std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0x3000; }

// Full-width letters become plain ASCII ones, so Ａ and ａ both compare as "a". Capitals outside the
// cases listed here come back unchanged.
char32_t Lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= 0xFF21 && c <= 0xFF3A) return c - 0xFF21 + U'a';  // full-width letters from an input method
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0xFF41 + U'a';
  switch (c) {  // macrons, either case
    case 0x100: return 0x101;
    case 0x112: return 0x113;
    case 0x12A: return 0x12B;
    case 0x14C: return 0x14D;
    case 0x16A: return 0x16B;
    case 0xC2: return 0xE2;
    case 0xCA: return 0xEA;
    case 0xCE: return 0xEE;
    case 0xD4: return 0xF4;
    case 0xDB: return 0xFB;
    default: return c;
  }
}

bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30F6; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }
// The two kana blocks lie 0x60 apart: カ (0x30AB) becomes か (0x304B). The last katakana accepted,
// 0x30F6, lands on 0x3096, the end of the hiragana range. The long mark 0x30FC lies outside and
// stays as it is.
char32_t ToHiragana(char32_t c) { return IsKatakana(c) ? c - 0x60 : c; }
constexpr char32_t kLongMark = 0x30FC;
// A macron taken off its vowel ("ō" is typed as "o" and this).
constexpr char32_t kMacron = 0x304;

// Kana that learners may type alike: じ ぢ, ず づ, お を.
char32_t Folded(char32_t c) {
  switch (c) {
    case U'ぢ': return U'じ';
    case U'づ': return U'ず';
    case U'を': return U'お';
    default: return c;
  }
}

// The syllables, each with every common spelling.
const std::map<std::string, std::u32string>& Syllables() {
  static const std::map<std::string, std::u32string> table = [] {
    std::map<std::string, std::u32string> t;
    auto add = [&](std::initializer_list<const char*> spellings, const char32_t* kana) {
      // emplace keeps the entry already present, so the order of the add calls matters: "la" is
      // first entered as ら, and its later listing with ぁ changes nothing.
      for (const char* s : spellings) t.emplace(s, kana);
    };
    add({"a"}, U"あ"); add({"i"}, U"い"); add({"u"}, U"う"); add({"e"}, U"え"); add({"o"}, U"お");
    add({"ka"}, U"か"); add({"ki"}, U"き"); add({"ku"}, U"く"); add({"ke"}, U"け"); add({"ko"}, U"こ");
    add({"sa"}, U"さ"); add({"shi", "si"}, U"し"); add({"su"}, U"す"); add({"se"}, U"せ"); add({"so"}, U"そ");
    add({"ta"}, U"た"); add({"chi", "ti"}, U"ち"); add({"tsu", "tu"}, U"つ"); add({"te"}, U"て");
    add({"to"}, U"と");
    add({"na"}, U"な"); add({"ni"}, U"に"); add({"nu"}, U"ぬ"); add({"ne"}, U"ね"); add({"no"}, U"の");
    add({"ha"}, U"は"); add({"hi"}, U"ひ"); add({"fu", "hu"}, U"ふ"); add({"he"}, U"へ"); add({"ho"}, U"ほ");
    add({"ma"}, U"ま"); add({"mi"}, U"み"); add({"mu"}, U"む"); add({"me"}, U"め"); add({"mo"}, U"も");
    add({"ya"}, U"や"); add({"yu"}, U"ゆ"); add({"yo"}, U"よ");
    add({"ra", "la"}, U"ら"); add({"ri", "li"}, U"り"); add({"ru", "lu"}, U"る"); add({"re", "le"}, U"れ");
    add({"ro", "lo"}, U"ろ");
    add({"wa"}, U"わ"); add({"wo"}, U"を"); add({"wi"}, U"ゐ"); add({"we"}, U"ゑ");
    add({"nn", "n'", "n"}, U"ん");
    add({"ga"}, U"が"); add({"gi"}, U"ぎ"); add({"gu"}, U"ぐ"); add({"ge"}, U"げ"); add({"go"}, U"ご");
    add({"za"}, U"ざ"); add({"ji", "zi"}, U"じ"); add({"zu"}, U"ず"); add({"ze"}, U"ぜ"); add({"zo"}, U"ぞ");
    add({"da"}, U"だ"); add({"di", "dji"}, U"ぢ"); add({"du", "dzu"}, U"づ"); add({"de"}, U"で");
    add({"do"}, U"ど");
    add({"ba"}, U"ば"); add({"bi"}, U"び"); add({"bu"}, U"ぶ"); add({"be"}, U"べ"); add({"bo"}, U"ぼ");
    add({"pa"}, U"ぱ"); add({"pi"}, U"ぴ"); add({"pu"}, U"ぷ"); add({"pe"}, U"ぺ"); add({"po"}, U"ぽ");
    add({"vu"}, U"ゔ");
    // The combined sounds.
    const std::pair<std::vector<const char*>, const char32_t*> rows[] = {
        {{"ky"}, U"き"}, {{"gy"}, U"ぎ"}, {{"ny"}, U"に"}, {{"hy"}, U"ひ"}, {{"by"}, U"び"},
        {{"py"}, U"ぴ"}, {{"my"}, U"み"}, {{"ry", "ly"}, U"り"}, {{"sy"}, U"し"}, {{"ty", "cy"}, U"ち"},
        {{"zy", "jy"}, U"じ"}, {{"dy"}, U"ぢ"}};
    for (const auto& row : rows) {
      for (const char* stem : row.first) {
        // The strings behind these c_str() pointers live until the end of the statement, and the
        // table copies them before that. The stem "ky" with き gives "kya" for きゃ.
        add({(std::string(stem) + "a").c_str()}, (std::u32string(row.second) + U"ゃ").c_str());
        add({(std::string(stem) + "u").c_str()}, (std::u32string(row.second) + U"ゅ").c_str());
        add({(std::string(stem) + "o").c_str()}, (std::u32string(row.second) + U"ょ").c_str());
      }
    }
    add({"sha"}, U"しゃ"); add({"shu"}, U"しゅ"); add({"sho"}, U"しょ"); add({"she", "sye"}, U"しぇ");
    add({"cha"}, U"ちゃ"); add({"chu"}, U"ちゅ"); add({"cho"}, U"ちょ"); add({"che", "tye"}, U"ちぇ");
    add({"ja"}, U"じゃ"); add({"ju"}, U"じゅ"); add({"jo"}, U"じょ"); add({"je", "zye", "jye"}, U"じぇ");
    add({"fa"}, U"ふぁ"); add({"fi"}, U"ふぃ"); add({"fe"}, U"ふぇ"); add({"fo"}, U"ふぉ");
    // Small kana typed on their own.
    add({"xa", "la"}, U"ぁ"); add({"xi"}, U"ぃ"); add({"xu"}, U"ぅ"); add({"xe"}, U"ぇ"); add({"xo"}, U"ぉ");
    add({"xya", "lya"}, U"ゃ"); add({"xyu", "lyu"}, U"ゅ"); add({"xyo", "lyo"}, U"ょ");
    add({"xtsu", "ltsu", "xtu", "ltu"}, U"っ"); add({"xwa", "lwa"}, U"ゎ");
    add({"xka"}, U"ゕ"); add({"xke"}, U"ゖ");
    // The longest spelling in the table has four letters ("xtsu"). Both lookup loops stop at four,
    // so a longer spelling added here would not be found until they are raised too.
    return t;
  }();
  return table;
}

bool IsVowel(char32_t c) { return c == U'a' || c == U'i' || c == U'u' || c == U'e' || c == U'o'; }

// The kana a macron vowel stands for as the first of its two.
char32_t MacronVowel(char32_t c) {
  switch (c) {
    case 0x101: case 0xE2: return U'あ';
    case 0x12B: case 0xEE: return U'い';
    case 0x16B: case 0xFB: return U'う';
    case 0x113: case 0xEA: return U'え';
    case 0x14D: case 0xF4: return U'お';
    default: return 0;
  }
}

// The vowel a kana ends in, as hiragana; 0 for none.
char32_t VowelOf(char32_t kana) {
  static const std::u32string rows[5] = {U"あぁかがさざただなはばぱまやゃらわゎ", U"いぃきぎしじちぢにひびぴみりゐ",
                                         U"うぅくぐすずつづぬふぶぷむゆゅるゔっ", U"えぇけげせぜてでねへべぺめれゑ",
                                         U"おぉこごそぞとどのほぼぽもよょろを"};
  static const char32_t vowels[5] = {U'あ', U'い', U'う', U'え', U'お'};
  for (int i = 0; i < 5; ++i)
    if (rows[i].find(kana) != std::u32string::npos) return vowels[i];
  return 0;
}

// Both sides are folded, so "ji", which the table spells as じ, also matches an expected ぢ.
bool SameKana(char32_t a, char32_t b) { return Folded(a) == Folded(b); }

// Whether romaji letters typed[i..] can spell the kana expected[j..] (both lower case, no spaces).
class RomajiMatcher {
 public:
  // The expected text must already be hiragana, and macron vowels in the typed text must already
  // be split by MacronsApart; the matcher does neither itself.
  RomajiMatcher(std::u32string typed, std::u32string expected) : t_(std::move(typed)), e_(std::move(expected)) {}
  bool Match() { return Matches(0, 0); }

 private:
  // Searches with backtracking, since one spelling can have several readings: "kinen" fits きねん
  // through "ne", and also きんえん through "n" and "e". Each step uses up at least one typed letter,
  // so the recursion ends. Typed letters that run out before the kana do are a mismatch.
  bool Matches(size_t i, size_t j) {
    if (i == t_.size() && j == e_.size()) return true;
    if (i >= t_.size() || j > e_.size()) return false;
    // Both positions are packed into one key, i in the upper 32 bits and j in the lower.
    // Remembering failures as well as successes means each pair of positions is worked out once,
    // which keeps the backtracking from growing exponentially.
    const uint64_t key = (static_cast<uint64_t>(i) << 32) | j;
    auto seen = memo_.find(key);
    if (seen != memo_.end()) return seen->second;
    bool ok = Try(i, j);
    memo_[key] = ok;
    return ok;
  }

  // Expects i to be inside the typed text, which Matches has checked. A rule that fits locally but
  // fails further on falls through to the next one. "n" is left out of the doubled consonants
  // because "nn" is itself a spelling of ん.
  bool Try(size_t i, size_t j) {
    const char32_t c = t_[i];
    // A doubled consonant (or "tch") stands for a small tsu.
    if (j < e_.size() && e_[j] == U'っ' && i + 1 < t_.size() && !IsVowel(c) && c != U'n' && c >= U'a' &&
        c <= U'z' && (t_[i + 1] == c || (c == U't' && t_[i + 1] == U'c')) && Matches(i + 1, j + 1))
      return true;
    // The long-vowel mark, typed as a hyphen or as its vowel again.
    if (j < e_.size() && e_[j] == kLongMark) {
      if ((c == U'-' || c == 0x30FC) && Matches(i + 1, j + 1)) return true;
      // The vowel typed again must be the one the preceding kana ends in: for こーひー, "koohii" works
      // because こ ends in お and ひ in い. A mark at the very start has no vowel to repeat.
      if (j > 0 && IsVowel(c)) {
        std::u32string vowel;
        if (RomajiToKana(std::string(1, static_cast<char>(c)), &vowel) && vowel.size() == 1 &&
            VowelOf(e_[j - 1]) == vowel[0] && Matches(i + 1, j + 1))
          return true;
      }
    }
    // A vowel with a macron: the vowel and its lengthening (おう or おお, えい or ええ, ー).
    // The length a macron gave the vowel before: the same vowel again, う after an o, い after an e,
    // or the long-vowel mark.
    if (c == kMacron && j < e_.size() && j > 0) {
      // For とうきょう typed as "tōkyō", the macron after "to" finds と ending in お with う next, which
      // is accepted; the one after "kyo" does the same with ょ and う.
      const char32_t vowel = VowelOf(e_[j - 1]), next = e_[j];
      if (vowel != 0 && (SameKana(next, vowel) || next == kLongMark || (vowel == U'お' && next == U'う') ||
                         (vowel == U'え' && next == U'い')) &&
          Matches(i + 1, j + 1))
        return true;
    }
    // Any syllable spelled from here.
    const auto& table = Syllables();
    // Goes on to longer spellings even after a shorter one has fitted, because the shorter may
    // fail later: "n" may stand for ん while "na" is what the word needs.
    for (size_t len = 1; len <= 4 && i + len <= t_.size(); ++len) {
      std::string spelled;
      bool ascii = true;
      for (size_t k = i; k < i + len; ++k) {
        if (t_[k] >= 0x80) ascii = false;
        spelled.push_back(static_cast<char>(t_[k]));
      }
      // Longer pieces from i would contain the same non-ASCII character, so there is no point in
      // trying them.
      if (!ascii) break;
      auto found = table.find(spelled);
      if (found == table.end()) continue;
      const std::u32string& kana = found->second;
      if (j + kana.size() > e_.size()) continue;
      bool same = true;
      for (size_t k = 0; k < kana.size(); ++k) same = same && SameKana(kana[k], e_[j + k]);
      if (same && Matches(i + len, j + kana.size())) return true;
    }
    // Kana typed through an input method match themselves.
    if (j < e_.size() && (IsHiragana(c) || IsKatakana(c)) && SameKana(ToHiragana(c), e_[j]) && Matches(i + 1, j + 1))
      return true;
    return false;
  }

  std::u32string t_;
  std::u32string e_;
  // Results by packed position; they hold for this one pair of texts only, so each comparison
  // needs a new matcher.
  std::map<uint64_t, bool> memo_;
};

// Lower case, spaces dropped.
std::u32string Squeezed(const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text)
    if (!IsSpace(c)) out.push_back(Lower(c));
  return out;
}

// The letters with each macron vowel written as its plain vowel and a macron after it.
std::u32string MacronsApart(const std::u32string& text) {
  static const char32_t plain[] = {U'a', U'i', U'u', U'e', U'o'};
  static const char32_t kana[] = {U'あ', U'い', U'う', U'え', U'お'};
  std::u32string out;
  for (char32_t c : text) {
    const char32_t v = MacronVowel(c);
    if (v == 0) {
      // A combining macron typed as a character of its own also passes through here, so "o"
      // followed by it ends up the same as a single "ō".
      out.push_back(c);
      continue;
    }
    for (int k = 0; k < 5; ++k)
      if (kana[k] == v) out.push_back(plain[k]);
    out.push_back(kMacron);
  }
  return out;
}

// Expects lowered text without spaces. Apostrophes, hyphens and macron vowels count as letters
// here; empty text does not pass.
bool IsAsciiLetters(const std::u32string& text) {
  if (text.empty()) return false;
  for (char32_t c : text)
    if (!((c >= U'a' && c <= U'z') || c == U'\'' || c == U'-' || MacronVowel(c) != 0)) return false;
  return true;
}

// A keyword as it compares: lower case; spaces, hyphens and the dots of abbreviations dropped.
std::u32string KeywordForm(const std::u32string& text) {
  // Parentheses are kept, so a qualifier remains part of the form unless KeywordForms has cut it
  // out beforehand.
  std::u32string out;
  for (char32_t c : text) {
    if (IsSpace(c) || c == U'-' || c == U'.' || c == U',' || c == U';' || c == U'!' || c == U'?' || c == U'"')
      continue;
    out.push_back(Lower(c));
  }
  return out;
}

// The forms of one accepted keyword: itself, without a parenthesised qualifier, without a leading "to ".
std::vector<std::u32string> KeywordForms(const std::string& answer) {
  std::vector<std::u32string> forms;
  const std::u32string whole = Decode(OneLine(answer));
  auto push = [&](const std::u32string& s) {
    const std::u32string form = KeywordForm(s);
    if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  };
  push(whole);
  std::u32string bare;
  int depth = 0;
  for (char32_t c : whole) {
    if (c == U'(') ++depth;
    // Tested between the two depth changes, so both parentheses are dropped along with what they
    // enclose. An unclosed "(" drops the rest of the text.
    if (depth == 0) bare.push_back(c);
    if (c == U')' && depth > 0) --depth;
  }
  push(bare);
  // The leading "to " has to be looked for while the spaces are still there; otherwise "tomato"
  // would lose its first syllable.
  for (const std::u32string& s : {whole, bare}) {
    std::u32string lower;
    for (char32_t c : s) lower.push_back(Lower(c));
    // Cutting a qualifier from the front leaves a space behind: "(often) to run" becomes " to
    // run".
    size_t start = lower.find_first_not_of(U" ");
    if (start != std::u32string::npos && lower.compare(start, 3, U"to ") == 0) push(lower.substr(start + 3));
  }
  return forms;
}

// Digits and ASCII punctuation are not counted, so they do not help a short keyword reach the
// length at which a typo is forgiven.
size_t Letters(const std::u32string& form) {
  size_t n = 0;
  for (char32_t c : form)
    if ((c >= U'a' && c <= U'z') || c >= 0x80) ++n;
  return n;
}

// The kana a romanization answer stands for ("he (hira)" is へ, "tsu (small)" is っ).
bool KanaOfRomanization(const std::string& answer, std::u32string* kana) {
  std::u32string text = Decode(OneLine(answer));
  bool small = false;
  std::u32string bare;
  int depth = 0;
  std::u32string qualifier;
  for (char32_t c : text) {
    if (c == U'(') {
      ++depth;
      continue;
    }
    if (c == U')') {
      if (depth > 0) --depth;
      continue;
    }
    (depth > 0 ? qualifier : bare).push_back(Lower(c));
  }
  // Only the qualifier "small" changes the kana; others, such as "hira", are ignored.
  if (Squeezed(qualifier) == U"small") small = true;
  if (!IsAsciiLetters(Squeezed(bare))) return false;
  if (!RomajiToKana(Encode(Squeezed(bare)), kana) || kana->empty()) return false;
  if (small && kana->size() == 1) {
    // The two strings run in parallel: つ is at index 5 of the first and っ at index 5 of the
    // second. Kana without a small form are left as they are.
    static const std::u32string big = U"あいうえおつやゆよわかけ", little = U"ぁぃぅぇぉっゃゅょゎゕゖ";
    const size_t at = big.find((*kana)[0]);
    if (at != std::u32string::npos) (*kana)[0] = little[at];
  }
  return true;
}

std::u32string HiraganaOf(const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text)
    if (!IsSpace(c)) out.push_back(ToHiragana(c));
  return out;
}

}  // namespace

std::string OneLine(const std::string& text) {
  std::string out;
  // Set when whitespace follows some output, and turned into one blank only when another character
  // arrives. Leading and trailing whitespace thus vanish and inner runs shrink to one blank.
  bool space = false;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
      space = !out.empty();
      continue;
    }
    if (space) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

bool IsKanaText(const std::string& text) {
  const std::u32string s = Decode(text);
  if (s.empty()) return false;
  for (char32_t c : s)
    if (!IsHiragana(c) && !IsKatakana(c) && c != kLongMark) return false;
  return true;
}

// Reads from left to right without going back. Returns false at the first letters it cannot read,
// leaving in kana what was converted up to there; empty input succeeds with empty kana, so callers
// needing a result must check for that.
bool RomajiToKana(const std::string& romaji, std::u32string* kana) {
  const std::u32string t = Squeezed(Decode(romaji));
  kana->clear();
  const auto& table = Syllables();
  for (size_t i = 0; i < t.size();) {
    const char32_t c = t[i];
    if (i + 1 < t.size() && c >= U'a' && c <= U'z' && !IsVowel(c) && c != U'n' &&
        (t[i + 1] == c || (c == U't' && t[i + 1] == U'c'))) {
      kana->push_back(U'っ');
      // Only the first of the two letters is used up; the second still begins its own syllable, so
      // "kitte" gives き, っ, て.
      ++i;
      continue;
    }
    // Before a vowel or "y" the n belongs to the next syllable: "shinya" gives しにゃ. An apostrophe
    // separates them and is consumed with the n, so "shin'ya" gives しんや.
    if (c == U'n' && (i + 1 == t.size() || (!IsVowel(t[i + 1]) && t[i + 1] != U'y'))) {
      kana->push_back(U'ん');
      i += (i + 1 < t.size() && (t[i + 1] == U'n' || t[i + 1] == U'\'')) ? 2 : 1;
      continue;
    }
    if (const char32_t v = MacronVowel(c); v != 0) {
      kana->push_back(v);
      // An ō standing as its own syllable becomes おう; the other vowels are doubled, so ē becomes
      // ええ.
      kana->push_back(v == U'お' ? U'う' : v);
      ++i;
      continue;
    }
    if (c == U'-') {
      kana->push_back(kLongMark);
      ++i;
      continue;
    }
    bool found = false;
    // The longest spelling is tried first, so that "na" is read as な before the entry "n" can
    // claim its first letter.
    for (size_t len = std::min<size_t>(4, t.size() - i); len >= 1; --len) {
      std::string spelled;
      // No spelling contains "?", so a piece with a non-ASCII character cannot be found in the
      // table.
      for (size_t k = i; k < i + len; ++k) spelled.push_back(t[k] < 0x80 ? static_cast<char>(t[k]) : '?');
      auto it = table.find(spelled);
      if (it != table.end()) {
        kana->append(it->second);
        i += len;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Counts insertions, deletions, replacements and swaps of neighbours, where d[i][j] is the
// distance between the first i characters of a and the first j of b. Results above limit come back
// as limit + 1, so the value is exact only up to limit.
int EditDistance(const std::u32string& a, const std::u32string& b, int limit) {
  const size_t n = a.size(), m = b.size();
  // The distance is at least the difference in length, so such pairs are settled without building
  // the table.
  if (static_cast<int>(n > m ? n - m : m - n) > limit) return limit + 1;
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of neighbours costs 1 instead of two replacements: "freind" and "friend" differ by
      // 1, taken from d[2][2] = 0 when i and j are both 4.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return std::min(d[n][m], limit + 1);
}

AnswerVerdict CheckAnswer(const std::string& typed, const ExpectedAnswer& expected) {
  const std::u32string given = Squeezed(Decode(typed));
  if (given.empty()) return AnswerVerdict::Wrong;
  // The answer's own text, as the tile shows it, is always right.
  if (given == Squeezed(Decode(expected.answer))) return AnswerVerdict::Right;
  const bool symbolIsKana = IsKanaText(expected.symbol);
  // OneLine trims the ends, so a stray line break around the answer does not stop it from counting
  // as kana; a space between kana still does.
  const bool answerIsKana = IsKanaText(OneLine(expected.answer));

  // The other script's kana: those kana, and no romanization.
  if (symbolIsKana && answerIsKana) {
    // Hiragana and katakana are not converted into each other here: when か is shown and カ
    // expected, typing か again is Wrong. The branches below compare in hiragana and would accept
    // it.
    return given == Squeezed(Decode(expected.answer)) ? AnswerVerdict::Right : AnswerVerdict::Wrong;
  }
  // A reading in kana (a word's): the kana typed, or their romanization.
  if (answerIsKana) {
    RomajiMatcher matcher(MacronsApart(given), HiraganaOf(Decode(expected.answer)));
    return matcher.Match() ? AnswerVerdict::Right : AnswerVerdict::Wrong;
  }
  // A romanization of the kana shown.
  std::u32string kana;
  if (symbolIsKana) {
    // The kana shown decide, not the wording of the answer: for シ both "shi" and "si" are Right.
    kana = HiraganaOf(Decode(expected.symbol));
  } else if (expected.symbol.empty() && KanaOfRomanization(expected.answer, &kana) && kana.size() <= 2) {
    // No symbol text: a romanization of one kana (or a combined sound) says itself which kana; a
    // longer word is taken for a keyword.
  } else {
    // KanaOfRomanization may have filled kana before the length test refused it, as "sakana" gives
    // three. Clearing it sends the answer on to the keyword comparison.
    kana.clear();
  }
  if (!kana.empty()) {
    // Once the kana are known the verdict is final: the further answers are not consulted and no
    // Typo is given.
    RomajiMatcher matcher(MacronsApart(given), kana);
    return matcher.Match() ? AnswerVerdict::Right : AnswerVerdict::Wrong;
  }
  // A keyword, or a name.
  const std::u32string form = KeywordForm(Decode(typed));
  std::vector<std::u32string> accepted = KeywordForms(expected.answer);
  for (const std::string& further : expected.further)
    for (const std::u32string& f : KeywordForms(further)) accepted.push_back(f);
  // Exact matches are looked for among all the forms before any typo, so a near miss on one answer
  // cannot hide an exact match with a later one.
  for (const std::u32string& a : accepted)
    if (a == form) return AnswerVerdict::Right;
  // Short keywords get no leeway, since one changed letter often makes another word: "cut" for
  // "cat" is Wrong, while "freind" for "friend" is a Typo.
  for (const std::u32string& a : accepted)
    if (Letters(a) >= 5 && EditDistance(form, a, 1) == 1) return AnswerVerdict::Typo;
  return AnswerVerdict::Wrong;
}
