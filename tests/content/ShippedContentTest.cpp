#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Hepburn.h"
#include "KanaStrokeData.h"
#include "board/Screen.h"
#include "board/Tile.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "support/TestPaths.h"
#include "tileset/MatchGroup.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"

namespace {
const char kStrokeCredit[] = "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0";

// The kana of the stroke faces, a syllable for each group in order.
const char kHiragana[] =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";
const char kKatakana[] =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
    "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
const char kHiraganaYoon[] =
    "きゃきゅきょしゃしゅしょちゃちゅちょにゃにゅにょひゃひゅひょみゃみゅみょりゃりゅりょ"
    "ぎゃぎゅぎょじゃじゅじょびゃびゅびょぴゃぴゅぴょ";
const char kKatakanaYoon[] =
    "キャキュキョシャシュショチャチュチョニャニュニョヒャヒュヒョミャミュミョリャリュリョ"
    "ギャギュギョジャジュジョビャビュビョピャピュピョ";
// Families of look-alikes, the most confused first; each is one group of row pairs.
const char* const kLookAlikeFamilies[] = {"シツソンノ", "クケタ", "ウワフヲラ", "コユロエ", "チテ", "スヌマアメナ", "ぬめあお",
                                          "わねれ", "るろ", "さちきらう", "はほけまもモ", "いりリこ", "ルレ",
                                          "かカ", "やゃヤせセ", "ばぱ", "ビピ", "つっ"};
const std::string kLookAlikes = [] {
  std::string all;
  for (const char* family : kLookAlikeFamilies) all += family;
  return all;
}();

struct Shipped {
  const char* file;
  int32_t groups;
  int32_t rows;  // the pairs of all groups
  bool speaks;
  const char* kana;         // side 0's kana from the first group on, or null for other faces
  const char* sideOneKana;  // side 1's kana; null when side 1 is the romanization of side 0
};
const Shipped kShipped[] = {
    {"HiraDemo.til", 15, 15, true, kHiragana, nullptr},
    {"Hiragana.til", 71, 71, true, kHiragana, nullptr},
    {"Katakana.til", 71, 71, true, kKatakana, nullptr},
    {"KanaPairs.til", 71, 71, true, kHiragana, kKatakana},
    {"HiraganaYoon.til", 33, 33, true, kHiraganaYoon, nullptr},
    {"KatakanaYoon.til", 33, 33, true, kKatakanaYoon, nullptr},
    {"LookAlikes.til", 18, 64, true, kLookAlikes.c_str(), nullptr},
    {"Greek.til", 24, 24, true, nullptr, nullptr},
    {"Kanji1.til", 80, 80, false, nullptr, nullptr},
    {"Kanji2.til", 160, 160, false, nullptr, nullptr},
    {"KanjiN5.til", 103, 103, false, nullptr, nullptr},
};

// The pairs of a TileSet in their order: each group's rows, the first row first.
struct Pair {
  int32_t group, row;
  const TileTopper* face[2];
};
std::vector<Pair> Pairs(const TileSet& tileSet) {
  std::vector<Pair> pairs;
  for (int32_t g = 0; g < tileSet.GroupCount(); ++g)
    for (int32_t r = 0; r < tileSet.GroupAt(g)->RowCount(); ++r)
      pairs.push_back({g, r, {tileSet.GroupAt(g)->FaceOfRow(r, 0), tileSet.GroupAt(g)->FaceOfRow(r, 1)}});
  return pairs;
}
std::string Where(const Shipped& s, const Pair& p) {
  return std::string(s.file) + " group " + std::to_string(p.group + 1) + " row " + std::to_string(p.row + 1);
}

// The kana of a list of kana, one a pair: a syllable each, or in LookAlikes, where a small kana is a
// pair of its own, a character each.
std::vector<std::string> KanaOf(const char* kana) {
  if (kana != kLookAlikes.c_str()) return SplitSyllables(kana);
  std::vector<std::string> characters;
  for (size_t i = 0; i + 3 <= std::strlen(kana); i += 3) characters.emplace_back(kana + i, 3);
  return characters;
}

// KanjiVG's kana files: TESSORA_KANJIVG_DIR, else where the build was told they are.
KanaStrokeData StrokeData() {
  const char* dir = std::getenv("TESSORA_KANJIVG_DIR");
  return KanaStrokeData(dir != nullptr ? dir : TESSORA_KANJIVG_DIR_DEFAULT);
}

const Text_TileTopper* TextFace(const TileTopper* face) {
  return face != nullptr && face->TypeCode() == kTypeCodeText ? static_cast<const Text_TileTopper*>(face)
                                                              : nullptr;
}

std::string Play() { return BuildDir() + "/play"; }

bool Built() { return access((Play() + "/HiraDemo.til").c_str(), R_OK) == 0; }

std::unique_ptr<TileSet> Load(const std::string& file) {
  auto tileSet = std::make_unique<TileSet>();
  EXPECT_EQ(LoadTileSetFile(Play() + "/" + file, tileSet.get()), 0) << file;
  return tileSet;
}

// The sound a text face names: its text up to the first space, bracket, full stop or comma.
std::string SoundName(const char* text) { return std::string(text, std::strcspn(text, " ()[]<>.,")); }

// A sound file that holds sound: a RIFF WAVE file with more than a header.
bool IsWave(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(path, &bytes) || bytes.size() < 44 + 200) return false;
  return std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

TEST(ShippedContent, EveryTileSetLoadsWhole) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    EXPECT_EQ(tileSet->GroupCount(), s.groups) << s.file;
    EXPECT_EQ((tileSet->Flags() & TileSet::kFlagSoundOnClick) != 0, s.speaks) << s.file;
    EXPECT_EQ(tileSet->LinkPartners(true), 0) << s.file;
    if (tileSet->HasStrokeFaces() != 0) {
      EXPECT_NE(std::strstr(tileSet->AboutText(), kStrokeCredit), nullptr) << s.file;
    }
    // Only a TileSet of row pairs has groups of several rows.
    for (int32_t g = 0; g < tileSet->GroupCount(); ++g)
      if (!tileSet->PairsByRow()) {
        EXPECT_EQ(tileSet->GroupAt(g)->RowCount(), 1) << s.file;
      }
    EXPECT_EQ(static_cast<int32_t>(Pairs(*tileSet).size()), s.rows) << s.file;
  }
  EXPECT_TRUE(access((Play() + "/Instructions.doc").c_str(), R_OK) == 0);
}

