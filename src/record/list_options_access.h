// The list output-form options that the shelf marks read. The settings own them
// (the list output-form dialog sets them, settings files keep them); this header
// declares only what the record and card code reads.
#pragma once

namespace vorlane {

// One switch per list output form, 1 = on.
extern int g_listOptions[7];

// Only the copies of one department (call numbers beginning with "ТХ") are shown.
constexpr int kListOptionDepartmentForm = 5;
// Only the copies of the exchange fund (call numbers beginning with "КЭ") are shown.
constexpr int kListOptionExchangeFundForm = 6;

}  // namespace vorlane
