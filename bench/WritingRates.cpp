// How the writing check meets real and wrong writing, measured by the seeded synthetic hand of
// tests/writing/SyntheticHand: the share of strokes refused at their first try for a typical and a
// careful hand in each shipped TileSet that is written, and the share of wrong writing accepted (a
// look-alike written for the asked symbol, a stroke written backwards, two strokes swapped, another
// symbol of the set). Each rate is printed beside its goal. Plain program: it takes no arguments
// (the ones bench/run passes are ignored) and reads the play folder of its build folder. With
// WRITING_DEBUG set, each stroke the real hands have refused is told on the standard error.

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/writing/SyntheticHand.h"
#include "faces/Stroke_TileTopper.h"
#include "faces/Text_TileTopper.h"
#include "tileset/TileSet.h"
#include "tileset/TileSetLoader.h"
#include "writing/StrokeMatch.h"
#include "writing/SymbolAttempt.h"
#include "writing/WritingPairs.h"

namespace {

const plat::Rect kBox{0, 0, 320, 320};
constexpr double kSide = 320;

struct Symbol {
  std::string text;
  std::vector<PenPath> strokes;
};

std::string PlayFolder() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("bench/x");
  path = path.substr(0, path.rfind('/'));  // bench/
  return path.substr(0, path.rfind('/')) + "/play/";
}

// The symbols of a TileSet, each known by its prompt's text (romanization or keyword).
std::vector<Symbol> LoadSymbols(const std::string& path) {
  std::vector<Symbol> symbols;
  TileSet tileSet;
  if (LoadTileSetFile(path, &tileSet) != 0) return symbols;
  for (const PairKey& pair : WritablePairs(tileSet)) {
    WritingPair found;
    if (!FindWritingPair(tileSet, pair, &found)) continue;
    std::string text = found.face->SymbolText();
    if (found.prompt != nullptr && found.prompt->TypeCode() == kTypeCodeText)
      text = static_cast<const Text_TileTopper*>(found.prompt)->Text();
    symbols.push_back(Symbol{text, StrokePathsInBox(*found.face, kBox)});
  }
  return symbols;
}

// The longest a stroke of a symbol of more than 15 strokes took to judge, in milliseconds: the time
// from the pen's release to the verdict, which must stay within one frame (16 ms).
double slowestJudgement = 0;
long judgedStrokes = 0;

// Strokes refused at their first try; after a refusal the stroke is refused until it is drawn for the
// learner, as a learner who does not mend it would be.
void CountRefused(const Symbol& symbol, const std::vector<PenPath>& written, long* strokes, long* refused) {
  SymbolAttempt attempt(symbol.strokes, kSide);
  for (const PenPath& stroke : written) {
    if (attempt.Finished()) break;
    ++*strokes;
    const auto start = std::chrono::steady_clock::now();
    SymbolAttempt::StrokeResult result = attempt.Write(stroke);
    if (symbol.strokes.size() > 15) {
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      slowestJudgement = std::max(slowestJudgement, took.count());
      ++judgedStrokes;
    }
    if (result.outcome == SymbolAttempt::Outcome::kAccepted) continue;
    ++*refused;
    if (std::getenv("WRITING_DEBUG") != nullptr)
      std::fprintf(stderr, "refused %s stroke %zu: %s d=%.1f len=%.2f scale=%.2f\n", symbol.text.c_str(),
                   attempt.Written() + 1, VerdictText(result.judgement).c_str(), result.judgement.distance,
                   result.judgement.length, result.judgement.fit.scale);
    while (result.outcome == SymbolAttempt::Outcome::kRejected) result = attempt.Write(stroke);
  }
}

// Whether `written` passes for the symbol: finished with no stroke refused.
bool Accepted(const Symbol& symbol, const std::vector<PenPath>& written) {
  SymbolAttempt attempt(symbol.strokes, kSide);
  for (const PenPath& stroke : written) {
    if (attempt.Finished()) break;
    if (attempt.Write(stroke).outcome != SymbolAttempt::Outcome::kAccepted) return false;
  }
  return attempt.Recalled();
}

double Percent(long part, long whole) { return whole > 0 ? 100.0 * part / whole : 0; }