TEST(ShippedContent, HiraDemoIsTheFirstFifteenHiraganaAgainstTheirRomanizations) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::unique_ptr<TileSet> demo = Load("HiraDemo.til");
  const char* romanizations[] = {"a",  "i",  "u",  "e",   "o",  "ka", "ki", "ku",
                                 "ke", "ko", "sa", "shi", "su", "se", "so"};
  ASSERT_EQ(demo->GroupCount(), 15);
  for (int32_t g = 0; g < 15; ++g) {
    const MatchGroup* group = demo->GroupAt(g);
    ASSERT_EQ(group->FaceOfRow(0, 0)->TypeCode(), kTypeCodeStroke);
    ASSERT_EQ(group->FaceOfRow(0, 1)->TypeCode(), kTypeCodeText);
    EXPECT_STREQ(static_cast<const Text_TileTopper*>(group->FaceOfRow(0, 1))->Text(), romanizations[g]);
  }
  // The first hiragana of the syllabary has three strokes.
  EXPECT_EQ(static_cast<const Stroke_TileTopper*>(demo->GroupAt(0)->FaceOfRow(0, 0))->Strokes().Count(), 3);
}

TEST(ShippedContent, EveryTextFaceHasItsSoundAndTheGameItsOwn) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::set<std::string> names = {"clack01", "pop01", "thanks"};
  for (const Shipped& s : kShipped) {
    if (!s.speaks) continue;  // a TileSet without sound names none
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    for (int32_t i = 0; i < tileSet->FaceCount(); ++i) {
      const TileTopper* face = tileSet->FaceAt(i);
      if (face->TypeCode() == kTypeCodeText)
        names.insert(SoundName(static_cast<const Text_TileTopper*>(face)->Text()));
      if (face->TypeCode() == kTypeCodeStroke && !static_cast<const Stroke_TileTopper*>(face)->SoundName().empty())
        names.insert(static_cast<const Stroke_TileTopper*>(face)->SoundName());
    }
  }
  for (const std::string& name : names) EXPECT_TRUE(IsWave(Play() + "/sounds/" + name + ".wav")) << name;
}

