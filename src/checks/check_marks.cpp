/*
 * Acts on a caller's flags after a finding: one passes the record to the faulty list, the other
 * counts it.
 */
#include "checks/check_marks.h"

#include "checks/check_report.h"

namespace vorlane {

void MarkFaultyRecord(int markFlag, TextView record, TextView tag, int recordNumber) {
    MarkErrorRecord(markFlag, record, tag, recordNumber);
}

void CountFaultyRecord(int countFlag, CheckKind kind) {
    if (countFlag == 1) {
        ++g_errorRecordsByCheckKind[kind];
    }
}

}  // namespace vorlane
