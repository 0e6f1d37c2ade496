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

// A text for one check's lines that its caller joins into a report of its own: lent from
// the run's report texts (ReportTexts) for the caller's step, and given back with the room
// it then has, so that the lines a check hands over cost no allocation.
class LentReportText {
  public:
    LentReportText() { g_checkState.caches.reportTexts.Lend(text_); }
    ~LentReportText() { g_checkState.caches.reportTexts.Give(text_); }
    LentReportText(const LentReportText&) = delete;
    LentReportText& operator=(const LentReportText&) = delete;

    Text& operator*() { return text_; }

  private:
    Text text_;
};

}  // namespace vorlane
