#include "checks/record_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "checks/check_caches.h"
#include "checks/check_marks.h"
#include "checks/check_report.h"
#include "checks/field_presence.h"
#include "checks/leader_check.h"
#include "checks/record_structure.h"
#include "checks/subfield_rules.h"
#include "checks/subfield_walk.h"
#include "record/field_layout.h"
#include "record/lists.h"
#include "record/parsed_record.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "record/text_lines.h"
#include "record/text_room.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"
#include "sys/simd.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// The stop state of the record-level sections: only this value stops the later checks.
constexpr int kStopChecks = 1;

bool KindOn(CheckKind kind) {
    return g_checkKinds[kind] == 1;
}

void Count(int countFlag, CheckKind kind) {
    if (countFlag == 1) {
        ++g_errorRecordsByCheckKind[kind];
    }
}

// The record's report, built by appending its sections in the text given (emptied).
class RecordReport {
  public:
    explicit RecordReport(Text& text) : text_(text) {
        text_.clear();
        lineEnd_ += g_lineEndCr;
        lineEnd_ += g_lineEndLf;
        // A line end of two units (CR LF) as the findings show it, for two stores each.
        if (lineEnd_.size() == 2) {
            for (size_t k = 0; k < 2; ++k) {
                shownEnd_[k] = lineEnd_[k] == kSubfieldMarker ? u'$' : lineEnd_[k];
            }
        }
    }
    // CR LF, whatever the report holds.
    void LineEnd() { text_ += lineEnd_; }
    // The separator of a section: a line end once the report holds something.
    void Separator() {
        if (!text_.empty()) {
            LineEnd();
        }
    }
    void Append(TextView text) { text_ += text; }
    // A section with its heading on a line of its own.
    void Section(TextView heading, TextView lines) {
        Separator();
        Append(heading);
        LineEnd();
        Append(lines);
    }
    bool IsEmpty() const { return text_.empty(); }
    Text& Buffer() { return text_; }

    // Subfields quoted from the record read as $a, $b and so on: the delimiters in what
    // the report holds so far are shown as "$", and from here on each field's findings
    // show theirs as they are copied in, so the report is not searched for them again.
    void ShowDelimiters() {
        ReplaceChar(text_, kSubfieldMarker, u'$');
        delimitersShown_ = true;
    }
    bool DelimitersShown() const { return delimitersShown_; }

    // A field's findings: the separator, the heading (its tag and ":"), and each part
    // that holds lines on a line of its own. Every field with findings passes: the report
    // grows once for all of it, and the pieces are copied into place with the subfield
    // delimiters they quote shown as "$" (ShowDelimiters leaves what follows its mark).
    void FieldFindings(TextView tag, const std::array<TextView, 3>& parts) {
        const TextView end = lineEnd_;
        size_t size = (text_.empty() ? 0 : end.size()) + tag.size() + 1;
        for (const TextView part : parts) {
            size += part.empty() ? 0 : end.size() + part.size();
        }
        const size_t at = text_.size();
        ResizeForOverwrite(text_, at + size);
        char16_t* out = text_.data() + at;
        // A line end or a tag is a few units, written one by one; a part is copied.
        const auto put = [&out](TextView piece) {
            const size_t n = piece.size();
            if (n <= 3) {
                for (size_t k = 0; k < 3; ++k) {
                    if (k < n) {
                        out[k] = piece[k] == kSubfieldMarker ? u'$' : piece[k];
                    }
                }
            } else if (n < 16) {
                sys::simd::CopyReplacing(piece, out, kSubfieldMarker, u'$');
            } else {
                sys::simd::CopyReplacingLong(piece, out, kSubfieldMarker, u'$');
            }
            out += n;
        };
        const auto putEnd = [&] {
            if (end.size() == 2) {
                out[0] = shownEnd_[0];
                out[1] = shownEnd_[1];
                out += 2;
            } else {
                put(end);
            }
        };
        if (at != 0) {
            putEnd();
        }
        put(tag);
        *out++ = u':';
        for (const TextView part : parts) {
            if (!part.empty()) {
                putEnd();
                put(part);
            }
        }
    }

