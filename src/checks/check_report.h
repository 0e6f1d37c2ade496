// The form in which every quality check reports: numbered error lines joined by CR LF,
// the running number that ties the lines of one field or section together, and the
// counters and the list of faulty records that a caller asks a check to feed.
#pragma once

#include <array>
#include <cstdint>

#include "checks/check_kinds_access.h"
#include "checks/check_state.h"
#include "record/error_line.h"
#include "record/wide_string.h"
#include "settings/settings.h"

namespace vorlane {

// The statistics of the checks, in the run's check state.
inline CheckStatistics& g_checkStatistics = g_checkState.statistics;
inline CheckKindArray<std::int32_t>& g_errorRecordsByCheckKind =
    g_checkStatistics.errorRecordsByCheckKind;
inline std::array<std::int32_t, kTagCount>& g_errorRecordsByTag =
    g_checkStatistics.errorRecordsByTag;

// 1 while the record under examination belongs to the institution's own holdings; the
// record check sets it before any field check runs, the field checks only read it.
extern int g_ownHoldingsRecord;

// Sets both counter tables to 0 (at start-up and before a counting run).
void ClearCheckCounters();

// What a check does for its caller's flags when it has found something.
void CountCheckFinding(int countFlag, int checkKind);
// With markFlag 1 the record goes to the list of faulty records (LogErrorRecordNumber:
// once, by its number and identifier; the tag of the faulty field is not listed).
void MarkErrorRecord(int markFlag, TextView record, TextView tag, int recordNumber);

// Headings the record check puts before the non-empty report of a section.
inline constexpr TextView kDirectoryReportHeading = u"ПРОВЕРКА КОРРЕКТНОСТИ СПРАВОЧНИКА ЗАПИСИ:";
inline constexpr TextView kMandatoryFieldsReportHeading = u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:";
inline constexpr TextView kNonRepeatableFieldsReportHeading =
    u"ПРОВЕРКА НА ОТСУТСТВИЕ ПОВТОРЕНИЙ НЕПОВТОРЯЮЩИХСЯ ПОЛЕЙ:";
inline constexpr TextView kLeaderReportHeading = u"000:";
// The heading of a field's lines: its three-digit tag and ":".
Text FieldReportHeading(TextView tag);

// Builds one check's report. Every finding takes the next running number and becomes a
// numbered line wrapped at the indents 5 and 10; lines are joined by CR LF, with none
// before the first or after the last.
class CheckReportBuilder {
  public:
    explicit CheckReportBuilder(int errNo) : number_(errNo) {}
    // The text it ends with goes back to the run's report texts (ReportTexts).
    ~CheckReportBuilder() { g_checkState.caches.reportTexts.Give(text_); }
    CheckReportBuilder(const CheckReportBuilder&) = delete;
    CheckReportBuilder& operator=(const CheckReportBuilder&) = delete;

    // Inline, as Finish: the checks call both for most fields, and the call of a function
    // of its own cost more than what it does.
    void Add(TextView s1, TextView s2 = {}, TextView s3 = {}, TextView s4 = {}, TextView s5 = {},
             TextView s6 = {}, TextView s7 = {}) {
        TakeRoom();
        AppendErrorLine(text_, ++number_, s1, s2, s3, s4, s5, s6, s7);
    }
    // Add for a line of a program's message and the few codes it quotes: the run keeps
    // such lines composed (KeptErrorLines), and the line is the one Add makes.
    void AddKept(TextView s1, TextView s2 = {}, TextView s3 = {}) {
        TakeRoom();
        g_checkState.caches.errorLines.Append(text_, ++number_, s1, s2, s3);
    }
    // Takes over the report of another check that numbered on from Number() and used
    // lastNumber last; an empty report changes nothing, not even the number.
    // Inline for the empty report, which most checks hand over.
    void Join(TextView lines, int lastNumber) {
        if (!lines.empty()) {
            JoinLines(lines, lastNumber);
        }
    }

    int Number() const { return number_; }
    bool IsEmpty() const { return text_.empty(); }
    const Text& Lines() const { return text_; }

    // errNoOut receives the last number used (the number passed in when nothing was
    // found); out is replaced by the report.
    void Finish(int& errNoOut, Text& out) {
        errNoOut = number_;
        // Without a finding out keeps its buffer: the next field's report may need it.
        if (text_.empty()) {
            out.clear();
            return;
        }
        TakeLines(out);
    }

  private:
    // Before the first line: one of the run's report texts, with its room. Out of line:
    // most builders find nothing, and the checks that add lines inline Add.
    void TakeRoom() {
        if (text_.empty()) [[unlikely]] {
            TakeKeptText();
        }
    }
    [[gnu::noinline, gnu::cold]] void TakeKeptText();
    // Join for lines that are there.
    void JoinLines(TextView lines, int lastNumber);
    // out := the report, which this builder then no longer holds.
    void TakeLines(Text& out);

    int number_;
    Text text_;
};

}  // namespace vorlane
