// Which coded-data check serves which tag, for the record check and the link field check.
#include <iterator>

#include "checks/check_kinds_access.h"
#include "checks/check_report.h"
#include "checks/coded_fields.h"
#include "checks/value_checks.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

using CodedCheck = void (*)(TextView record, TextView fieldData, int errNo, int& errNoOut,
                            Text& out);

// Gives a check that needs no record the CodedCheck signature. The check is a template argument,
// so each instantiation is a plain function whose address can stand in the constant table.
template <void (*Check)(TextView, int, int&, Text&)>
void WithoutRecord(TextView /*record*/, TextView fieldData, int errNo, int& errNoOut, Text& out) {
    Check(fieldData, errNo, errNoOut, out);
}

// Turns the leader's level into the flag CheckField105 takes: '1' at index 8 gives 0, another
// character gives 1. A record of eight characters or fewer gives 1 too, without being indexed.
void Check105InRecord(TextView record, TextView fieldData, int errNo, int& errNoOut, Text& out) {
    // Leader position 8, the hierarchical level: 1 is the record of a whole set.
    const int notHierarchyLevel1 = (record.size() > 8 && record[8] == u'1') ? 0 : 1;
    CheckField105(fieldData, notHierarchyLevel1, errNo, errNoOut, out);
}

struct CodedCheckEntry {
    TextView tag;
    CodedCheck check;
};

// The one place that ties a tag to its check: the lookup, the kind query and
// RunEveryCodedFieldCheck all go by it, and its order is the order of the reports in the last. A
// new tag falls under kCheckKindCodedFields unless CodedFieldCheckKind excepts it, as it does 801.
constexpr CodedCheckEntry kCodedChecks[] = {
    {u"100", &CheckField100},
    {u"101", &WithoutRecord<CheckField101>},
    {u"102", &WithoutRecord<CheckField102>},
    {u"105", &Check105InRecord},
    {u"106", &CheckField106},
    {u"110", &WithoutRecord<CheckField110>},
    {u"115", &WithoutRecord<CheckField115>},
    {u"116", &WithoutRecord<CheckField116>},
    {u"117", &WithoutRecord<CheckField117>},
    {u"120", &WithoutRecord<CheckField120>},
    {u"121", &WithoutRecord<CheckField121>},
    {u"122", &WithoutRecord<CheckField122>},
    {u"123", &WithoutRecord<CheckField123>},
    {u"124", &WithoutRecord<CheckField124>},
    {u"125", &WithoutRecord<CheckField125>},
    {u"126", &WithoutRecord<CheckField126>},
    {u"127", &WithoutRecord<CheckField127>},
    {u"128", &WithoutRecord<CheckField128>},
    {u"130", &WithoutRecord<CheckField130>},
    {u"131", &WithoutRecord<CheckField131>},
    {u"135", &WithoutRecord<CheckField135>},
    {u"139", &WithoutRecord<CheckField139>},
    {u"140", &WithoutRecord<CheckField140>},
    {u"141", &WithoutRecord<CheckField141>},
    {u"145", &WithoutRecord<CheckField145>},
    {u"146", &WithoutRecord<CheckField146>},
    {u"181", &WithoutRecord<CheckField181>},
    {u"182", &WithoutRecord<CheckField182>},
    {u"801", &WithoutRecord<CheckField801>},
};

const CodedCheckEntry* FindCodedCheck(TextView tag) {
    // The whole tag must match, so a shorter or longer text finds nothing. The pointer stays
    // valid, since the table is constant and static.
    for (const CodedCheckEntry& entry : kCodedChecks) {
        if (entry.tag == tag) {
            return &entry;
        }
    }
    return nullptr;
}

// Gives g_ownHoldingsRecord back on every path.
class OwnHoldingsScope {
  public:
    explicit OwnHoldingsScope(int value) : saved_(g_ownHoldingsRecord) {
        g_ownHoldingsRecord = value;
    }
    ~OwnHoldingsScope() { g_ownHoldingsRecord = saved_; }
    // A copy would restore the saved value a second time, perhaps over a newer one.
    OwnHoldingsScope(const OwnHoldingsScope&) = delete;
    OwnHoldingsScope& operator=(const OwnHoldingsScope&) = delete;

  private:
    int saved_;
};

// The line feed follows an empty report too, so each check keeps its place in the joined text.
void AppendReport(Text& all, TextView report) {
    all += report;
    all += u'\n';
}

}  // namespace

bool CheckCodedField(TextView tag, TextView record, TextView fieldData, int errNo, int& errNoOut,
                     Text& out) {
    const CodedCheckEntry* entry = FindCodedCheck(tag);
    if (entry == nullptr) {
        errNoOut = errNo;
        out.clear();
        return false;
    }
    entry->check(record, fieldData, errNo, errNoOut, out);
    return true;
}

bool HasCodedFieldCheck(TextView tag) {
    return FindCodedCheck(tag) != nullptr;
}

int CodedFieldCheckKind(TextView tag) {
    if (!HasCodedFieldCheck(tag)) {
        return -1;
    }
    return tag == u"801"sv ? -1 : kCheckKindCodedFields;
}

Text RunEveryCodedFieldCheck(TextView record, TextView fieldData) {
    Text all;
    Text report;
    int last = 0;
    // The scope ends with each pass, so the flag regains its former value before the next pass and
    // after the last.
    for (int own : {0, 1}) {
        OwnHoldingsScope scope(own);
        for (const CodedCheckEntry& entry : kCodedChecks) {
            entry.check(record, fieldData, 3, last, report);
            AppendReport(all, report);
        }
        // The table's entry takes the level from the record; this call passes 0, so the level 1
        // case of 105 runs whatever the record holds.
        CheckField105(fieldData, 0, 0, last, report);
        AppendReport(all, report);

        const TextView a = SubfieldOf(u"a"sv, fieldData);
        CheckDate(a, 0, 8, last, report, 1950, 9999);
        AppendReport(all, report);
        // The same date check with the length taken from $a itself and the range opened down to 1,
        // beside the fixed 8 and 1950 above.
        CheckDate(a, 0, static_cast<int>(a.size()), last, report, 1, 9999);
        AppendReport(all, report);
        CheckTime(a, 0, 6, last, report);
        AppendReport(all, report);
        CheckLanguageCode(a, u"a"sv, 0, last, report);
        AppendReport(all, report);
        CheckCountryCode(a, u"a"sv, 0, last, report);
        AppendReport(all, report);
        CheckRelatorCode(a, 0, last, report);
        AppendReport(all, report);
    }
    return all;
}

}  // namespace vorlane
