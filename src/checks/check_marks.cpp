#include "checks/check_marks.h"

#include "settings/neighbour_globals.h"

namespace vorlane {

std::function<void(TextView record, TextView tag, int recordNumber)> g_logErrorRecord;
int g_ownHoldingsRecord = 0;

void MarkFaultyRecord(int markFlag, TextView record, TextView tag, int recordNumber) {
    if (markFlag == 1 && g_logErrorRecord) {
        g_logErrorRecord(record, tag, recordNumber);
    }
}

void CountFaultyRecord(int countFlag, CheckKind kind) {
    if (countFlag == 1) {
        ++g_errorRecordsByCheckKind[kind];
    }
}

bool CheckKindOn(CheckKind kind) {
    return g_checkKinds[kind] == 1;
}

}  // namespace vorlane
