#pragma once

#include <cstdint>

// The program's one random generator: state = state * 214013 + 2531011 (mod 2^32), and each draw
// yields bits 16 to 30 of the new state (0 .. 32767). The state starts at 1.
void SeedRandom(uint32_t seed);
int32_t NextRandom();
