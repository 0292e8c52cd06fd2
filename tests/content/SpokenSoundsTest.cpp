// The sounds that make-sounds.sh makes from sounds.tsv, measured rather than trusted by their names:
// each kana's sound ends in the vowel its romanization ends in, a combined kana's never passes
// through another vowel on the way (りゅ said as rya-u), and no two names share the same audio.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "support/TestPaths.h"

namespace {
std::string Sounds() { return BuildDir() + "/play/sounds"; }

struct Wave {
  int rate = 0;
  std::vector<int16_t> samples;
};

uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// A mono 16-bit PCM WAVE file, as espeak-ng and sox write them; false for anything else.
bool ReadWave(const std::string& path, Wave* wave) {
  std::vector<uint8_t> b;
  if (!plat::ReadWholeFile(path, &b) || b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(&b[at + 4], 4);
    if (size > b.size() - at - 8) return false;
    const uint8_t* body = &b[at + 8];
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      if (Le(body, 2) != 1 || Le(body + 2, 2) != 1 || Le(body + 14, 2) != 16) return false;
      wave->rate = static_cast<int>(Le(body + 4, 4));
      format = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
      for (uint32_t i = 0; i + 1 < size; i += 2) wave->samples.push_back(static_cast<int16_t>(Le(body + i, 2)));
      return wave->rate > 0 && !wave->samples.empty();
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

// The sound as a series of spectra: 20 ms frames every 10 ms, each the log energy in bands a ninth
// of an octave apart from 150 Hz to 4.5 kHz (the formants that tell vowels apart), less the frame's
// mean, so that loudness does not count. Frames quieter than a twentieth of the loudest are left out.
using Spectrum = std::vector<double>;
std::vector<Spectrum> Spectra(const Wave& wave) {
  const size_t length = static_cast<size_t>(wave.rate / 50), hop = length / 2;
  std::vector<double> frequencies;
  for (double f = 150; f < 4500; f *= 1.12) frequencies.push_back(f);
  // The windowed cosine and sine of each band at each sample of a frame.
  std::vector<std::vector<double>> cosines, sines;
  for (double f : frequencies) {
    cosines.emplace_back();
    sines.emplace_back();
    for (size_t n = 0; n < length; ++n) {
      const double t = static_cast<double>(n);
      const double window = 0.5 - 0.5 * std::cos(2 * M_PI * t / static_cast<double>(length));
      cosines.back().push_back(window * std::cos(2 * M_PI * f * t / wave.rate));
      sines.back().push_back(window * std::sin(2 * M_PI * f * t / wave.rate));
    }
  }
  std::vector<std::pair<double, Spectrum>> frames;
  for (size_t start = 0; start + length <= wave.samples.size(); start += hop) {
    double energy = 0;
    Spectrum s;
    for (size_t b = 0; b < frequencies.size(); ++b) {
      double re = 0, im = 0;
      for (size_t n = 0; n < length; ++n) {
        re += wave.samples[start + n] * cosines[b][n];
        im += wave.samples[start + n] * sines[b][n];
      }
      s.push_back(std::log(re * re + im * im + 1));
    }
    for (size_t n = 0; n < length; ++n) energy += 1.0 * wave.samples[start + n] * wave.samples[start + n];
    double mean = 0;
    for (double v : s) mean += v / static_cast<double>(s.size());
    for (double& v : s) v -= mean;
    frames.emplace_back(energy, s);
  }
  double loudest = 0;
  for (const auto& f : frames) loudest = std::max(loudest, f.first);
  std::vector<Spectrum> kept;
  for (const auto& f : frames)
    if (f.first > loudest / 20) kept.push_back(f.second);
  return kept;
}

double Distance(const Spectrum& a, const Spectrum& b) {
  double d = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(d);
}

// The lines of sounds.tsv spoken in the voice (every line for ""): name and text.
std::vector<std::pair<std::string, std::string>> SoundsSpokenIn(const std::string& voice) {
  std::ifstream in(SourceDir() + "/content/sounds.tsv");
  std::vector<std::pair<std::string, std::string>> sounds;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    if (cells.size() == 3 && line[0] != '#' && (voice.empty() || cells[1] == voice))
      sounds.emplace_back(cells[0], cells[2]);
  }
  return sounds;
}

class SpokenSounds : public testing::Test {
 protected:
  void SetUp() override {
    if (access((Sounds() + "/a.wav").c_str(), R_OK) != 0) GTEST_SKIP() << "the sounds are not built";
    // Each plain vowel's spectrum: the mean of the middle half of its frames.
    for (const char* v : {"a", "i", "u", "e", "o"}) {
      Wave wave;
      ASSERT_TRUE(ReadWave(Sounds() + "/" + v + ".wav", &wave)) << v;
      const std::vector<Spectrum> frames = Spectra(wave);
      ASSERT_GE(frames.size(), 8u) << v;
      Spectrum mean(frames[0].size(), 0);
      const size_t from = frames.size() / 4, to = frames.size() * 3 / 4;
      for (size_t k = from; k < to; ++k)
        for (size_t i = 0; i < mean.size(); ++i) mean[i] += frames[k][i] / static_cast<double>(to - from);
      vowels_[*v] = mean;
    }
  }
  // The vowel whose spectrum a frame is nearest.
  char Nearest(const Spectrum& frame) const {
    char best = 0;
    for (const auto& [v, spectrum] : vowels_)
      if (best == 0 || Distance(frame, spectrum) < Distance(frame, vowels_.at(best))) best = v;
    return best;
  }
  std::string Vowels(const std::string& name) const {
    Wave wave;
    EXPECT_TRUE(ReadWave(Sounds() + "/" + name + ".wav", &wave)) << name;
    std::string labels;
    for (const Spectrum& frame : Spectra(wave)) labels += Nearest(frame);
    return labels;
  }
  std::map<char, Spectrum> vowels_;
};

// Every kana's sound (but the vowels themselves and the syllabic n) ends in its romanization's
// vowel: most of its last three tenths are nearest that vowel.
TEST_F(SpokenSounds, EveryKanaEndsInTheVowelItIsWrittenWith) {
  for (const auto& [name, text] : SoundsSpokenIn("ja")) {
    if (name == "n" || name.size() == 1 || name == "thanks") continue;
    const std::string labels = Vowels(name);
    ASSERT_GE(labels.size(), 4u) << name;
    const std::string tail = labels.substr(labels.size() * 7 / 10);
    const char own = name.back();
    size_t count = 0;
    for (char c : tail) count += c == own;
    EXPECT_GT(2 * count, tail.size()) << name << " (" << text << ") ends as " << tail << ", not " << own;
  }
}

// A combined kana glides from its consonant to its vowel: once the glide (nearest i or e) has begun,
// no stretch of 70 ms or more is nearest another of a, u and o. Said as rya-u or rya-o, 90 ms and
// more are.
TEST_F(SpokenSounds, ACombinedKanaNeverPassesThroughAnotherVowel) {
  const std::string combined[] = {"ky", "sh", "ch", "ny", "hy", "my", "ry", "gy", "j", "by", "py"};
  for (const std::string& stem : combined) {
    for (char vowel : {'a', 'u', 'o'}) {
      const std::string name = stem + vowel;
      const std::string labels = Vowels(name);
      size_t from = labels.find_first_of("ie");
      if (from == std::string::npos) from = 0;
      size_t run = 0, longest = 0;
      for (size_t k = from; k < labels.size(); ++k) {
        const char c = labels[k];
        run = (c != vowel && (c == 'a' || c == 'u' || c == 'o')) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_LT(longest, 7u) << name << " passes through another vowel: " << labels;
    }
  }
}

// Names that differ have sounds that differ: no two files hold the same samples. Only を, written
// wo, is said as お is.
TEST_F(SpokenSounds, NoTwoNamesShareOneSound) {
  std::map<std::vector<int16_t>, std::string> seen;
  for (const auto& [name, text] : SoundsSpokenIn("")) {
    if (name == "wo") continue;
    Wave wave;
    ASSERT_TRUE(ReadWave(Sounds() + "/" + name + ".wav", &wave)) << name;
    const auto [at, fresh] = seen.emplace(wave.samples, name);
    EXPECT_TRUE(fresh) << name << " sounds exactly as " << at->second;
  }
}
}  // namespace
