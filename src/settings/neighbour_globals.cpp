/*
 * Defines the many-authors switch and the error counters, all starting at zero.
 */
#include "settings/neighbour_globals.h"

namespace vorlane {

std::int32_t g_manyAuthorsMode = 0;
CheckKindArray<std::int32_t> g_errorRecordsByCheckKind{};
std::array<std::int32_t, kTagCount> g_errorRecordsByTag{};

}  // namespace vorlane
