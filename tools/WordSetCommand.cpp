// tessora-tool word-set [--meanings] LIST.tsv KANJIVG_DIR OUT.til: a TileSet of words, from a list of
// lines "WORD<TAB>reading<TAB>meaning" and KanjiVG's files of the words' characters.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FaceJson.h"
#include "ImportKanjiVg.h"
#include "ListText.h"
#include "SourceBuild.h"
#include "SourceJson.h"
#include "ToolCommands.h"
#include "faces/Stroke_TileTopper.h"
#include "platform/ByteIO.h"
#include "platform/DrawContext.h"
#include "platform/System.h"
#include "tileset/TileSet.h"
#include "WordSet.h"

namespace {
constexpr int kCannotReadOrWrite = 1;
// Also the status for wrong usage, so 1 is left for files that cannot be read or written.
constexpr int kBadInput = 2;

// Hands the status back so that a caller can report and return in one statement.
int Fail(const std::string& where, const std::string& why, int status) {
  std::fprintf(stderr, "tessora-tool word-set: %s: %s\n", where.c_str(), why.c_str());
  return status;
}

// The line number stays with the entry because missing strokes and repeated partners are found
// only after the whole list is read, and their messages still name the line.
struct Entry {
  std::string word;
  std::vector<uint32_t> characters;
  std::string reading;
  std::string meaning;
  int line;
};

// Prints the message itself, so when ReadList returns false RunWordSet adds nothing and just
// returns kBadInput.
bool ListFault(const std::string& where, const std::string& why) {
  Fail(where, why, kBadInput);
  return false;
}

// The entries of the list: blank lines and lines starting with # are skipped. False after a message
// naming the line of the first fault; a line with control characters or marks that reorder text is
// named by its number alone.
bool ReadList(const std::string& name, const std::string& text, std::vector<Entry>* entries) {
  std::map<std::string, int> wordLines, readingLines;
  for (const listtext::Line& line : listtext::SplitLines(text)) {
    const std::string where = name + ":" + std::to_string(line.number);
    const std::string unsafe = listtext::Unsafe(line.text);
    // Tested before the fields are split, since the later messages quote them.
    if (!unsafe.empty()) return ListFault(where, "the line holds " + unsafe);
    const std::string tidy = listtext::Tidy(line.text);
    if (tidy.empty() || tidy[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
      const size_t tab = line.text.find('\t', from);
      // Splits the line as read, not the tidied copy, so that a tab at the end still counts:
      // "a<TAB>b<TAB>" gives three fields, the last one empty, and is refused for the empty
      // meaning rather than for its number of fields.
      fields.push_back(listtext::Tidy(line.text.substr(from, tab == std::string::npos ? std::string::npos : tab - from)));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    if (fields.size() != 3) return ListFault(where, "a line is a word, its reading and its meaning, between tabs");
    Entry entry{fields[0], {}, fields[1], fields[2], line.number};
    kanjivg::DecodeUtf8(entry.word, &entry.characters);
    if (entry.word.empty() || entry.reading.empty() || entry.meaning.empty())
      return ListFault(where, "an empty word, reading or meaning");
    // Counts decoded characters, not bytes: a word of three kanji is nine bytes in UTF-8 and still
    // fits.
    if (entry.characters.size() > static_cast<size_t>(wordset::kLongestWord))
      return ListFault(where, "'" + entry.word + "' is longer than " + std::to_string(wordset::kLongestWord) +
                                  " characters");
    // Both texts are held to the limit although a run uses only one of them, so a list is accepted
    // or refused here alike with and without --meanings.
    for (const std::string* text : {&entry.reading, &entry.meaning})
      if (text->size() > static_cast<size_t>(TileSet::kMaxAnswerBytes))
        return ListFault(where, "'" + *text + "' is longer than " + std::to_string(TileSet::kMaxAnswerBytes) + " bytes");
    // emplace leaves an existing entry alone, so the lookup in the message gives the line where
    // the word first stood.
    if (!wordLines.emplace(entry.word, line.number).second)
      return ListFault(where, entry.word + " is already on line " + std::to_string(wordLines[entry.word]));
    entries->push_back(entry);
  }
  if (entries->empty()) return ListFault(name, "no words");
  return true;
}

// The file name without directory or last extension: "out/my.words.til" gives "my.words". A name
// whose only dot comes first, such as ".til", is kept whole.
std::string BaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int Usage() {
  std::fprintf(stderr, "usage: tessora-tool word-set [--meanings] LIST.tsv KANJIVG_DIR OUT.til\n");
  return 2;
}

// Works in stages, each ending the run on its first failure: read the list, build one group per
// word, turn the whole source into TileSet bytes, then write them. The output file is opened last,
// so a fault in the list or in a character's strokes never touches it.
int RunWordSet(const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  // The option is recognized only as the first argument; anywhere else it counts as one of the
  // three paths.
  const bool meanings = !args.empty() && args[0] == "--meanings";
  if (meanings) args.erase(args.begin());
  if (args.size() != 3) return Usage();
  const std::string& listPath = args[0];
  const std::string& dir = args[1];
  const std::string& outPath = args[2];
  std::string text, unread;
  if (!ReadWholeFile(listPath, &text, &unread)) return Fail(listPath, unread, kCannotReadOrWrite);
  std::vector<Entry> entries;
  if (!ReadList(listPath, text, &entries)) return kBadInput;
  // The partners are measured in the tiles' font, which needs no screen.
  StartOffscreenPlatform();
  // One pixel is enough, as the context serves only to measure text in listtext::Wrap.
  std::unique_ptr<plat::DrawContext> dc = plat::CreateMemoryContext(1, 1);

  kanjivg::Options options;
  options.size = wordset::kFaceHeight;
  options.styleKey = wordset::kStyleKey;
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  // Equal texts match across groups, and texts a player cannot tell apart on their tiles mislead as
  // much: two words with one partner would each take the other's.
  std::map<std::string, int> partnerLines;
  for (const Entry& entry : entries) {
    const std::string where = listPath + ":" + std::to_string(entry.line);
    // Sized beforehand so that each character's strokes land in the slot of its place in the word.
    std::vector<kanjivg::CharacterPaths> characters(entry.characters.size());
    for (size_t k = 0; k < entry.characters.size(); ++k) {
      std::string why;
      // Status 1 becomes the exit status for unreadable files, and any other failure counts as bad
      // input.
      const int status = kanjivg::ReadCharacterFile(dir, entry.characters[k], &characters[k], &why);
      if (status != 0)
        return Fail(where, entry.word + ": KanjiVG has no strokes for its character " + std::to_string(k + 1) + " (" +
                               why + ")",
                    status == 1 ? kCannotReadOrWrite : kBadInput);
    }
    std::string why;
    std::unique_ptr<Stroke_TileTopper> face(kanjivg::FaceOfLine(characters, wordset::kAdvance, options, &why));
    if (face == nullptr) return Fail(where, entry.word + ": " + why, kBadInput);
    // Gives the stroke face the word as text too; this must come before FaceToJson, which writes
    // out the face as it stands.
    face->SetSymbolText(entry.word);
    bool tooWide = false;
    // A meaning is wrapped to the width of the word's own face, so the face must exist first. A
    // reading is used as it is, and tooWide then stays false.
    const std::string partner =
        meanings ? listtext::Wrap(dc.get(), entry.meaning, face->Width(), &tooWide) : entry.reading;
    // Compares the key instead of the text, after wrapping, because the wrapped text is what the
    // tile shows. The message still quotes the meaning as the list has it.
    const std::string key = listtext::SeenKey(partner);
    if (!partnerLines.emplace(key, entry.line).second)
      return Fail(where,
                  std::string(meanings ? "the meaning '" : "the reading '") + (meanings ? entry.meaning : entry.reading) +
                      "' is already that of line " + std::to_string(partnerLines[key]),
                  kBadInput);
    // Only a warning: the word stays in the TileSet and the exit status is unaffected.
    if (tooWide)
      std::fprintf(stderr, "tessora-tool word-set: %s: the meaning '%s' is wider than the word's tile\n", where.c_str(),
                   entry.meaning.c_str());
    nlohmann::ordered_json partnerFace = {{"kind", "text"},
                                          {"textColor", meanings ? wordset::kMeaningColor : wordset::kReadingColor},
                                          {"backColor", 0xFFFFFF},
                                          {"transparent", 1},
                                          {"text", partner}};
    // A group is two sides and each side a list of faces, hence the inner braces: one stroke face
    // against one text face.
    groups.push_back({{FaceToJson(*face)}, {partnerFace}});
  }
  // The about text opens with the output's base name, so "verbs.til" starts with "verbs", and ends
  // with the stroke credit.
  const std::string about =
      BaseName(outPath) + "\r\n\r\nYour own list of " + std::to_string(entries.size()) +
      " words, each drawn stroke by\r\nstroke and matched with its " + (meanings ? "meaning" : "reading") +
      ".\r\n\r\n" + wordset::kStrokeCredit;
  nlohmann::ordered_json source = {{"about", about}, {"soundOnClick", false}, {"groups", groups}};
  std::vector<uint8_t> bytes;
  std::string why;
  // The source passes through as JSON text, and a refusal is reported against the list, since no
  // single line can be named here.
  if (!source::BuildTileSetBytes(source.dump(), &bytes, &why)) return Fail(listPath, why, kBadInput);
  plat::AtomicFileWriter out(outPath);
  if (!out.IsOpen()) return Fail(outPath, "cannot create", kCannotReadOrWrite);
  out.Write(bytes.data(), bytes.size());
  // Success is reported only once Commit has succeeded.
  if (!out.Commit()) return Fail(outPath, "cannot write", kCannotReadOrWrite);
  return 0;
}

ToolCommand wordSetCommand("word-set", "[--meanings] LIST.tsv KANJIVG_DIR OUT.til",
                           "write a TileSet of words from lines \"WORD<TAB>reading<TAB>meaning\" and KanjiVG's files",
                           &RunWordSet);
}  // namespace
