// The run's check state: what the checks count over the run (the statistics) and what they
// keep from one record to the next (CheckCaches). One for the run, the window's as the
// batch run's; the record check reaches it once for each record and hands the caches down.
#pragma once

#include <array>
#include <cstdint>

#include "checks/check_caches.h"
#include "checks/check_kinds_access.h"
#include "settings/settings.h"

namespace vorlane {

// The statistics of the checks: records with findings per kind of check (counted while
// the checks run with their count flag on) and per tag number (kept by the record check
// driver). The statistics export reads them.
struct CheckStatistics {
    CheckKindArray<std::int32_t> errorRecordsByCheckKind{};
    std::array<std::int32_t, kTagCount> errorRecordsByTag{};
};

struct CheckState {
    CheckStatistics statistics;
    CheckCaches caches;
};
extern CheckState g_checkState;

}  // namespace vorlane
