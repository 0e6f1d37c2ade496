// The system clock read cheaply, for callers that want the date many times a second.
#pragma once

#include <cstdint>

namespace vorlane::sys {

// Seconds since the epoch (UTC) from the clock's coarse reading: the time of the last
// timer tick, which is never ahead of the precise clock and lags it by at most one tick
// (a few milliseconds), read without asking the hardware.
std::int64_t CoarseUtcSeconds();

}  // namespace vorlane::sys
