/*
 * Hides and reveals stored strings by XOR with a repeatable byte sequence that both functions
 * start from the same seed.
 */
#include <cstdint>

#include "scores/ScoresWindowText.h"

namespace {

// A linear congruential step modulo the prime 2^31 - 1; only its low byte is used.
constexpr uint64_t kScrambleSeed = 0x2F6B1D35u;
constexpr uint64_t kScrambleMultiplier = 48271u;
constexpr uint64_t kScrambleIncrement = 11u;
constexpr uint64_t kScrambleModulus = 2147483647u;

uint64_t Next(uint64_t state) {
  // The state stays below 2^31 and the multiplier below 2^16, so the product fits easily in 64
  // bits.
  return (state * kScrambleMultiplier + kScrambleIncrement) % kScrambleModulus;
}

}  // namespace

void ScrambleText(unsigned char* text, size_t length) {
  uint64_t state = kScrambleSeed;
  for (size_t i = 0; i < length; ++i) {
    state = Next(state);
    text[i] = static_cast<unsigned char>(text[i] ^ (state & 0xFF));
  }
}

void UnscrambleText(unsigned char* text) {
  uint64_t state = kScrambleSeed;
  for (size_t i = 0;; ++i) {
    state = Next(state);
    text[i] = static_cast<unsigned char>(text[i] ^ (state & 0xFF));
    // The test is on the clear byte, so the text must have been scrambled together with its
    // terminator.
    if (text[i] == 0) return;
  }
}