TEST(ShippedContent, EveryStrokeFaceDrawsTheStrokeDataOfItsKana) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const KanaStrokeData data = StrokeData();
  if (!data.Present())
    GTEST_SKIP() << "no KanjiVG kana files in " << data.Dir() << " (set TESSORA_KANJIVG_DIR)";
  int32_t width = 0, height = 0;
  for (const Shipped& s : kShipped) {
    if (s.kana == nullptr) continue;
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    const std::vector<Pair> pairs = Pairs(*tileSet);
    ASSERT_EQ(static_cast<int32_t>(pairs.size()), s.rows) << s.file;
    for (int side = 0; side < 2; ++side) {
      const char* kana = side == 0 ? s.kana : s.sideOneKana;
      if (kana == nullptr) continue;
      const std::vector<std::string> syllables = KanaOf(kana);
      ASSERT_GE(syllables.size(), pairs.size()) << s.file;
      for (size_t k = 0; k < pairs.size(); ++k) {
        const TileTopper* face = pairs[k].face[side];
        const std::string where = Where(s, pairs[k]) + " " + syllables[k];
        ASSERT_EQ(face->TypeCode(), kTypeCodeStroke) << where;
        const auto* strokes = static_cast<const Stroke_TileTopper*>(face);
        EXPECT_TRUE(data.Draws(*strokes, syllables[k])) << where;
        // Every kana face, single or combined, is as large as the first.
        if (width == 0) width = strokes->Width(), height = strokes->Height();
        EXPECT_EQ(strokes->Width(), width) << where;
        EXPECT_EQ(strokes->Height(), height) << where;
      }
    }
  }
}

// The learning record knows a symbol by its face's own text in every TileSet that deals it: each kana
// face says its kana (both kana for a combined one), each kanji face its kanji, and no two faces of
// one TileSet say the same.
TEST(ShippedContent, EveryStrokeFaceSaysItsSymbol) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    const std::vector<Pair> pairs = Pairs(*tileSet);
    std::set<std::string> seen;
    for (int side = 0; side < 2; ++side) {
      const char* kana = side == 0 ? s.kana : s.sideOneKana;
      const std::vector<std::string> symbols = kana != nullptr ? KanaOf(kana) : std::vector<std::string>();
      for (size_t k = 0; k < pairs.size(); ++k) {
        const TileTopper* face = pairs[k].face[side];
        if (face->TypeCode() != kTypeCodeStroke) continue;
        const std::string symbol = static_cast<const Stroke_TileTopper*>(face)->SymbolText();
        EXPECT_FALSE(symbol.empty()) << Where(s, pairs[k]);
        EXPECT_TRUE(seen.insert(symbol).second) << Where(s, pairs[k]) << " " << symbol;
        if (!symbols.empty()) EXPECT_EQ(symbol, symbols[k]) << Where(s, pairs[k]);
      }
    }
  }
}

