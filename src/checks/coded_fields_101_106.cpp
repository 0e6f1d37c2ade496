// Fields 101 (language), 102 (country of publication) and 106 (form of item): codes in
// their subfields rather than positions.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "checks/value_checks.h"
#include "record/subfields.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;

void CheckField101(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    // Each subfield's lines, replaced by the check of the next.
    LentReportText lines;
    ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
        int last = 0;
        CheckLanguageCode(value, code, report.Number(), last, *lines);
        report.Join(*lines, last);
    });
    report.Finish(errNoOut, out);
}

void CheckField102(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    // Each subfield's lines, replaced by the check of the next.
    LentReportText lines;
    ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
        // $b holds local codes of the region, $2 their source: only $a is a country.
        if (code != u"a"sv) {
            return;
        }
        int last = 0;
        CheckCountryCode(value, code, report.Number(), last, *lines);
        report.Join(*lines, last);
    });
    report.Finish(errNoOut, out);
}

void CheckField106(TextView record, TextView fieldData, int errNo, int& errNoOut, Text& out) {
    constexpr PositionRule kForm{
        .literal = u"defghijrstz",
        .tail = u" в подполе недопустимо. Допустимы следующие значения: 'defghijrstz'",
        .head = u"Значение кода ",
    };
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    if (!a.empty()) {
        ApplyPositionRule(kForm, a, report);
        // An electronic resource needs its access: 856, or 337 for the system requirements.
        if (a[0] == u's' && FieldOf(u"337"sv, record).empty() &&
            FieldOf(u"856"sv, record).empty()) {
            report.Add(
                u"При значение кода в 106 поле в подполе 'a', равном 's', необходимо наличие поля "
                u"856 или 337"sv);
        }
    }
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
