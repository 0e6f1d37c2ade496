// Globals owned elsewhere in the program to which the settings' start-up step gives
// their start-up values. Each is defined here only until its own part of the program
// defines it; then its declaration moves there and this header includes that one.
#pragma once

#include <array>
#include <cstdint>

#include "record/shown_record.h"  // g_currentRecord
#include "record/wide_string.h"
#include "settings/settings.h"

namespace vorlane {

// 1 when the record has three or more personal names in 701 (else 721) and no 700/720
// heading (owned by the tracing builder).
extern std::int32_t g_manyAuthorsMode;

// Error counters of the checks (owned by the check reports): records with findings
// per kind of check, and per tag number.
extern CheckKindArray<std::int32_t> g_errorRecordsByCheckKind;
extern std::array<std::int32_t, kTagCount> g_errorRecordsByTag;

}  // namespace vorlane