// A romanization tile says its kana's Hepburn romanization; in LookAlikes a small kana's says that of
// its full-size kana and "(small)", and within a family no two kana share one, so that the script of
// a kana whose twin of the other script is in its family is part of the answer (he (hira), he (kata)).
// KanaPairs has no romanizations to click: each kana speaks its own.
// LookAlikes holds the families of the list it is made from (content/make-sources.py), each family one
// group, in their order: a family split in two and two others merged keep the kana's order and the
// count of groups, but not this.
TEST(ShippedContent, LookAlikesGroupsAreTheFamiliesOfItsList) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(SourceDir() + "/content/make-sources.py", &bytes));
  const std::string script(bytes.begin(), bytes.end());
  const size_t from = script.find("LOOKALIKE_FAMILIES = [");
  ASSERT_NE(from, std::string::npos);
  const size_t to = script.find(']', from);
  std::vector<std::string> families;
  for (size_t at = script.find('"', from); at < to; at = script.find('"', at + 1)) {
    const size_t end = script.find('"', at + 1);
    families.push_back(script.substr(at + 1, end - at - 1));
    at = end;
  }
  EXPECT_EQ(families, std::vector<std::string>(std::begin(kLookAlikeFamilies), std::end(kLookAlikeFamilies)))
      << "the families this test knows are the list's";
  std::unique_ptr<TileSet> tileSet = Load("LookAlikes.til");
  ASSERT_EQ(tileSet->GroupCount(), static_cast<int32_t>(families.size()));
  for (int32_t g = 0; g < tileSet->GroupCount(); ++g) {
    const MatchGroup* group = tileSet->GroupAt(g);
    std::string kana;
    for (int32_t row = 0; row < group->RowCount(); ++row) {
      const TileTopper* face = group->FaceOfRow(row, 0);
      ASSERT_TRUE(face != nullptr && face->TypeCode() == kTypeCodeStroke) << "group " << g + 1;
      kana += static_cast<const Stroke_TileTopper*>(face)->SymbolText();
    }
    EXPECT_EQ(kana, families[static_cast<size_t>(g)]) << "group " << g + 1;
  }
}

TEST(ShippedContent, KanaPairsSpeakTheirKana) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  std::unique_ptr<TileSet> tileSet = Load("KanaPairs.til");
  const std::vector<Pair> pairs = Pairs(*tileSet);
  const std::vector<std::string> kana[2] = {SplitSyllables(kHiragana), SplitSyllables(kKatakana)};
  ASSERT_EQ(pairs.size(), kana[0].size());
  for (size_t k = 0; k < pairs.size(); ++k)
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(static_cast<const Stroke_TileTopper*>(pairs[k].face[side])->SoundName(), Hepburn(kana[side][k]))
          << kana[side][k];
}

TEST(ShippedContent, KanaAreMatchedWithTheirHepburnRomanizations) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const std::map<std::string, std::string> small = {{"っ", "つ"}, {"ゃ", "や"}};
  for (const Shipped& s : kShipped) {
    if (s.kana == nullptr || s.sideOneKana != nullptr) continue;
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    const std::vector<std::string> syllables = KanaOf(s.kana);
    const std::vector<Pair> pairs = Pairs(*tileSet);
    std::map<int32_t, std::set<std::string>> groupTexts;
    for (size_t k = 0; k < pairs.size() && k < syllables.size(); ++k) {
      const Text_TileTopper* text = TextFace(pairs[k].face[1]);
      ASSERT_NE(text, nullptr) << Where(s, pairs[k]);
      const bool isSmall = small.count(syllables[k]) != 0;
      const std::string romanization = Hepburn(isSmall ? small.at(syllables[k]) : syllables[k]);
      EXPECT_FALSE(romanization.empty()) << syllables[k];
      const std::string label = text->Text();
      if (tileSet->PairsByRow()) {
        EXPECT_EQ(SoundName(label.c_str()), romanization) << Where(s, pairs[k]) << " " << syllables[k];
        EXPECT_EQ(label.find("(small)") != std::string::npos, isSmall) << label;
        EXPECT_TRUE(groupTexts[pairs[k].group].insert(label).second)
            << Where(s, pairs[k]) << ": " << label << " names two kana of its family";
      } else {
        EXPECT_EQ(label, romanization) << Where(s, pairs[k]) << " " << syllables[k];
      }
    }
  }
}