  private:
    Text& text_;
    // The line end, joined once for the record (nothing writes the settings meanwhile),
    // and a line end of two units as a field's findings show it.
    Text lineEnd_;
    std::array<char16_t, 2> shownEnd_{};
    bool delimitersShown_ = false;
};

// Whether the scope of the settings takes the record in.
bool InScope(TextView record) {
    if (g_recordScope == kScopeAllRecords) {
        return true;
    }
    // Only the records of full level (encoding level blank).
    return g_recordScope == kScopeFullRecordsOnly && CharAt(record, 18) == kBlank;
}

// The findings of the fields, each field's under its tag.
class FieldReport final : public FieldFindingsSink {
  public:
    FieldReport(RecordReport& report, int countFlag) : report_(report), countFlag_(countFlag) {}

    void Take(int tag, TextView tagText, const FieldCheckParts& parts) override {
        report_.FieldFindings(tagText, {parts.consistency, parts.structure, parts.content});
        if (countFlag_ == 1) {
            ++g_errorRecordsByTag[static_cast<size_t>(tag)];
        }
    }

  private:
    RecordReport& report_;
    int countFlag_;
};

void CheckFields(TextView record, const FormatProfileArguments& profile, CheckCaches& caches,
                 int recordNumber, int countFlag, int markFlag, FieldCheckRecordState& state,
                 RecordReport& report) {
    // The record check puts the record's parse in scope before it comes here.
    const ParsedRecord* parsed = ScopedParseOf(record);
    if (parsed == nullptr) {
        return;
    }
    FieldReport fieldReport(report, countFlag);
    // The field loop writes the rest of the report.
    report.ShowDelimiters();
    DispatchRecordFields(record, *parsed, profile, caches, recordNumber, countFlag, markFlag, state,
                         fieldReport);
}

// The record-level sections and the field loop, in their order.
void CheckSections(TextView record, const FormatProfileArguments& profile, CheckCaches& caches,
                   int recordNumber, int countFlag, int markFlag, FieldCheckRecordState& state,
                   RecordReport& report, TextView rawOffsetLine) {
    int stop = 0;
    // Each section's findings, in the run's kept text: every check below replaces it, and
    // no check called from here writes it.
    Text& text = caches.sectionLines;

    int found = 0;
    CheckLineBreak(record, 0, text, found);
    if (!text.empty()) {
        // Even at the start: the report then begins with an empty line.
        report.LineEnd();
        report.Append(text);
        stop = kStopChecks;
    }

    if (stop == 0 && (KindOn(CheckKind::RecordStructure) || KindOn(CheckKind::TagsDefined))) {
        int directoryState = kDirectorySound;
        CheckDirectory(record, 0, text, recordNumber, countFlag, markFlag, directoryState);
        // The bytes have the error, the decoded text shows no structure finding: the
        // error is reported as if seen here (it replaces undefined tags, as it would).
        if (!rawOffsetLine.empty() && KindOn(CheckKind::RecordStructure) &&
            (directoryState == kDirectorySound || directoryState == kDirectoryUndefinedTags)) {
            text = rawOffsetLine;
            directoryState = kDirectoryOffsetError;
            MarkFaultyRecord(markFlag, record, {}, recordNumber);
            Count(countFlag, CheckKind::RecordStructure);
        }
        if (!text.empty()) {
            report.Section(kDirectoryReportHeading, text);
        }
        stop = directoryState;
    }

    if (g_recordEndWithoutFieldEnd == 1) {
        report.Separator();
        report.Append(kRecordEndWithoutFieldEndLine);
        report.LineEnd();
    }

    if (stop == kStopChecks) {
        return;
    }

    if (g_inputEncoding != kRecordEncodingUtf8) {
        CheckNonPrintingChars(record, 0, text, found);
        if (!text.empty()) {
            report.LineEnd();
            report.Append(text);
        }
    }

    if (KindOn(CheckKind::MandatoryFields)) {
        text.clear();
        CheckMandatoryFields(record, caches.fieldLists.Of(profile.mandatoryFields), text);
        if (!text.empty()) {
            report.Section(kMandatoryFieldsReportHeading, text);
            if (markFlag == 1) {
                LogErrorRecordNumber(record, u""sv, recordNumber);
            }
            Count(countFlag, CheckKind::MandatoryFields);
        }
    }

    if (KindOn(CheckKind::NonRepeatableFields)) {
        text.clear();
        CheckNonRepeatableFields(record, caches.fieldLists.Of(profile.nonRepeatableFields), text);
        if (!text.empty()) {
            report.Section(kNonRepeatableFieldsReportHeading, text);
            if (markFlag == 1) {
                LogErrorRecordNumber(record, u""sv, recordNumber);
            }
            Count(countFlag, CheckKind::NonRepeatableFields);
        }
    }

    if (KindOn(CheckKind::Leader)) {
        CheckLeader(record, 0, text);
        if (!text.empty()) {
            // The leader's block stands after an empty line.
            if (!report.IsEmpty()) {
                report.LineEnd();
                report.LineEnd();
            }
            report.Append(kLeaderReportHeading);
            report.LineEnd();
            report.Append(text);
            if (markFlag == 1) {
                LogErrorRecordNumber(record, u"000"sv, recordNumber);
            }
            Count(countFlag, CheckKind::Leader);
        }
    }

    CheckFields(record, profile, caches, recordNumber, countFlag, markFlag, state, report);
}

