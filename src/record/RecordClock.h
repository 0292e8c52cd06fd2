#pragma once

#include <cstdint>
#include <functional>

// The clock that dates reviews and judges a record's dates: UTC seconds since 1970.
int64_t RecordNow();
// Tests: replaces the clock (an empty function restores the system's).
void SetRecordClock(std::function<int64_t()> clock);