void Line(const std::string& what, double percent, double goal, long count) {
  std::printf("writing %-52s %5.1f %%  (goal at most %g %%, of %ld)%s\n", what.c_str(), percent, goal, count,
              percent > goal ? "  MISSED" : "");
}

// Whether b's first strokes are a's strokes (が begins with か): writing b whole is writing a and more.
bool Begins(const Symbol& b, const Symbol& a) {
  if (b.strokes.size() < a.strokes.size()) return false;
  for (size_t i = 0; i < a.strokes.size(); ++i)
    if (MeanDistance(a.strokes[i], b.strokes[i]) > 0.02 * kSide) return false;
  return true;
}

// The kanji look-alikes are not all in the shipped TileSets: a TileSet of them is made from KanjiVG's
// files (TESSORA_KANJIVG_KANJI_DIR, as bench/run finds it) by the game's own tool.
std::string LookAlikeKanji() {
  const char* kanjivg = std::getenv("TESSORA_KANJIVG_KANJI_DIR");
  if (kanjivg == nullptr || *kanjivg == 0) return std::string();
  char folder[] = "/tmp/tessora-writing-XXXXXX";
  if (mkdtemp(folder) == nullptr) return std::string();
  const std::string list = std::string(folder) + "/look-alikes.txt";
  const std::string out = std::string(folder) + "/look-alikes.til";
  std::ofstream(list) << "未\tU+672A\n末\tU+672B\n土\tU+571F\n士\tU+58EB\n申\tU+7533\n甲\tU+7532\n";
  const std::string tool = PlayFolder() + "../bin/tessora-tool";
  const std::string command =
      "'" + tool + "' kanji-set '" + list + "' '" + kanjivg + "' '" + out + "' >/dev/null 2>&1";
  if (std::strchr(kanjivg, '\'') != nullptr || std::system(command.c_str()) != 0) return std::string();
  return out;
}

// A look-alike's name as printed: the kanji themselves, the kana by set and romanization.
std::string Shown(const std::string& name) {
  static const std::map<std::string, std::string> kanji = {{"Kanji:U+672A", "未"}, {"Kanji:U+672B", "末"},
                                                           {"Kanji:U+571F", "土"}, {"Kanji:U+58EB", "士"},
                                                           {"Kanji:U+7533", "申"}, {"Kanji:U+7532", "甲"}};
  const auto found = kanji.find(name);
  return found != kanji.end() ? found->second : name;
}

}  // namespace

