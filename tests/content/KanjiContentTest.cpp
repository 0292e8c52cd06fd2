// The kanji TileSets: every stroke face against its KanjiVG file, every keyword against the meanings
// KANJIDIC2 gives its kanji, and the keywords unique and inside their tiles.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Hepburn.h"
#include "KanaStrokeData.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/DrawContext.h"
#include "support/TestPaths.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
const char kDictionaryCredit[] =
    "Kanji meanings: KANJIDIC2, (c) the Electronic Dictionary Research and Development Group (EDRDG), CC BY-SA "
    "3.0";

// The kanji of each TileSet in their teaching order, themes of ten.
struct KanjiSet {
  const char* file;
  const char* kanji;
  const char* column;  // the column of the dictionary table that selects the set
  const char* value;
};
const KanjiSet kKanjiSets[] = {
    {"Kanji1.til",
     "一二三四五六七八九十百千円大中小上下左右日月火水木金土夕空雨山川田石林森花草竹虫人子女男王目耳口手足"
     "白青赤犬貝玉糸車音気見出入休立生早先正力学校字文本名年村町天",
     "grade", "1"},
    {"Kanji2.til",
     "春夏秋冬朝昼夜曜今週時間分半午毎回番後前東西南北内外近遠方角雲雪風晴星光明黄黒色海池谷岩原野地園里京"
     "牛馬鳥魚羽毛肉米麦茶父母兄弟姉妹親友家自顔頭首心体声強弱太細言話語読書聞歌教記答知思考計算数図画点理"
     "行来帰歩走通止引切交門戸店寺社室場市国道買売作用工会合組公科紙線船刀弓矢丸台万絵高長広多少新古同当直"
     "何楽活鳴食電汽形元才",
     "grade", "2"},
    {"KanjiN5.til",
     "一二三四五六七八九十百千万円半分大小長多日月火水木金土気空雨上下左右中外前後東西南北山川花魚天白高少"
     "年時週毎今午先間安古人子女男父母友名生新目耳口手足見聞言話語出入休立行来食飲買読学校書会社国店駅道電"
     "車何本",
     "jlpt_old", "4"},
};

std::string Play() { return BuildDir() + "/play"; }
bool Built() { return access((Play() + "/Kanji1.til").c_str(), R_OK) == 0; }

std::unique_ptr<TileSet> Load(const std::string& file) {
  auto tileSet = std::make_unique<TileSet>();
  EXPECT_EQ(LoadTileSetFile(Play() + "/" + file, tileSet.get()), 0) << file;
  return tileSet;
}

std::string DataDir(const char* variable, const char* fallback) {
  const char* dir = std::getenv(variable);
  return dir != nullptr ? dir : fallback;
}

// KANJIDIC2's table of the joyo kanji: a row of named columns for each kanji, or nothing when the
// file is not there.
using Row = std::map<std::string, std::string>;
std::map<std::string, Row> ReadDictionary() {
  std::ifstream in(DataDir("TESSORA_KANJIDIC_DIR", TESSORA_KANJIDIC_DIR_DEFAULT) + "/joyo.tsv");
  std::map<std::string, Row> table;
  std::string line;
  std::vector<std::string> header;
  auto split = [](const std::string& text, char c) {
    std::vector<std::string> parts;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, c);) parts.push_back(part);
    if (!text.empty() && text.back() == c) parts.emplace_back();
    return parts;
  };
  while (std::getline(in, line)) {
    std::vector<std::string> cells = split(line, '\t');
    if (header.empty()) {
      header = cells;
      continue;
    }
    Row row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    table[row["literal"]] = row;
  }
  return table;
}

std::vector<std::string> Meanings(const Row& row) {
  std::vector<std::string> meanings;
  const std::string& all = row.at("meanings");
  for (size_t start = 0; start <= all.size();) {
    size_t end = all.find("; ", start);
    if (end == std::string::npos) end = all.size();
    meanings.push_back(all.substr(start, end - start));
    start = end + 2;
  }
  return meanings;
}

// A keyword as one line: a line break inside it stands for a space, or nothing after a hyphen.
std::string OneLine(const char* text) {
  std::string line;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '\n') {
      line += *p;
    } else if (line.empty() || line.back() != '-') {
      line += ' ';
    }
  }
  return line;
}

std::string Unhyphenated(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  return text;
}

const Text_TileTopper* Keyword(const TileSet& set, int32_t g) {
  const TileTopper* face = set.GroupAt(g)->FaceOfRow(0, 1);
  return face->TypeCode() == kTypeCodeText ? static_cast<const Text_TileTopper*>(face) : nullptr;
}

