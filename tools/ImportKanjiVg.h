#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Stroke_TileTopper;

// Turning a character's KanjiVG file (one SVG path per stroke, in writing order, in a 109 x 109 box)
// into a stroke face.
namespace kanjivg {

struct Options {
  int32_t size = 64;     // the face's width and height in pixels
  int32_t styleKey = 1;  // faces of one side share it, so that the game treats them as alike
  uint32_t color = 0;    // colour of each stroke's last pixel, 0x00BBGGRR
};

// "03042.svg" for U+3042: the name KanjiVG gives a character's file.
std::string FileName(uint32_t codePoint);

// The characters of a UTF-8 text; false when it is not valid UTF-8.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* codePoints);

// The "d" attributes of the file's path elements in document order, and the size of its view box
// (109 when the file names none). The text is read as XML, so a path in a comment or a CDATA section
// is no stroke. False with *error set when there is no path or the text is not well-formed XML.
bool ReadStrokePaths(const std::string& svgText, std::vector<std::string>* paths, double* boxSize,
                     std::string* error);

// One character's stroke paths and the size of the box they are drawn in.
struct CharacterPaths {
  std::vector<std::string> paths;
  double boxSize = 109;
};

// Reads one character's KanjiVG file from dir (its name made from the code point alone, so that no
// text can reach outside dir): 0; 1 when the file cannot be read, 2 when it is not a character's SVG
// file, with *error naming the file and the fault.
int ReadCharacterFile(const std::string& dir, uint32_t codePoint, CharacterPaths* character, std::string* error);

// A stroke face of options.size pixels: every path becomes strokes in its stored order and direction,
// curves flattened to within a quarter pixel. Null with *error set on bad path data, or when the face
// would hold more than svgpath::kMostFacePoints points or steps (the work stops there).
Stroke_TileTopper* FaceFromPaths(const std::vector<std::string>& paths, double boxSize,
                                 const Options& options, std::string* error);

// One face of options.size pixels for characters that are read as one sound (a kana and the small
// kana after it): they stand side by side as in a line of print, every one at the same scale, so that
// a small kana keeps the size and the lower place its own box gives it beside a full one. The strokes
// follow in writing order, character by character, all within one face's bound of points. One
// character gives FaceFromPaths' face.
Stroke_TileTopper* FaceFromCharacters(const std::vector<CharacterPaths>& characters, const Options& options,
                                      std::string* error);

// A face for a word: its characters side by side as in a line of print, each in a box options.size
// pixels high that starts `advance` boxes after the one before it (kana and kanji alike, a small kana
// in a box of its own as printed), the face as wide as the line. The strokes follow in writing order,
// character by character.
Stroke_TileTopper* FaceOfLine(const std::vector<CharacterPaths>& characters, double advance, const Options& options,
                              std::string* error);

}  // namespace kanjivg
