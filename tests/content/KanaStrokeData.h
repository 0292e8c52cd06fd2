#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class Stroke_TileTopper;

// KanjiVG's files of kana or kanji (one SVG path per stroke, in writing order), to hold the shipped
// stroke faces against.
class KanaStrokeData {
 public:
  explicit KanaStrokeData(std::string dir) : dir_(std::move(dir)) {}

  // Whether the folder holds the file of `probe` (あ by default).
  bool Present(uint32_t probe = 0x3042) const;
  const std::string& Dir() const { return dir_; }

  // Whether face draws the kana of one syllable from their stroke data: every stroke of the first
  // kana, then every stroke of the next, each in its stored order and direction and along its path,
  // every kana undistorted and inside the face. A single kana fills the face as its box does; a small
  // kana keeps the scale of the kana it follows and stands to its right and lower.
  testing::AssertionResult Draws(const Stroke_TileTopper& face, const std::string& syllable) const;

 private:
  std::string dir_;
};
