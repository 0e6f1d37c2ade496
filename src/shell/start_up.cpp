/*
 * Puts shared state to its starting values at two moments: PrepareRun once per process, with
 * ResetRunState as one of its steps, and ResetPerFileState whenever it is called.
 */
#include "shell/start_up.h"

#include "cardtext/card_text.h"
#include "cardtext/form_marks.h"
#include "cardtext/tracing.h"
#include "checks/check_report.h"
#include "checks/field_dispatch.h"
#include "record/lists.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"

namespace vorlane {

void PrepareRun() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    SetDefaultSettings();
    ResetRunState();
    SetPrintStartUpState();
    SetDefaultFormatProfile();
    // Set last, so a step that throws leaves the whole preparation to be done again by the next
    // call.
    prepared = true;
}

void ResetRunState() {
    g_currentRecord.clear();
    g_manyAuthorsMode = 0;
    ClearCheckCounters();
}

void ResetPerFileState() {
    ResetCardTextGlobals();
    ResetTracingGlobals();
    ResetEncodingsForLoad();
    PrepareSettingsForFileLoad();
    g_recordHasErrors = 0;
    g_listEntryPosition = 0;
}

}  // namespace vorlane
