// Fields 181 and 182 (content form and media type) and the date of cataloguing in 801.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "checks/value_checks.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {

using namespace std::string_view_literals;
namespace {

// The literals admit '|', which no list shown to the cataloguer mentions.
constexpr CodedRule kRules181a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghimz|",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghimz'"},
    PositionRule{.pos = 1,
                 .literal = u"01234 |",
                 .own = u"01234- |",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'01234 '"},
};

constexpr CodedRule kRules181b[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcx |",
                 .own = u"abcx- |",
                 .tail = u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcx '"},
    PositionRule{.pos = 1,
                 .literal = u"abx |",
                 .own = u"abx- |",
                 .tail = u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abx '"},
    PositionRule{.pos = 2,
                 .literal = u"23x |",
                 .own = u"23x- |",
                 .tail = u"' в поз.2 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'23x '"},
    PositionRule{.pos = 3,
                 .literal = u"abcde |",
                 .own = u"abcde- |",
                 .tail = u"' в поз.3 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcde '"},
    PositionRule{.pos = 4,
                 .literal = u"abcde |",
                 .own = u"abcde- |",
                 .tail = u"' в поз.4 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcde '"},
    PositionRule{.pos = 5,
                 .literal = u"abcde |",
                 .own = u"abcde- |",
                 .tail = u"' в поз.5 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcde '"},
};

// 182 $a: only its first character, the media type, is a code.
constexpr CodedRule kRules182a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefgmnz",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefgmnz'"},
};

constexpr CodedSubfield k181a{
    .code = u'a', .length = 2, .rules = kRules181a, .fillOnlyMessage = false};
constexpr CodedSubfield k181b{
    .code = u'b', .length = 6, .rules = kRules181b, .fillOnlyMessage = false};
constexpr CodedSubfield k182a{.code = u'a', .rules = kRules182a, .fillOnlyMessage = false};

}  // namespace

void CheckField181(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k181a, fieldData, report);
    CheckCodedSubfield(k181b, fieldData, report);
    report.Finish(errNoOut, out);
}

void CheckField182(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k182a, fieldData, report);
    report.Finish(errNoOut, out);
}

namespace {

// The date check of 801 on its first $c.
void CheckField801Date(TextView c, int errNo, int& errNoOut, Text& out) {
    if (c.empty()) {
        errNoOut = errNo;
        out.clear();
        return;
    }
    // The clock is read for a date there is to check.
    CheckDate(c, errNo, 8, errNoOut, out, 1950, CurrentUtcYear());
}

}  // namespace

void CheckField801(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckField801Date(SubfieldOf(u"c"sv, fieldData), errNo, errNoOut, out);
}

void CheckParsedField801(const FieldView& field, int errNo, int& errNoOut, Text& out) {
    CheckField801Date(field.Subfield(u'c'), errNo, errNoOut, out);
}

std::vector<CodedSubfieldTable> CodedSubfieldTables181To801() {
    return {{u"181", &k181a}, {u"181", &k181b}, {u"182", &k182a}};
}

}  // namespace vorlane
