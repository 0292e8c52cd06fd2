// tessora-tool kanji-set LIST.txt KANJIVG_DIR OUT.til: a learner's own kanji TileSet, in the form of
// the shipped ones, from a list of lines "KANJI<TAB>keyword" and KanjiVG's files of those kanji.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "ImportKanjiVg.h"
#include "ListText.h"
#include "SourceBuild.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "tileset/TileSet.h"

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

struct Entry {
  uint32_t kanji;
  std::string literal;
  std::string keyword;
  std::vector<std::string> answers;  // the further meanings a player may type
  int line;
};

bool ListFault(const std::string& where, const std::string& why) {
  Fail(where, why, kBadInput);
  return false;
}

// The entries of the list: blank lines and lines starting with # are skipped. False after a message
// naming the line of the first fault; a line that holds control characters or marks that reorder
// text is named by its number alone, and nothing of it reaches the terminal.
bool ReadList(const std::string& name, const std::string& text, std::vector<Entry>* entries) {
  std::map<uint32_t, int> kanjiLines;
  for (const listtext::Line& line : listtext::SplitLines(text)) {
    const std::string where = name + ":" + std::to_string(line.number);
    const std::string unsafe = listtext::Unsafe(line.text);
    if (!unsafe.empty()) return ListFault(where, "the line holds " + unsafe);
    const std::string tidy = listtext::Tidy(line.text);
    if (tidy.empty() || tidy[0] == '#') continue;
    const size_t tab = line.text.find('\t');
    if (tab == std::string::npos) return ListFault(where, "no tab between the kanji and its keyword");
    Entry entry;
    entry.literal = listtext::Tidy(line.text.substr(0, tab));
    const std::string rest = line.text.substr(tab + 1);
    const size_t second = rest.find('\t');
    entry.keyword = listtext::Tidy(rest.substr(0, second));
    entry.line = line.number;
    std::vector<uint32_t> codePoints;
    kanjivg::DecodeUtf8(entry.literal, &codePoints);
    if (codePoints.size() != 1) return ListFault(where, "'" + entry.literal + "' is not one character");
    entry.kanji = codePoints[0];
    if (entry.keyword.empty()) return ListFault(where, "no keyword for " + entry.literal);
    if (entry.keyword.size() > kMaxTextBytes)
      return ListFault(where, "the keyword is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    // The further meanings, after a second tab, between semicolons; the keyword is one already.
    if (second != std::string::npos) {
      std::string meanings = rest.substr(second + 1);
      for (char& c : meanings)
        if (c == '\t') c = ';';
      size_t from = 0;
      while (from <= meanings.size()) {
        size_t to = meanings.find(';', from);
        if (to == std::string::npos) to = meanings.size();
        const std::string meaning = listtext::Tidy(meanings.substr(from, to - from));
        from = to + 1;
        if (meaning.empty() || meaning == entry.keyword) continue;
        bool known = false;
        for (const std::string& a : entry.answers) known = known || a == meaning;
        if (known) continue;
        if (meaning.size() > static_cast<size_t>(TileSet::kMaxAnswerBytes))
          return ListFault(where, "the meaning '" + meaning + "' is longer than " +
                                      std::to_string(TileSet::kMaxAnswerBytes) + " bytes");
        entry.answers.push_back(meaning);
      }
      if (entry.answers.size() > static_cast<size_t>(TileSet::kMaxAcceptedAnswers))
        return ListFault(where, "more than " + std::to_string(TileSet::kMaxAcceptedAnswers) + " meanings");
    }
    if (!kanjiLines.emplace(entry.kanji, line.number).second)
      return ListFault(where, entry.literal + " is already on line " + std::to_string(kanjiLines[entry.kanji]));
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
  std::string text, unread;
  if (!ReadWholeFile(listPath, &text, &unread)) return Fail(listPath, unread, kCannotReadOrWrite);
  std::vector<Entry> entries;
  if (!ReadList(listPath, text, &entries)) return kBadInput;
  // The keywords are measured in the tiles' font, which needs no screen.
  StartOffscreenPlatform();
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(1, 1);

  kanjivg::Options options;
  options.size = kFaceSize;
  options.styleKey = kStyleKey;
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  // Equal texts match across groups, and texts a player cannot tell apart on their tiles ("ice-cream"
  // and "ice- cream", "Day" and "day") mislead as much: two kanji with one would each take the other's.
  std::map<std::string, int> seenLines;
  for (const Entry& entry : entries) {
    bool tooWide = false;
    const std::string tileText = listtext::Wrap(dc.get(), entry.keyword, kFaceSize, &tooWide);
    const std::string key = listtext::SeenKey(tileText);
    if (!seenLines.emplace(key, entry.line).second)
      return Fail(listPath + ":" + std::to_string(entry.line),
                  "the keyword '" + entry.keyword + "' reads on its tile as the keyword of line " +
                      std::to_string(seenLines[key]),
                  kBadInput);
  }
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
                                      {"text", listtext::Wrap(dc.get(), entry.keyword, kFaceSize, &tooWide)}};
    if (!entry.answers.empty()) keyword["answers"] = entry.answers;
    // The learner's word is kept; the tiles then grow to hold it.
    if (tooWide)
      std::fprintf(stderr, "tessora-tool kanji-set: %s: the keyword '%s' is wider than the kanji's tile\n",
                   where.c_str(), entry.keyword.c_str());
    face->SetSymbolText(entry.literal);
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
                            "write a kanji TileSet from lines \"KANJI<TAB>keyword[<TAB>meaning; ...]\" and "
                            "KanjiVG's files",
                            &RunKanjiSet);
}  // namespace