TEST(KanjiContent, EachSetIsItsKanjiInTeachingOrderAgainstKeywordsWithoutSound) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const KanjiSet& s : kKanjiSets) {
    std::unique_ptr<TileSet> set = Load(s.file);
    const std::vector<std::string> kanji = SplitSyllables(s.kanji);
    ASSERT_EQ(set->GroupCount(), static_cast<int32_t>(kanji.size())) << s.file;
    EXPECT_EQ(set->Flags() & TileSet::kFlagSoundOnClick, 0) << s.file;
    // The about text is broken into lines; the credits are read across the breaks.
    std::string about = set->AboutText();
    for (size_t at; (at = about.find("\r\n")) != std::string::npos;) about.replace(at, 2, " ");
    EXPECT_NE(about.find("Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0"), std::string::npos) << s.file;
    EXPECT_NE(about.find(kDictionaryCredit), std::string::npos) << s.file;
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      EXPECT_EQ(set->GroupAt(g)->FaceOfRow(0, 0)->TypeCode(), kTypeCodeStroke) << s.file << " " << g + 1;
      EXPECT_NE(Keyword(*set, g), nullptr) << s.file << " " << g + 1;
    }
  }
}

// Equal texts match across groups, so a keyword used twice in a TileSet, or in Kanji1 and Kanji2
// (which a player may merge into one list of their own), would let either kanji take it.
TEST(KanjiContent, KeywordsAreUniqueWithinEachSetAndAcrossTheTwoGrades) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::set<std::string> grades;
  for (const KanjiSet& s : kKanjiSets) {
    std::unique_ptr<TileSet> set = Load(s.file);
    std::set<std::string> mine;
    const bool grade = std::strcmp(s.column, "grade") == 0;
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      const std::string keyword = OneLine(Keyword(*set, g)->Text());
      EXPECT_TRUE(mine.insert(keyword).second) << s.file << ": " << keyword << " twice";
      if (grade) {
        EXPECT_TRUE(grades.insert(keyword).second) << s.file << ": " << keyword << " in both grades";
      }
    }
  }
}

// A keyword no wider or taller than the kanji's face keeps the tile the size of the face at 100 %.
TEST(KanjiContent, EveryKeywordFitsTheFaceOfItsKanji) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(200, 200);
  for (const KanjiSet& s : kKanjiSets) {
    std::unique_ptr<TileSet> set = Load(s.file);
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      TileTopper* kanji = set->GroupAt(g)->FaceOfRow(0, 0);
      TileTopper* keyword = set->GroupAt(g)->FaceOfRow(0, 1);
      int32_t kh = 0, kw = 0, th = 0, tw = 0, unused1, unused2;
      ASSERT_EQ(kanji->Measure(dc.get(), &kh, &kw, &unused1, &unused2), 0);
      ASSERT_EQ(keyword->Measure(dc.get(), &th, &tw, &unused1, &unused2), 0);
      EXPECT_LE(tw, kw) << s.file << ": '" << Keyword(*set, g)->Text() << "' is " << tw << " pixels wide";
      EXPECT_LE(th, kh) << s.file << ": '" << Keyword(*set, g)->Text() << "' is " << th << " pixels high";
    }
  }
}

// The table's own set of kanji, and each keyword one of its kanji's meanings.
TEST(KanjiContent, SetsAndKeywordsComeFromTheDictionary) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const std::map<std::string, Row> table = ReadDictionary();
  if (table.empty()) GTEST_SKIP() << "no joyo.tsv (set TESSORA_KANJIDIC_DIR)";
  for (const KanjiSet& s : kKanjiSets) {
    std::set<std::string> expected;
    for (const auto& [literal, row] : table)
      if (row.at(s.column) == s.value) expected.insert(literal);
    const std::vector<std::string> kanji = SplitSyllables(s.kanji);
    EXPECT_EQ(std::set<std::string>(kanji.begin(), kanji.end()), expected) << s.file;
    std::unique_ptr<TileSet> set = Load(s.file);
    for (int32_t g = 0; g < set->GroupCount() && g < static_cast<int32_t>(kanji.size()); ++g) {
      ASSERT_EQ(table.count(kanji[g]), 1u) << kanji[g];
      const std::vector<std::string> meanings = Meanings(table.at(kanji[g]));
      // A word too wide for the tile is broken after a hyphen that the meaning does not have.
      std::string keyword = OneLine(Keyword(*set, g)->Text());
      if (std::find(meanings.begin(), meanings.end(), keyword) == meanings.end()) keyword = Unhyphenated(keyword);
      EXPECT_NE(std::find(meanings.begin(), meanings.end(), keyword), meanings.end())
          << s.file << ": " << kanji[g] << " '" << keyword << "' is not among " << table.at(kanji[g]).at("meanings");
    }
  }
}