int main() {
  const char* sets[] = {"Hiragana", "Katakana", "HiraganaYoon", "KatakanaYoon",
                        "Kanji1",   "Kanji2",   "KanjiN5"};
  std::map<std::string, Symbol> byText;
  // The look-alikes: the asked symbol, and the one written in its place.
  const std::vector<std::pair<std::string, std::string>> named = {
      {"Katakana:pa", "Katakana:ba"},           {"Katakana:po", "Katakana:bo"},
      {"Katakana:pi", "Katakana:bi"},           {"Hiragana:pa", "Hiragana:ba"},
      {"Katakana:ko", "Katakana:yu"},           {"Hiragana:wa", "Hiragana:re"},
      {"Katakana:ya", "Katakana:se"},           {"KatakanaYoon:kyu", "KatakanaYoon:kyo"},
      {"KatakanaYoon:shu", "KatakanaYoon:sho"}, {"Hiragana:nu", "Hiragana:me"},
      {"Hiragana:ru", "Hiragana:ro"},           {"Kanji:U+672A", "Kanji:U+672B"},
      {"Kanji:U+571F", "Kanji:U+58EB"},         {"Kanji:U+7533", "Kanji:U+7532"}};
  // Each way round: the asked symbol, and the one written in its place.
  std::vector<std::pair<std::string, std::string>> lookAlikes;
  for (const auto& pair : named) {
    lookAlikes.push_back(pair);
    lookAlikes.emplace_back(pair.second, pair.first);
  }
  std::map<std::string, std::string> alike;
  for (const auto& pair : lookAlikes) alike[pair.first + pair.second] = pair.second;
  for (const char* name : sets) {
    const std::vector<Symbol> symbols = LoadSymbols(PlayFolder() + name + ".til");
    if (symbols.empty()) {
      std::printf("writing %s: no TileSet in %s\n", name, PlayFolder().c_str());
      continue;
    }
    const bool kanji = std::string(name).rfind("Kanji", 0) == 0;
    const int times = kanji ? 6 : 24;
    HandRandom random(20270103);
    long strokes = 0, refused = 0, carefulStrokes = 0, carefulRefused = 0;
    long reversedTried = 0, reversedPassed = 0, swappedTried = 0, swappedPassed = 0, otherTried = 0,
         otherPassed = 0;
    for (const Symbol& symbol : symbols) {
      byText[std::string(name) + ":" + symbol.text] = symbol;
      for (int t = 0; t < times; ++t) {
        CountRefused(symbol, WriteByHand(symbol.strokes, kBox, TypicalHand(), random), &strokes, &refused);
        CountRefused(symbol, WriteByHand(symbol.strokes, kBox, CarefulHand(), random), &carefulStrokes,
                     &carefulRefused);
        const size_t n = symbol.strokes.size();
        // One stroke written backwards.
        std::vector<PenPath> reversed = symbol.strokes;
        const size_t k = random.Below(static_cast<uint32_t>(n));
        reversed[k] = Reversed(reversed[k]);
        ++reversedTried;
        reversedPassed += Accepted(symbol, WriteByHand(reversed, kBox, TypicalHand(), random));
        // Two strokes that follow each other written the other way round.
        if (n >= 2) {
          std::vector<PenPath> swapped = symbol.strokes;
          const size_t s = random.Below(static_cast<uint32_t>(n - 1));
          std::swap(swapped[s], swapped[s + 1]);
          ++swappedTried;
          swappedPassed += Accepted(symbol, WriteByHand(swapped, kBox, TypicalHand(), random));
        }
        // Another symbol of the set, not a look-alike and not one that begins with this one.
        const Symbol& other = symbols[random.Below(static_cast<uint32_t>(symbols.size()))];
        if (other.text != symbol.text && !Begins(other, symbol) &&
            alike.count(std::string(name) + ":" + symbol.text + std::string(name) + ":" + other.text) == 0) {
          ++otherTried;
          otherPassed += Accepted(symbol, WriteByHand(other.strokes, kBox, TypicalHand(), random));
        }
      }
    }
    const std::string set = std::string(name) + ", ";
    Line(set + "typical hand: strokes refused", Percent(refused, strokes), 5, strokes);
    Line(set + "careful hand: strokes refused", Percent(carefulRefused, carefulStrokes), 1, carefulStrokes);
    Line(set + "a stroke backwards: accepted", Percent(reversedPassed, reversedTried), 1, reversedTried);
    Line(set + "two strokes swapped: accepted", Percent(swappedPassed, swappedTried), 1, swappedTried);
    Line(set + "another symbol: accepted", Percent(otherPassed, otherTried), 1, otherTried);
    std::fflush(stdout);
  }
  std::printf("writing judging a stroke of a symbol of more than 15 strokes: slowest %.2f ms  (goal at most 16 ms, one "
              "frame, of %ld)\n",
              slowestJudgement, judgedStrokes);
  const std::string kanji = LookAlikeKanji();
  for (const Symbol& symbol : kanji.empty() ? std::vector<Symbol>() : LoadSymbols(kanji))
    byText["Kanji:" + symbol.text] = symbol;
  if (kanji.empty())
    std::printf("writing kanji look-alikes: no KanjiVG folder (TESSORA_KANJIVG_KANJI_DIR)\n");
  HandRandom random(36);
  for (const auto& pair : lookAlikes) {
    const auto asked = byText.find(pair.first), written = byText.find(pair.second);
    if (asked == byText.end() || written == byText.end()) continue;
    long passed = 0;
    constexpr int kTimes = 200;
    for (int t = 0; t < kTimes; ++t)
      passed += Accepted(asked->second, WriteByHand(written->second.strokes, kBox, TypicalHand(), random));
    Line(Shown(pair.second) + " written for " + Shown(pair.first) + ": accepted",
         Percent(passed, kTimes), 5, kTimes);
  }
  return 0;
}
