/*
 * Builds the review policy from the settings file and gives it to the context and the record
 * keeper.
 */
#include "app/ReviewSettings.h"

#include "app/AppContext.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"
#include "record/ReviewPolicySettings.h"
#include "record/ReviewQueue.h"

namespace {
constexpr int32_t kMostNewPerDay = 1000;
}  // namespace

int32_t NewPairsPerDayFromSetting(const std::string& text) {
  return WholeNumberSetting(text, 0, kMostNewPerDay, kDefaultNewPerDay);
}

ReviewPolicy ReviewPolicySetting() { return ReviewPolicyFromSettings(kSettingsFile); }

void ReloadReviewPolicy() {
  // Both are set together, so that counts made with the context's policy agree with the keeper's.
  App().policy = ReviewPolicySetting();
  App().keeper.SetPolicy(App().policy);
}