// Every keyword a kanji TileSet shows is the one the list of content/ gives, the list that was read
// through as a learner would (content/make-kanji-sources.py writes it with the sources); each kanji
// face says its kanji, and its keyword's tile accepts the kanji's further meanings when typed.
TEST(KanjiContent, EveryKeywordIsTheOneOfTheCheckedList) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::map<std::string, std::string> checked;
  std::ifstream in(SourceDir() + "/content/kanji-keywords.tsv");
  ASSERT_TRUE(in) << "no content/kanji-keywords.tsv";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    checked[line.substr(0, tab)] = line.substr(tab + 1);
  }
  const std::map<std::string, Row> table = ReadDictionary();
  for (const KanjiSet& s : kKanjiSets) {
    std::unique_ptr<TileSet> set = Load(s.file);
    const std::vector<std::string> kanji = SplitSyllables(s.kanji);
    ASSERT_EQ(set->GroupCount(), static_cast<int32_t>(kanji.size())) << s.file;
    for (int32_t g = 0; g < set->GroupCount(); ++g) {
      const std::string keyword = OneLine(Keyword(*set, g)->Text());
      ASSERT_EQ(checked.count(kanji[g]), 1u) << s.file << ": " << kanji[g] << " is not in the list";
      EXPECT_TRUE(checked[kanji[g]] == keyword || checked[kanji[g]] == Unhyphenated(keyword))
          << s.file << ": " << kanji[g] << " shows '" << keyword << "', the list says '" << checked[kanji[g]] << "'";
      const auto* face = static_cast<const Stroke_TileTopper*>(set->GroupAt(g)->FaceOfRow(0, 0));
      EXPECT_EQ(face->SymbolText(), kanji[g]) << s.file;
      if (table.count(kanji[g]) == 0) continue;
      // The keyword and the further answers together are every meaning, each once.
      std::vector<std::string> all = Keyword(*set, g)->AcceptedAnswers();
      all.push_back(checked[kanji[g]]);
      std::vector<std::string> meanings = Meanings(table.at(kanji[g]));
      std::sort(all.begin(), all.end());
      std::sort(meanings.begin(), meanings.end());
      meanings.erase(std::unique(meanings.begin(), meanings.end()), meanings.end());
      EXPECT_EQ(all, meanings) << s.file << ": " << kanji[g];
    }
  }
}

// Kanji whose keywords a learner could take one for the other are never dealt onto one Screen: each
// stands in another group of ten (a level of ten brings in one group whole).
TEST(KanjiContent, NearSynonymsStandInDifferentGroups) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const std::pair<const char*, const char*> nearSynonyms[] = {
      {"空", "天"},  // sky, heavens
      {"昼", "午"},  // daytime, noon
      {"先", "前"},  // before, in front
      {"画", "絵"},  // picture, painting
  };
  for (const KanjiSet& s : kKanjiSets) {
    const std::vector<std::string> kanji = SplitSyllables(s.kanji);
    const auto tenOf = [&](const char* k) {
      const auto at = std::find(kanji.begin(), kanji.end(), k);
      return at == kanji.end() ? -1 : static_cast<int>(at - kanji.begin()) / 10;
    };
    for (const auto& [a, b] : nearSynonyms)
      if (tenOf(a) >= 0 && tenOf(b) >= 0) EXPECT_NE(tenOf(a), tenOf(b)) << s.file << ": " << a << " and " << b;
  }
}

TEST(KanjiContent, EveryKanjiFaceDrawsItsKanjiVgStrokes) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const KanaStrokeData data(DataDir("TESSORA_KANJIVG_KANJI_DIR", TESSORA_KANJIVG_KANJI_DIR_DEFAULT));
  if (!data.Present(0x4e00)) GTEST_SKIP() << "no KanjiVG kanji files in " << data.Dir();
  for (const KanjiSet& s : kKanjiSets) {
    std::unique_ptr<TileSet> set = Load(s.file);
    const std::vector<std::string> kanji = SplitSyllables(s.kanji);
    for (int32_t g = 0; g < set->GroupCount() && g < static_cast<int32_t>(kanji.size()); ++g) {
      const TileTopper* face = set->GroupAt(g)->FaceOfRow(0, 0);
      ASSERT_EQ(face->TypeCode(), kTypeCodeStroke);
      EXPECT_TRUE(data.Draws(*static_cast<const Stroke_TileTopper*>(face), kanji[g])) << s.file << " " << kanji[g];
    }
  }
}
}  // namespace
