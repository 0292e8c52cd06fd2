// The word TileSets: every word written with its set's kanji and kana, drawn from KanjiVG in a line of
// print, against a reading or a meaning that no other word of the set shares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ImportKanjiVg.h"
#include "ListText.h"
#include "WordSet.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "support/TestPaths.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
// Loads the built word and kanji TileSets from the play folder and tests the word sets in three
// ways: the spelling of each word and the uniqueness of its partner, the agreement between a
// list's reading and meaning sets, and the strokes of each face against strokes read afresh from
// the KanjiVG files. In a word set each group is one word, whose stroke face comes from Word() and
// whose matching text comes from Partner(). Each test asks Built() first and skips when the folder
// is absent.
std::string Play() { return BuildDir() + "/play"; }
// One file stands for the whole folder: once Words1.til can be read, any other set that fails to
// load is a test failure and not a skip.
bool Built() { return access((Play() + "/Words1.til").c_str(), R_OK) == 0; }

// A failed load is recorded without stopping the caller, which still gets a TileSet and never
// null.
std::unique_ptr<TileSet> Load(const std::string& file) {
  auto tileSet = std::make_unique<TileSet>();
  EXPECT_EQ(LoadTileSetFile(Play() + "/" + file, tileSet.get()), 0) << file;
  return tileSet;
}

struct WordSet {
  const char* file;
  std::vector<const char*> kanjiSets;  // whose kanji the words may use
  bool meanings;                       // against meanings, else readings
};
// Words2 may use the kanji of both Kanji1 and Kanji2. The two sets of one list name the same kanji
// sets, since they hold the same words.
const WordSet kWordSets[] = {
    {"Words1.til", {"Kanji1.til"}, false},         {"Words1Meanings.til", {"Kanji1.til"}, true},
    {"Words2.til", {"Kanji1.til", "Kanji2.til"}, false}, {"Words2Meanings.til", {"Kanji1.til", "Kanji2.til"}, true},
    {"WordsN5.til", {"KanjiN5.til"}, false},       {"WordsN5Meanings.til", {"KanjiN5.til"}, true},
};

// Hiragana ぁ to ゖ, katakana ァ to ヺ, and the long vowel mark ー. The middle dot ・ (0x30FB) lies in
// the gap and is not kana here, so in a word it would have to be found among the kanji.
bool IsKana(uint32_t c) { return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC; }

// The cast is not checked at run time, so the face in this place must be a stroke face. For the
// word sets the first test asserts the type code before it calls this.
const Stroke_TileTopper* Word(const TileSet& set, int32_t g) {
  return static_cast<const Stroke_TileTopper*>(set.GroupAt(g)->FaceOfRow(0, 0));
}
const Text_TileTopper* Partner(const TileSet& set, int32_t g) {
  return static_cast<const Text_TileTopper*>(set.GroupAt(g)->FaceOfRow(0, 1));
}

TEST(WordContent, EveryWordIsWrittenWithItsSetsKanjiAndKanaAgainstAPartnerOfItsOwn) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const WordSet& s : kWordSets) {
    std::set<uint32_t> kanji;
    // The allowed kanji are the union over the listed sets, so a Words2 word may mix kanji from
    // both.
    for (const char* file : s.kanjiSets) {
      std::unique_ptr<TileSet> set = Load(file);
      for (int32_t g = 0; g < set->GroupCount(); ++g) {
        std::vector<uint32_t> k;
        ASSERT_TRUE(kanjivg::DecodeUtf8(Word(*set, g)->SymbolText(), &k));
        // Each group of a kanji set must show exactly one character, which also makes k[0] below
        // valid.
        ASSERT_EQ(k.size(), 1u) << file;
        kanji.insert(k[0]);
      }
    }
    std::unique_ptr<TileSet> set = Load(s.file);
    EXPECT_GE(set->GroupCount(), 100) << s.file;
    EXPECT_LE(set->GroupCount(), 200) << s.file;
    EXPECT_FALSE(set->SpeaksOnClick()) << s.file;
    std::string about = set->AboutText();
    // Line breaks become spaces so that a phrase is found even when the text wraps in the middle
    // of it. Each pass removes one break, so the loop ends.
    for (size_t at; (at = about.find("\r\n")) != std::string::npos;) about.replace(at, 2, " ");
    EXPECT_NE(about.find("Words: EDICT, (c) the Electronic Dictionary Research and Development Group"),
              std::string::npos) << s.file;
    EXPECT_NE(about.find("No sounds"), std::string::npos) << s.file;
    std::set<std::string> words, partners;
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      // These three checks stop the test before Word() and Partner() cast faces of the wrong type.
      ASSERT_EQ(set->GroupAt(g)->RowCount(), 1) << s.file;
      ASSERT_EQ(set->GroupAt(g)->FaceOfRow(0, 0)->TypeCode(), kTypeCodeStroke) << s.file;
      ASSERT_EQ(set->GroupAt(g)->FaceOfRow(0, 1)->TypeCode(), kTypeCodeText) << s.file;
      const std::string word = Word(*set, g)->SymbolText();
      std::vector<uint32_t> characters;
      ASSERT_TRUE(kanjivg::DecodeUtf8(word, &characters)) << s.file;
      bool hasKanji = false;
      for (uint32_t c : characters) {
        EXPECT_TRUE(IsKana(c) || kanji.count(c) == 1) << s.file << ": " << word;
        hasKanji = hasKanji || !IsKana(c);
      }
      // A word written in kana alone fails, even though each of its characters is allowed.
      EXPECT_TRUE(hasKanji) << s.file << ": " << word;
      EXPECT_TRUE(words.insert(word).second) << s.file << ": " << word << " twice";
      const std::string partner = Partner(*set, g)->Text();
      // Partners are compared by their SeenKey and not by their raw text, so two different
      // spellings with one key count as the same partner.
      EXPECT_TRUE(partners.insert(listtext::SeenKey(partner)).second) << s.file << ": " << partner << " twice";
      std::vector<uint32_t> partnerCharacters;
      ASSERT_TRUE(kanjivg::DecodeUtf8(partner, &partnerCharacters));
      // A reading must be kana throughout and a meaning must hold none. A space, for example,
      // fails in a reading and passes in a meaning.
      for (uint32_t c : partnerCharacters)
        EXPECT_EQ(IsKana(c), !s.meanings) << s.file << ": " << word << " against " << partner;
    }
  }
}

