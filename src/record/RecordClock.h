#pragma once

#include <cstdint>
#include <functional>

// The clock that dates reviews and judges a record's dates: UTC seconds since 1970. An empty clock is
// the system's. The program's context holds the one in use and hands it to the record keeper; tests
// give theirs.
using RecordClock = std::function<int64_t()>;

// The time on `clock` now.
int64_t ReadClock(const RecordClock& clock);
