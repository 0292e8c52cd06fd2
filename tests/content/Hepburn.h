#pragma once

#include <string>
#include <vector>

// The kana of a text one spoken syllable each: a small ya, yu or yo joins the kana before it.
std::vector<std::string> SplitSyllables(const std::string& kana);

// The Hepburn romanization of one syllable (a hiragana or katakana, alone or with a small ya, yu or
// yo after it), as learners write it: ji and zu for both spellings, wo for the object particle's kana,
// n for the syllabic n. "" for anything else.
std::string Hepburn(const std::string& syllable);
