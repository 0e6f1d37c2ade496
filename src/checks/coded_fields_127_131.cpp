// Fields 127 (duration of sound recordings and music), 128 (form of musical work and key)
// and 131 (cartographic materials, geodetic and grid coordinates).
#include <algorithm>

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
namespace {

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

constexpr LengthClass kLengths131[] = {
    {.codes = u"acdefgj", .minLength = 2, .maxLength = 2, .ending = u" должна быть равна 2 байтам"},
    {.codes = u"b", .minLength = 3, .maxLength = 3, .ending = u" должна быть равна 3 байтам"},
    {.codes = u"hikl", .minLength = 1, .maxLength = 4, .ending = u" должна быть не более 4 байтов"},
};

}  // namespace

void CheckField127(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    if (!SubfieldOf(u"a"sv, fieldData).empty()) {
        ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
            if (code != u"a"sv) {
                return;
            }
            int last = 0;
            Text lines;
            CheckTime(value, report.Number(), 6, last, lines);
            report.Join(lines, last);
        });
    }
    report.Finish(errNoOut, out);
}

void CheckField128(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    if (!a.empty()) {
        if (a.size() != 3) {
            AddLengthMessage(report, u'a', 3);
        }
        const TextView form = TextView(a).substr(0, 3);
        if (std::any_of(form.begin(), form.end(), IsDecimalDigit)) {
            report.Add(u"Код в подполе '$a' не должен содержать цифру"sv);
        }
    }
    const TextView d = SubfieldOf(u"d"sv, fieldData);
    if (!d.empty()) {
        if (d.size() > 3) {
            report.Add(u"Длина подполя '$d' должна быть в диапазоне от 1 до 3 байтам"sv);
        }
        // Only a value that begins with two digits carries a number to bound.
        if (d.size() >= 2 && IsDecimalDigit(d[0]) && IsDecimalDigit(d[1])) {
            const int number = (d[0] - u'0') * 10 + (d[1] - u'0');
            if (number < 1 || number > 13) {
                report.Add(
                    u"Цифровой код в подполе '$d' должен быть в диапазоне от '01' до '13'"sv);
            }
        }
    }
    report.Finish(errNoOut, out);
}

void CheckField131(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckLengthClasses(kLengths131, fieldData, report);
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
