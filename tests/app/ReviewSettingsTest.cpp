// [Defaults] NewPerDay, DayStartsAt and ReviewsPerSitting as the settings file may hold them.

#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "app/ReviewSettings.h"
#include "platform/System.h"
#include "scores/WorkDirFixture.h"

// Checks how review settings are read from text: one test passes strings straight to the parser,
// the other writes them to a settings file and reads back the whole policy. A value outside its
// range or not a plain whole number gives the default, not the nearest limit, so "1001" yields 10.
TEST(ReviewSettings, NewPerDayTakesWholeNumbersUpToAThousandElseTen) {
  const struct {
    const char* text;
    int32_t perDay;
  } cases[] = {{"10", 10}, {"0", 0},   {"7", 7},   {"1000", 1000}, {"1001", 10}, {"-1", 10},
               {"", 10},   {"abc", 10}, {" 5", 10}, {"5.5", 10},   {"99999", 10}};
  for (const auto& c : cases) EXPECT_EQ(NewPairsPerDayFromSetting(c.text), c.perDay) << '"' << c.text << '"';
}

class ReviewPolicySettings : public WorkDirTest {};

TEST_F(ReviewPolicySettings, TheDaysStartAndASittingsLimitReadAsWholeNumbersInRange) {
  plat::SetProfileDirectory(dir_ + "/config");
  // Read before this test writes either key, so the defaults come from absent entries.
  const ReviewPolicy defaults = ReviewPolicySetting();
  EXPECT_EQ(defaults.dayStartsAtHour, 4);
  EXPECT_EQ(defaults.reviewsPerSitting, 100);
  EXPECT_EQ(defaults.newPerDay, 10);
  const struct {
    const char* dayStartsAt;
    const char* perSitting;
    // Each field falls back on its own: "6 " still gives hour 6 while "50x" beside it gives 100.
    int32_t hour, sitting;
  } cases[] = {
      {"0", "1", 0, 1},       {"23", "10000", 23, 10000}, {"24", "10001", 4, 100}, {"-1", "0", 4, 100},
      {"6 ", "50x", 6, 100},  {"", "", 4, 100},           {"07", "250", 7, 250},
  };
  // Both keys are rewritten on each pass, so no case inherits the previous one's values.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dayStartsAt) + " / " + c.perSitting);
    plat::WriteProfileString("Defaults", "DayStartsAt", c.dayStartsAt, kSettingsFile);
    plat::WriteProfileString("Defaults", "ReviewsPerSitting", c.perSitting, kSettingsFile);
    const ReviewPolicy policy = ReviewPolicySetting();
    EXPECT_EQ(policy.dayStartsAtHour, c.hour);
    EXPECT_EQ(policy.reviewsPerSitting, c.sitting);
  }
  // A failed EXPECT does not end the test, so this line still runs and later tests do not inherit
  // this test's directory.
  plat::SetProfileDirectory("");
}