// Records of these types (authority and classification data) are not checked.
bool IsUncheckedRecordType(TextView record) {
    const char16_t type = CharAt(record, 7);
    return type == u'x' || type == u'y' || type == u'z';
}

}  // namespace

int IsOwnHoldingsRecord(TextView record) {
    // The record under check is in scope with its subfield markers: read from its parse.
    if (const ParsedRecord* parsed = ScopedParseOf(record); parsed != nullptr) {
        FieldView holdings = FieldOfNumber(*parsed, 852);
        if (holdings.empty()) {
            holdings = FieldOfNumber(*parsed, 899);
        }
        return holdings.Subfield(u'a') == kOwnHoldingsInstitution ? 1 : 0;
    }
    TextView holdings = FieldOf(u"852"sv, record);
    if (holdings.empty()) {
        holdings = FieldOf(u"899"sv, record);
    }
    return SubfieldOf(u"a"sv, holdings) == kOwnHoldingsInstitution ? 1 : 0;
}

namespace {

void CheckRecordWith(const LinkIndex* links, TextView record, int recordNumber,
                     const FormatProfileArguments& profile, Text& reportText, int countFlag,
                     int markFlag, int& status, TextView rawOffsetLine) {
    // Every field the checks read is looked up in one parse of the record: the caller's
    // when it has one in scope (the scan of a file), else one made here.
    // A parse of its own comes from the run's pool, so that none is allocated per
    // record once the pool is warm.
    std::optional<RecordParseScope> parseScope;
    if (ScopedParseOf(record) == nullptr) {
        parseScope.emplace(record);
    }
    status = 0;
    g_ownHoldingsRecord = 0;
    if (!InScope(record)) {
        return;
    }
    g_ownHoldingsRecord = IsOwnHoldingsRecord(record);

    // The link selectors of the view offer what the field layout offers for the record.
    if (LinkListsRead()) {
        CollectVolumeAndAnalyticLinks(links, record);
        int linkStatus = 0;
        CollectReciprocalLinks(links, record, linkStatus);
    }

    // What the checks keep from record to record is the run's, in its check state.
    CheckCaches& caches = g_checkState.caches;
    // Nothing writes the settings while a record is checked: the profile's compiled
    // entries are compared with it once for the record, not at every field.
    const ProfileRulesScope rulesScope(caches.profile, profile.ind1Values, profile.ind2Values,
                                       profile.allowedSubfields, profile.mandatorySubfields,
                                       profile.nonRepeatableSubfields);
    FieldCheckRecordState state;
    // Written in the kept buffer, which has room from the records before (no check called
    // from here checks a record).
    RecordReport report(caches.recordReport);
    if (!IsUncheckedRecordType(record)) {
        CheckSections(record, profile, caches, recordNumber, countFlag, markFlag, state, report,
                      rawOffsetLine);
    }

    if (countFlag == 1) {
        if (state.codedFieldFindings) {
            ++g_errorRecordsByCheckKind[CheckKind::CodedFields];
        }
        if (state.contentFindings) {
            ++g_errorRecordsByCheckKind[CheckKind::FieldContents];
        }
    }
    // Subfields quoted from the record read as $a, $b and so on (unless the field loop
    // has shown them as it wrote).
    if (!report.DelimitersShown()) {
        ReplaceChar(report.Buffer(), kSubfieldMarker, u'$');
    }
    if (markFlag == 0) {
        // A caller that keeps its text from record to record has room for the report:
        // the two buffers change places instead of the report being copied, and the
        // kept one still has room for the next record's.
        if (reportText.capacity() >= report.Buffer().size()) {
            reportText.swap(report.Buffer());
        } else {
            reportText.assign(report.Buffer());
        }
    } else {
        // Marking is the result: the record has gone to the list of faulty records.
        reportText.clear();
    }
}

}  // namespace