// A face on side 0 matches its own pair's other face, and every romanization tile of the same text in
// other pairs (ji for じ and ぢ, ko for こ and コ), and nothing else.
TEST(ShippedContent, EveryFaceMatchesItsPartnerAndEqualTextsOnly) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    ASSERT_EQ(tileSet->LinkPartners(true), 0) << s.file;
    const std::vector<Pair> pairs = Pairs(*tileSet);
    for (size_t k = 0; k < pairs.size(); ++k) {
      const TileTopper* face = pairs[k].face[0];
      const Text_TileTopper* answer = TextFace(pairs[k].face[1]);
      for (size_t h = 0; h < pairs.size(); ++h) {
        const TileTopper* other = pairs[h].face[1];
        const Text_TileTopper* text = TextFace(other);
        const bool expected = k == h || (answer != nullptr && text != nullptr &&
                                         std::strcmp(answer->Text(), text->Text()) == 0);
        EXPECT_EQ(face->HasPartner(other) != 0, expected) << Where(s, pairs[k]) << " and " << Where(s, pairs[h]);
        EXPECT_EQ(other->HasPartner(face) != 0, expected) << Where(s, pairs[h]) << " and " << Where(s, pairs[k]);
      }
    }
  }
}

// Faces of one side are alike, so that picking another of them moves the selection; a face of the
// other side is not, so that a wrong pair counts as a mistake. Bitmap faces are never alike.
TEST(ShippedContent, FacesAreAlikeWithinASideAndNotAcrossSides) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    const std::vector<Pair> pairs = Pairs(*tileSet);
    for (const Pair& p : pairs) {
      for (int side = 0; side < 2; ++side) {
        const TileTopper* face = p.face[side];
        if (face->TypeCode() == kTypeCodeDib) continue;
        EXPECT_EQ(face->Alike(pairs[0].face[side]), 1) << Where(s, p) << " side " << side + 1;
        EXPECT_EQ(face->Alike(pairs[0].face[1 - side]), 0) << Where(s, p) << " side " << side + 1;
      }
    }
  }
}

// Whatever 30 tiles a Screen gets, the board's grid (cells as large as the largest face of the
// TileSet plus the frame) fits the client area of a 640 x 440 window below its menu bar.
TEST(ShippedContent, AScreenOfThirtyTilesFitsA640By440Window) {
  if (!Built()) GTEST_SKIP() << "the play folder is not built";
  const int32_t clientWidth = 640, clientHeight = 420, tiles = 30;
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(clientWidth, clientHeight);
  for (const Shipped& s : kShipped) {
    std::unique_ptr<TileSet> tileSet = Load(s.file);
    Screen screen;  // deletes its Tiles
    for (int32_t i = 0; i < tileSet->FaceCount(); ++i) {
      Tile* tile = new Tile();
      tile->SetFace(tileSet->FaceAt(i));
      ASSERT_EQ(screen.AddTile(tile), 0);
    }
    int32_t cellWidth = 0, cellHeight = 0;
    ASSERT_EQ(screen.MeasureTiles(dc.get(), &cellWidth, &cellHeight), 0) << s.file;
    GridLayout grid = Screen::ComputeGrid(0, 0, clientWidth, clientHeight, cellWidth, cellHeight, tiles,
                                          Screen::kGridDivisor);
    int32_t columns = grid.boardWidth / cellWidth;
    ASSERT_GT(columns, 0) << s.file;
    int32_t rows = (tiles + columns - 1) / columns;
    EXPECT_LE(columns * cellWidth, clientWidth) << s.file;
    EXPECT_LE(rows * cellHeight, clientHeight)
        << s.file << ": cells " << cellWidth << " x " << cellHeight << ", " << columns << " columns";
  }
}
}  // namespace
