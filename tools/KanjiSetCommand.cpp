// tessora-tool kanji-set LIST.txt KANJIVG_DIR OUT.til: a learner's own kanji TileSet, in the form of
// the shipped ones, from a list of lines "KANJI<TAB>keyword" and KanjiVG's files of those kanji.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "ImportKanjiVg.h"
#include "SourceBuild.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "platform/System.h"

namespace {
// The exit statuses, as `build` gives them: a list or a stroke file to mend is 2, a file that cannot
// be read or written 1.
constexpr int kCannotReadOrWrite = 1;
constexpr int kBadInput = 2;

// The form of the shipped kanji TileSets (content/make-kanji-sources.py): 80-pixel faces of one
// style key, black ink, keywords in dark teal on the tile, in lines no wider than the face.
constexpr int32_t kFaceSize = 80;
constexpr int32_t kStyleKey = 4;
constexpr uint32_t kKeywordColor = 0x404000;
constexpr size_t kMaxTextBytes = 124;
const char kStrokeCredit[] =
    "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0\r\n(http://kanjivg.tagaini.net). This TileSet is "
    "shared\r\nunder the same licence.";

int Fail(const std::string& where, const std::string& why, int status) {
  std::fprintf(stderr, "tessora-tool kanji-set: %s: %s\n", where.c_str(), why.c_str());
  return status;
}

// How wide a keyword's text is on a tile at 100 %, in pixels (0 when it cannot be measured).
int32_t TextWidth(plat::DrawContext* dc, const std::string& text) {
  Text_TileTopper face;
  int32_t height = 0, width = 0, height2, width2;
  if (dc == nullptr || face.SetText(text.c_str()) != 0 || face.Measure(dc, &height, &width, &height2, &width2) != 0)
    return 0;
  return width;
}

// The keyword in lines no wider than the face, broken at spaces or after hyphens, as the shipped
// keywords are; a word wider than the face keeps a line of its own, and *tooWide is then set.
std::string Wrap(plat::DrawContext* dc, const std::string& keyword, bool* tooWide) {
  std::vector<std::string> words;
  std::string word;
  for (char c : keyword) {
    if (c != ' ') word += c;
    if ((c == ' ' || c == '-') && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> lines;
  for (const std::string& w : words) {
    const std::string joint = lines.empty() || lines.back().back() == '-' ? "" : " ";
    if (!lines.empty() && TextWidth(dc, lines.back() + joint + w) <= kFaceSize) {
      lines.back() += joint + w;
    } else {
      lines.push_back(w);
    }
  }
  std::string text;
  *tooWide = false;
  for (const std::string& line : lines) {
    *tooWide = *tooWide || TextWidth(dc, line) > kFaceSize;
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Entry {
  uint32_t kanji;
  std::string literal;
  std::string keyword;
  int line;
};

bool ListFault(const std::string& where, const std::string& why) {
  Fail(where, why, kBadInput);
  return false;
}

// The entries of the list: blank lines and lines starting with # are skipped. False after a message
// naming the line of the first fault.
bool ReadList(const std::string& name, const std::string& text, std::vector<Entry>* entries) {
  std::istringstream in(text);
  std::string line;
  std::map<uint32_t, int> kanjiLines;
  std::map<std::string, int> keywordLines;
  for (int number = 1; std::getline(in, line); ++number) {
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    const std::string where = name + ":" + std::to_string(number);
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return ListFault(where, "no tab between the kanji and its keyword");
    Entry entry;
    entry.literal = Trim(line.substr(0, tab));
    // Runs of spaces in the keyword count as one, so that equal keywords are found equal.
    std::string keyword;
    for (char c : Trim(line.substr(tab + 1))) {
      if (c == '\t') c = ' ';
      if (c != ' ' || keyword.empty() || keyword.back() != ' ') keyword += c;
    }
    entry.keyword = keyword;
    entry.line = number;
    std::vector<uint32_t> codePoints;
    if (!kanjivg::DecodeUtf8(entry.keyword, &codePoints) || !kanjivg::DecodeUtf8(entry.literal, &codePoints))
      return ListFault(where, "not UTF-8 text");
    if (codePoints.size() != 1)
      return ListFault(where, "'" + entry.literal + "' is not one character");
    entry.kanji = codePoints[0];
    if (entry.keyword.empty()) return ListFault(where, "no keyword for " + entry.literal);
    if (entry.keyword.size() > kMaxTextBytes)
      return ListFault(where, "the keyword is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    if (!kanjiLines.emplace(entry.kanji, number).second)
      return ListFault(where, entry.literal + " is already on line " + std::to_string(kanjiLines[entry.kanji]));
    // Equal texts match across groups: two kanji with one keyword would each take the other's.
    if (!keywordLines.emplace(entry.keyword, number).second)
      return ListFault(where, "the keyword '" + entry.keyword + "' is already on line " +
                                  std::to_string(keywordLines[entry.keyword]));
    entries->push_back(entry);
  }
  if (entries->empty()) return ListFault(name, "no kanji");
  return true;
}

std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int RunKanjiSet(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: tessora-tool kanji-set LIST.txt KANJIVG_DIR OUT.til\n");
    return 2;
  }
  const std::string& listPath = args[0];
  const std::string& dir = args[1];
  const std::string& outPath = args[2];
  std::ifstream in(listPath, std::ios::binary);
  if (!in) return Fail(listPath, "cannot open", kCannotReadOrWrite);
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return Fail(listPath, "cannot read", kCannotReadOrWrite);
  std::vector<Entry> entries;
  if (!ReadList(listPath, text.str(), &entries)) return kBadInput;
  // The keywords are measured in the tiles' font, which needs no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tessora-tool";
  static char* argv[] = {name, nullptr};
  plat::InitPlatform(argc, argv);
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(1, 1);

  kanjivg::Options options;
  options.size = kFaceSize;
  options.styleKey = kStyleKey;
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const Entry& entry : entries) {
    const std::string where = listPath + ":" + std::to_string(entry.line);
    std::vector<kanjivg::CharacterPaths> character(1);
    std::string why;
    const int status = kanjivg::ReadCharacterFile(dir, entry.kanji, &character[0], &why);
    if (status != 0) return Fail(where, why, status == 1 ? kCannotReadOrWrite : kBadInput);
    std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceFromCharacters(character, options, &why));
    if (face == nullptr) return Fail(where, entry.literal + ": " + why, kBadInput);
    bool tooWide = false;
    nlohmann::ordered_json keyword = {{"kind", "text"},
                                      {"textColor", kKeywordColor},
                                      {"backColor", 0xFFFFFF},
                                      {"transparent", 1},
                                      {"text", Wrap(dc.get(), entry.keyword, &tooWide)}};
    // The learner's word is kept; the tiles then grow to hold it.
    if (tooWide)
      std::fprintf(stderr, "tessora-tool kanji-set: %s: the keyword '%s' is wider than the kanji's tile\n",
                   where.c_str(), entry.keyword.c_str());
    groups.push_back({{FaceToJson(*face)}, {keyword}});
  }
  // The Game Start dialog shows the about text without word wrap: its lines are broken here.
  const std::string about = BaseName(outPath) + "\r\n\r\nYour own list of " + std::to_string(entries.size()) +
                            " kanji, each drawn stroke by\r\nstroke and matched with your keyword.\r\n\r\n" +
                            kStrokeCredit;
  nlohmann::ordered_json source = {{"about", about}, {"soundOnClick", false}, {"groups", groups}};
  std::vector<uint8_t> bytes;
  std::string why;
  if (!source::BuildTileSetBytes(source.dump(), &bytes, &why)) return Fail(listPath, why, kBadInput);

  plat::AtomicFileWriter out(outPath);
  if (!out.IsOpen()) return Fail(outPath, "cannot create", kCannotReadOrWrite);
  out.Write(bytes.data(), bytes.size());
  if (!out.Commit()) return Fail(outPath, "cannot write", kCannotReadOrWrite);
  return 0;
}

ToolCommand kanjiSetCommand("kanji-set", "LIST.txt KANJIVG_DIR OUT.til",
                            "write a kanji TileSet from lines \"KANJI<TAB>keyword\" and KanjiVG's files",
                            &RunKanjiSet);
}  // namespace
