/*
 * Gives the current time from a replaceable function, or from the platform's clock while none is
 * set.
 */
#include "record/RecordClock.h"

#include <utility>

#include "platform/System.h"

namespace {
std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

int64_t RecordNow() { return Clock() ? Clock()() : plat::TimeInSeconds(); }

void SetRecordClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }
