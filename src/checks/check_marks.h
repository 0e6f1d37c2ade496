// What a check does for its caller's count and mark flags once it has found something:
// it adds the record to the counter of its kind of check, and it notes the record in
// the list of faulty records. Also the own-holdings flag that the record check sets
// for the record under examination and that several checks consult.
#pragma once

#include "checks/check_report.h"
#include "record/wide_string.h"
#include "settings/settings.h"

namespace vorlane {

// With markFlag 1: the record goes to the list of faulty records (MarkErrorRecord).
void MarkFaultyRecord(int markFlag, TextView record, TextView tag, int recordNumber);
// With countFlag 1: the counter of the kind in g_errorRecordsByCheckKind grows by 1.
void CountFaultyRecord(int countFlag, CheckKind kind);

// Whether a kind of check is switched on in g_checkKinds. Inline: a field's checks ask
// it several times over.
inline bool CheckKindOn(CheckKind kind) {
    return g_checkKinds[kind] == 1;
}

}  // namespace vorlane