void CheckRecord(const LinkIndex* links, TextView record, int recordNumber,
                 const FormatProfileArguments& profile, Text& reportText, int countFlag,
                 int markFlag, int& status) {
    CheckRecordWith(links, record, recordNumber, profile, reportText, countFlag, markFlag, status,
                    {});
}

void CheckRecordAfterRawCheck(const LinkIndex* links, TextView record, RawRecordView raw,
                              int rawState, int recordNumber, const FormatProfileArguments& profile,
                              Text& reportText, int countFlag, int markFlag, int& status) {
    Text rawLine;
    if (rawState == kRawOffsetError) {
        Text rawReport;
        int again = 0;
        CheckRawRecordStructure(links, raw, 0, rawReport, recordNumber, 0, 0, again);
        Text lineEnd = g_lineEndCr;
        lineEnd += g_lineEndLf;
        rawLine = rawReport.substr(0, rawReport.find(lineEnd));
    }
    CheckRecordWith(links, record, recordNumber, profile, reportText, countFlag, markFlag, status,
                    rawLine);
}

void CheckRecord(const LinkIndex* links, TextView record, int recordNumber,
                 TextView mandatoryFields, TextView nonRepeatableFields,
                 const ProfileColumn& ind1Values, const ProfileColumn& ind2Values,
                 const ProfileColumn& allowedSubfields, const ProfileColumn& mandatorySubfields,
                 const ProfileColumn& nonRepeatableSubfields, Text& reportText, int countFlag,
                 int markFlag, int& status) {
    const FormatProfileArguments profile{
        mandatoryFields,    nonRepeatableFields,   ind1Values, ind2Values, allowedSubfields,
        mandatorySubfields, nonRepeatableSubfields};
    CheckRecord(links, record, recordNumber, profile, reportText, countFlag, markFlag, status);
}

Text CheckRecordWithDefaultSettings(TextView record) {
    // The built-in settings on every call: whatever ran before (a test, a settings change)
    // may have put others in force, and the report must not depend on it.
    SetDefaultSettings();
    SetDefaultFormatProfile();
    RecordLengthScope lengthScope(static_cast<int>(record.size()));
    Text report;
    int status = 0;
    CheckRecord(nullptr, record, 1, ProfileInForce(), report, 1, 0, status);
    return report;
}

}  // namespace vorlane
