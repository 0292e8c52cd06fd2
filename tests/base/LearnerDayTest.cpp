// Days as a learner counts them: from the day's starting hour in local time, across midnight, in time
// zones east and west and where the clocks change.

#include "base/LearnerDay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Local time as the TZ variable gives it, restored afterwards. POSIX rules, so no zone files needed.
class ZoneScope {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned; tzset then makes the C library's local time follow the new zone.
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Tells an unset TZ from one set to an empty string, so the destructor can restore either state.
  bool had_ = false;
  std::string old_;
};

// Seconds since 1970 for a UTC date and time. timegm ignores TZ, so expected values stay the same
// whichever zone is in force.
int64_t Utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_sec = ss;
  return static_cast<int64_t>(timegm(&t));
}

// Day number counted from 1970-01-01 as 0. Midnight UTC is a whole multiple of 86400, so the
// division is exact before 1970 too: 1969-12-30 gives -2.
int64_t Date(int y, int m, int d) { return Utc(y, m, d) / 86400; }

constexpr char kNewYork[] = "EST5EDT,M3.2.0,M11.1.0";  // clocks forward 2027-03-14, back 2027-11-07

TEST(LearnerDay, CountsFromTheDaysStartingHourInLocalTime) {
  struct Case {
    const char* what;
    const char* zone;
    int32_t hour;
    int64_t utc;
    int64_t day;
  };
  // POSIX zone offsets are negative east of Greenwich, so JST-9 is UTC+9: 18:59:59 UTC on the 4th
  // is 03:59:59 on the 5th in Tokyo, which still counts as the 4th. The case before 1970 needs
  // rounding down: 03:00 less four hours is -90000 seconds, which is day -2, where truncation
  // would give -1.
  const Case cases[] = {
      {"a second before 04:00", "UTC0", 4, Utc(2027, 1, 5, 3, 59, 59), Date(2027, 1, 4)},
      {"04:00 itself", "UTC0", 4, Utc(2027, 1, 5, 4), Date(2027, 1, 5)},
      {"late evening", "UTC0", 4, Utc(2027, 1, 5, 23, 59, 59), Date(2027, 1, 5)},
      {"after midnight, the evening's day", "UTC0", 4, Utc(2027, 1, 6, 0, 30), Date(2027, 1, 5)},
      {"across a year's end", "UTC0", 4, Utc(2027, 1, 1, 2), Date(2026, 12, 31)},
      {"days start at midnight", "UTC0", 0, Utc(2027, 1, 6, 0, 0), Date(2027, 1, 6)},
      {"days start at 23:00", "UTC0", 23, Utc(2027, 1, 5, 22, 59), Date(2027, 1, 4)},
      {"Tokyo, 03:59:59 local", "JST-9", 4, Utc(2027, 1, 4, 18, 59, 59), Date(2027, 1, 4)},
      {"Tokyo, 04:00 local, still the 4th in UTC", "JST-9", 4, Utc(2027, 1, 4, 19), Date(2027, 1, 5)},
      {"India, half an hour off", "IST-5:30", 4, Utc(2027, 1, 4, 22, 30), Date(2027, 1, 5)},
      {"India, a second earlier", "IST-5:30", 4, Utc(2027, 1, 4, 22, 29, 59), Date(2027, 1, 4)},
      {"New York, 03:59 local, the 5th in UTC", kNewYork, 4, Utc(2027, 1, 5, 8, 59), Date(2027, 1, 4)},
      {"New York, 04:00 local", kNewYork, 4, Utc(2027, 1, 5, 9), Date(2027, 1, 5)},
      {"New York in summer time", kNewYork, 4, Utc(2027, 7, 1, 8), Date(2027, 7, 1)},
      {"New York, before summer time's first 04:00", kNewYork, 4, Utc(2027, 3, 14, 7, 59), Date(2027, 3, 13)},
      {"before 1970", "UTC0", 4, Utc(1969, 12, 31, 3), Date(1969, 12, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoneScope zone(c.zone);
    EXPECT_EQ(LearnerDay(c.utc, c.hour), c.day);
    // The day starts at or before the moment, and the next day after it.
    const int64_t start = LearnerDayStart(c.day, c.hour);
    EXPECT_LE(start, c.utc);
    EXPECT_GT(LearnerDayStart(c.day + 1, c.hour), c.utc);
    EXPECT_EQ(LearnerDay(start, c.hour), c.day);
    // The start is the day's first second, so one second earlier must fall in the day before.
    EXPECT_EQ(LearnerDay(start - 1, c.hour), c.day - 1);
  }
}

TEST(LearnerDay, DaysWhereTheClocksChange) {
  ZoneScope zone(kNewYork);
  struct Case {
    const char* what;
    int32_t hour;
    int64_t day;
    int64_t start;
    int64_t hours;  // the day's length
  };
  // The first day runs from 09:00 UTC (04:00 EST) to 08:00 UTC the next day (04:00 EDT), hence 23
  // hours.
  const Case cases[] = {
      {"spring: 04:00 EST the day before", 4, Date(2027, 3, 13), Utc(2027, 3, 13, 9), 23},
      {"spring: 04:00 EDT", 4, Date(2027, 3, 14), Utc(2027, 3, 14, 8), 24},
      {"spring: 02:00 does not exist, 03:00 EDT", 2, Date(2027, 3, 14), Utc(2027, 3, 14, 7), 23},
      {"autumn: 01:00 comes twice, the first", 1, Date(2027, 11, 7), Utc(2027, 11, 7, 5), 25},
      {"autumn: a day of 25 hours", 0, Date(2027, 11, 7), Utc(2027, 11, 7, 4), 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LearnerDayStart(c.day, c.hour), c.start);
    EXPECT_EQ(LearnerDayStart(c.day + 1, c.hour) - c.start, c.hours * 3600);
  }
}

TEST(LearnerDay, AnHourOutOfRangeIsTheDefault) {
  ZoneScope zone("UTC0");
  for (int32_t hour : {-1, 24, 1000}) EXPECT_EQ(ValidDayStartsAtHour(hour), kDefaultDayStartsAtHour);
  // Hour 24 falls back to the default, which puts 03:00 on the previous day.
  EXPECT_EQ(LearnerDay(Utc(2027, 1, 5, 3), 24), Date(2027, 1, 4));
  // With days starting at 04:00, both moments belong to the 5th.
  EXPECT_EQ(LearnerDaysBetween(Utc(2027, 1, 5, 23), Utc(2027, 1, 6, 3), 4), 0);
  // The result is signed, second day minus first: the 4th less the 5th.
  EXPECT_EQ(LearnerDaysBetween(Utc(2027, 1, 6, 3), Utc(2027, 1, 5, 3), 4), -1);
}

}  // namespace
