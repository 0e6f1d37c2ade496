#include "checks/check_report.h"

#include <algorithm>

#include "record/error_line.h"
#include "record/lists.h"
#include "record/text_lines.h"

namespace vorlane {

// Made at start-up, before main; no start-up code of another file reads it. (Not
// constinit: clang cannot make the strings of libstdc++ 12 in a constant expression.)
CheckState g_checkState;

int g_ownHoldingsRecord = 0;

void ClearCheckCounters() {
    std::fill(std::begin(g_errorRecordsByCheckKind), std::end(g_errorRecordsByCheckKind), 0);
    std::fill(std::begin(g_errorRecordsByTag), std::end(g_errorRecordsByTag), 0);
}

void CountCheckFinding(int countFlag, int checkKind) {
    if (countFlag == 1 && checkKind >= 0 && checkKind < kCheckKindCount) {
        ++g_errorRecordsByCheckKind[checkKind];
    }
}

void MarkErrorRecord(int markFlag, TextView record, TextView tag, int recordNumber) {
    if (markFlag == 1) {
        LogErrorRecordNumber(record, tag, recordNumber);
    }
}

Text FieldReportHeading(TextView tag) {
    Text heading(tag);
    heading += u':';
    return heading;
}

void CheckReportBuilder::JoinLines(TextView lines, int lastNumber) {
    if (!text_.empty()) {
        text_ += g_lineEndCr;
        text_ += g_lineEndLf;
    } else {
        TakeRoom();
    }
    text_ += lines;
    number_ = lastNumber;
}

void CheckReportBuilder::TakeKeptText() {
    g_checkState.caches.reportTexts.Lend(text_);
}

void CheckReportBuilder::TakeLines(Text& out) {
    // out's text, with its room, is what the builder gives back when it ends.
    out.swap(text_);
    text_.clear();
}

}  // namespace vorlane
