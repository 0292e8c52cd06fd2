#pragma once

#include <cstdint>

// The form of the word TileSets, the shipped ones (content/make-word-sources.py) and a learner's own
// (tessora-tool word-set): each word one stroke face of its characters in a line of print, 48 pixels
// high, against its reading or its meaning.
namespace wordset {
constexpr int32_t kFaceHeight = 48;
// Each character's box starts nine tenths of a box after the one before, as in a line of print
// (KanjiVG leaves a twentieth of its box empty on either side).
constexpr double kAdvance = 0.9;
// A word of three characters makes a tile of 138 by 52 pixels, of which 30 fit the 640 by 440 window.
constexpr int32_t kLongestWord = 3;
constexpr int32_t kStyleKey = 5;
constexpr uint32_t kReadingColor = 0x800000;  // dark blue, as the hiragana's romanizations
constexpr uint32_t kMeaningColor = 0x404000;  // dark teal, as the kanji's keywords
constexpr const char kStrokeCredit[] =
    "Stroke data: KanjiVG, (c) Ulrich Apel, CC BY-SA 3.0\r\n(http://kanjivg.tagaini.net). This TileSet is "
    "shared\r\nunder the same licence.";
}  // namespace wordset
