// [Defaults] NewPerDay as the settings file may hold it.

#include <gtest/gtest.h>

#include "app/ReviewSettings.h"

// Feeds raw setting texts to the parser: plain digits from 0 to 1000 come through, while 1001, a
// sign, a space, a fraction or no text gives 10.
TEST(ReviewSettings, NewPerDayTakesWholeNumbersUpToAThousandElseTen) {
  const struct {
    const char* text;
    int32_t perDay;
  } cases[] = {{"10", 10}, {"0", 0},   {"7", 7},   {"1000", 1000}, {"1001", 10}, {"-1", 10},
               {"", 10},   {"abc", 10}, {" 5", 10}, {"5.5", 10},   {"99999", 10}};
  for (const auto& c : cases) EXPECT_EQ(NewPairsPerDayFromSetting(c.text), c.perDay) << '"' << c.text << '"';
}
