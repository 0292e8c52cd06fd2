/*
 * Reads the given clock, testing for an empty std::function first because calling one throws.
 */
#include "record/RecordClock.h"

#include "platform/System.h"

int64_t ReadClock(const RecordClock& clock) { return clock ? clock() : plat::TimeInSeconds(); }
