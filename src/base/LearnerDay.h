#pragma once

#include <cstdint>

// Days as a learner counts them: a day runs from `dayStartsAtHour` (0 to 23, local time) to the same
// hour of the next calendar day, so that a sitting after midnight still belongs to the evening before.
// Local time is the C library's (the TZ variable; call tzset after changing it), with its daylight
// saving rules: a day is 23 or 25 hours long where the clocks change.

// The hours a day may start at; anything else reads as kDefaultDayStartsAtHour.
constexpr int32_t kDefaultDayStartsAtHour = 4;
int32_t ValidDayStartsAtHour(int32_t hour);

// The learner's day of a UTC time (seconds since 1970), numbered as the days of the proleptic
// Gregorian calendar since 1970-01-01: the calendar date on which that day started.
int64_t LearnerDay(int64_t utcSeconds, int32_t dayStartsAtHour);

// Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12), and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d);
void CivilFromDays(int64_t days, int64_t* y, int64_t* m, int64_t* d);

// The UTC time at which the learner's day `day` starts. Where that local hour does not exist (the
// clocks jumped over it), the first moment after the jump.
int64_t LearnerDayStart(int64_t day, int32_t dayStartsAtHour);

// Learner's days from `from` to `to`: LearnerDay(to) - LearnerDay(from), negative when `to` is earlier.
int64_t LearnerDaysBetween(int64_t from, int64_t to, int32_t dayStartsAtHour);