// The reading and meaning sets hold the same words in the same order; Words2 holds none of Words1's.
TEST(WordContent, EachWordListHasItsReadingsAndItsMeaningsAndTheSetsDoNotRepeat) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  // Filled during the Words1 pass and looked up during the Words2 pass, so Words1 must stay ahead
  // of Words2 in the list below, or the check for repeats would find nothing.
  std::set<std::string> first;
  for (const char* name : {"Words1", "Words2", "WordsN5"}) {
    std::unique_ptr<TileSet> readings = Load(std::string(name) + ".til");
    std::unique_ptr<TileSet> meanings = Load(std::string(name) + "Meanings.til");
    // Equal counts are required before the loop, because one index g reads both sets.
    ASSERT_EQ(readings->GroupCount(), meanings->GroupCount()) << name;
    for (int32_t g = 0; g < readings->GroupCount(); ++g) {
      EXPECT_EQ(Word(*readings, g)->SymbolText(), Word(*meanings, g)->SymbolText()) << name << " " << g + 1;
      if (std::strcmp(name, "Words1") == 0) first.insert(Word(*readings, g)->SymbolText());
      if (std::strcmp(name, "Words2") == 0)
        EXPECT_EQ(first.count(Word(*readings, g)->SymbolText()), 0u) << Word(*readings, g)->SymbolText();
    }
  }
}

// Each word's face is its characters' KanjiVG strokes, in their order and direction, side by side.
TEST(WordContent, EveryWordFaceDrawsItsCharactersKanjiVgStrokes) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  // The environment variables override the folders fixed at build time, separately for kana and
  // kanji.
  const char* kanaDir = std::getenv("TESSORA_KANJIVG_DIR");
  const char* kanjiDir = std::getenv("TESSORA_KANJIVG_KANJI_DIR");
  const std::string kana = kanaDir != nullptr ? kanaDir : TESSORA_KANJIVG_DIR_DEFAULT;
  const std::string kanji = kanjiDir != nullptr ? kanjiDir : TESSORA_KANJIVG_KANJI_DIR_DEFAULT;
  // One file probes each folder: 04e00 is 一 and 03042 is あ, the code points in five hex digits.
  if (access((kanji + "/04e00.svg").c_str(), R_OK) != 0 || access((kana + "/03042.svg").c_str(), R_OK) != 0)
    GTEST_SKIP() << "no KanjiVG files in " << kana << " and " << kanji;
  kanjivg::Options options;
  options.size = wordset::kFaceHeight;
  options.styleKey = wordset::kStyleKey;
  for (const char* file : {"Words1.til", "Words2.til", "WordsN5.til"}) {
    std::unique_ptr<TileSet> set = Load(file);
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      const Stroke_TileTopper* face = Word(*set, g);
      std::vector<uint32_t> characters;
      ASSERT_TRUE(kanjivg::DecodeUtf8(face->SymbolText(), &characters));
      // Sized in advance so that paths[k] belongs to character k, which keeps the characters in
      // the order they are written.
      std::vector<kanjivg::CharacterPaths> paths(characters.size());
      for (size_t k = 0; k < characters.size(); ++k) {
        std::string why;
        ASSERT_EQ(kanjivg::ReadCharacterFile(IsKana(characters[k]) ? kana : kanji, characters[k], &paths[k], &why), 0)
            << why;
      }
      std::string why;
      std::unique_ptr<Stroke_TileTopper> expected(kanjivg::FaceOfLine(paths, wordset::kAdvance, options, &why));
      ASSERT_NE(expected, nullptr) << why;
      const std::string where = std::string(file) + ": " + face->SymbolText();
      EXPECT_EQ(face->Width(), expected->Width()) << where;
      EXPECT_EQ(face->Height(), wordset::kFaceHeight) << where;
      // The loop indexes both faces by i, so a difference in stroke count has to end the test
      // here.
      ASSERT_EQ(face->Strokes().Count(), expected->Strokes().Count()) << where;
      for (int32_t i = 0; i < face->Strokes().Count(); ++i) {
        const Stroke& a = *face->Strokes().At(i);
        const Stroke& b = *expected->Strokes().At(i);
        // Start, end and number of steps are compared, not the steps between. A stroke drawn
        // backwards is caught because its start and end change places.
        EXPECT_TRUE(a.startX == b.startX && a.startY == b.startY && a.endX == b.endX && a.endY == b.endY &&
                    a.StepCount() == b.StepCount())
            << where << " stroke " << i + 1;
      }
    }
  }
}
}  // namespace
