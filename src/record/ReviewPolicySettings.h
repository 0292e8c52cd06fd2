#pragma once

#include <cstdint>
#include <string>

#include "record/Replay.h"

// The review policy as "[Defaults]" of the settings file gives it:
//   Retention=90          percent, 70 to 97 (RetentionFromSetting)
//   NewPerDay=10          0 to 1000
//   DayStartsAt=4         the local hour a learner's day begins, 0 to 23
//   ReviewsPerSitting=100 cards one Review Due Game deals at most, 1 to 10000
// Anything else in a key reads as its default.
int32_t WholeNumberSetting(const std::string& text, int32_t low, int32_t high, int32_t otherwise);
ReviewPolicy ReviewPolicyFromSettings(const char* settingsFile);
