/*
 * Gives UTC seconds from the coarse real-time clock, or from the standard library's system clock
 * where the coarse one is undefined or its reading fails.
 */
#include "sys/clock.h"

#include <chrono>
#include <ctime>

namespace vorlane::sys {

std::int64_t CoarseUtcSeconds() {
#if defined(CLOCK_REALTIME_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) {
        return static_cast<std::int64_t>(now.tv_sec);
    }
#endif
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace vorlane::sys
