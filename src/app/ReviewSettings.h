#pragma once

#include <cstdint>
#include <string>

#include "record/Replay.h"

// The new pairs a day's reviews introduce, from the text of [Defaults] NewPerDay of the settings file:
// a whole number from 0 to 1000; anything else reads as 10.
int32_t NewPairsPerDayFromSetting(const std::string& text);

// The whole review policy of the settings file (ReviewPolicyFromSettings): retention, new pairs a day,
// the hour a day starts at, the cards of a sitting.
ReviewPolicy ReviewPolicySetting();
// Builds the context's review policy from the settings file and hands it to the record keeper: at
// start-up, and whenever the program changes a setting of reviewing.
void ReloadReviewPolicy();
