#include "base/LearnerDay.h"

#include <ctime>

namespace {
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

int32_t ValidDayStartsAtHour(int32_t hour) {
  return hour >= 0 && hour <= 23 ? hour : kDefaultDayStartsAtHour;
}

int64_t LearnerDay(int64_t utcSeconds, int32_t dayStartsAtHour) {
  const int32_t hour = ValidDayStartsAtHour(dayStartsAtHour);
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) {
    // Beyond what the C library converts: UTC days, which is all such a date can mean.
    return FloorDiv(utcSeconds - hour * 3600, kSecondsPerDay);
  }
  const int64_t date = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday);
  return local.tm_hour < hour ? date - 1 : date;
}

int64_t LearnerDayStart(int64_t day, int32_t dayStartsAtHour) {
  const int32_t hour = ValidDayStartsAtHour(dayStartsAtHour);
  int64_t y = 0, m = 0, d = 0;
  CivilFromDays(day, &y, &m, &d);
  std::tm local{};
  local.tm_year = static_cast<int>(y - 1900);
  local.tm_mon = static_cast<int>(m - 1);
  local.tm_mday = static_cast<int>(d);
  local.tm_hour = hour;
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // A date the C library cannot convert is taken as UTC, as LearnerDay takes it.
  const int64_t start = t == static_cast<std::time_t>(-1) ? day * kSecondsPerDay + hour * 3600LL
                                                          : static_cast<int64_t>(t);
  if (LearnerDay(start, hour) == day && LearnerDay(start - 1, hour) < day) return start;
  // In a gap of the clocks mktime may answer a moment on either side: the first second of the day
  // lies within a day of it.
  int64_t low = start - 2 * kSecondsPerDay, high = start + 2 * kSecondsPerDay;
  while (low < high) {
    const int64_t mid = low + (high - low) / 2;
    if (LearnerDay(mid, hour) >= day)
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

int64_t LearnerDaysBetween(int64_t from, int64_t to, int32_t dayStartsAtHour) {
  return LearnerDay(to, dayStartsAtHour) - LearnerDay(from, dayStartsAtHour);
}
