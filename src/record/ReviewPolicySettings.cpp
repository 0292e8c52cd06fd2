/*
 * Builds a ReviewPolicy from the settings file, one key at a time, each read as text and then
 * checked. Bad text in one key falls back to that key's default and leaves the others alone.
 */
#include "record/ReviewPolicySettings.h"

#include "base/LearnerDay.h"
#include "platform/System.h"
#include "record/RecordKeeper.h"

namespace {
std::string Read(const char* key, const char* otherwise, const char* file) {
  std::string text;
  plat::ReadProfileString("Defaults", key, otherwise, &text, 16, file);
  return text;
}
}  // namespace

// Accepts plain digits only: "007" gives 7, while "-1", " 5" and "4h" give `otherwise`. An
// out-of-range number is replaced, not clamped: 24 for the day's start gives the default hour.
int32_t WholeNumberSetting(const std::string& text, int32_t low, int32_t high, int32_t otherwise) {
  if (text.empty() || text.size() > 9) return otherwise;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return otherwise;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? static_cast<int32_t>(value) : otherwise;
}

ReviewPolicy ReviewPolicyFromSettings(const char* settingsFile) {
  ReviewPolicy policy;
  policy.retention = RetentionFromSetting(Read("Retention", "", settingsFile));
  policy.newPerDay = WholeNumberSetting(Read("NewPerDay", "10", settingsFile), 0, 1000, 10);
  policy.dayStartsAtHour =
      WholeNumberSetting(Read("DayStartsAt", "4", settingsFile), 0, 23, kDefaultDayStartsAtHour);
  policy.reviewsPerSitting = WholeNumberSetting(Read("ReviewsPerSitting", "100", settingsFile), 1, 10000, 100);
  return policy;
}
