// Fields 121 (cartographic materials, physical characteristics) and 122 (time period of
// item content).
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "checks/value_checks.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

// Positions 0 to 8 are covered once each: single codes at 0 and 5-8, a pair at 3-4, and a head at
// 1 whose only dependent is 2, which is why first and last are both 2 there. The head's list has
// no fill character; the dependent's list adds '|' and a blank to the same five letters.
constexpr CodedRule kRules121a[] = {
    PositionRule{
        .pos = 0,
        .literal = u"ab|",
        .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'ab|'"},
    FillDependency{
        .head = {.pos = 1,
                 .literal = u"abcde",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcde'"},
        .dependents = {.first = 2,
                       .last = 2,
                       .literal = u"abcde| ",
                       .own = u"abcde|- ",
                       .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                               u"'abcde| '"},
        .fillRequired = u"В поз.2 должен стоять символ '|', так как этот симовол стоит в поз.1",
        .fillForbidden =
            u"В поз.2 не должен стоять символ '|', так как этот символ не стоит в поз.1",
    },
    PairRule{.pos = 3,
             .pairs = u"aaabacadaeafagahaiajakapauazbabbbcbdbz||",
             .tail =
                 u"' в поз.3-4 подполя '$a' недопустимо. Допустимы следующие значения: 'aa ab ac "
                 u"ad ae af ag ah ai aj ak ap au az ba bb bc bd bz ||'"},
    PositionRule{.pos = 5,
                 .literal = u"abcduyz|",
                 .tail = u"' в поз.5 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcduyz|'"},
    PositionRule{.pos = 6,
                 .literal = u"abcdy|",
                 .tail = u"' в поз.6 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdy|'"},
    PositionRule{.pos = 7,
                 .literal = u"abcx|",
                 .tail = u"' в поз.7 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcx|'"},
    PositionRule{.pos = 8,
                 .literal = u"abcdez|",
                 .tail = u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdez|'"},
};

// Position 2-3 is one rule because its two characters have meaning only together: "07" is a number
// and "xx" is an exact value, but "7x" is neither. Positions 5 and 6 switch the cyrillic member
// off; their lists are digits and signs, apart from one x at position 6.
constexpr CodedRule kRules121b[] = {
    PositionRule{
        .pos = 0,
        .literal = u"abc|",
        .tail = u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: 'abc|'"},
    PositionRule{
        .pos = 1,
        .literal = u"abc|",
        .tail = u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: 'abc|'"},
    // A number of two digits, "xx" when it does not apply, or the fill characters.
    StretchRule{.first = 2,
                .last = 3,
                .exact = {u"xx", u"||"},
                .numbers = StretchNumbers::kAllDigits,
                .tail = u"' в поз.2-3 подполя '$b' недопустимо. Допустимы следующие значения: "
                        u"'цифры (число от 0 до 99), символы 'xx' или символы-заполнители '||'"},
    PositionRule{.pos = 4,
                 .literal = u"abcd|",
                 .tail = u"' в поз.4 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcd|'"},
    PositionRule{.pos = 5,
                 .literal = u"12345678|",
                 .tail = u"' в поз.5 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'12345678|'",
                 .cyrillic = false},
    PositionRule{.pos = 6,
                 .literal = u"-123456789+x|",
                 .tail = u"' в поз.6 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'-123456789+x|'",
                 .cyrillic = false},
    PositionRule{.pos = 7,
                 .literal = u"cimdhkx|",
                 .tail = u"' в поз.7 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'cimdhkx|'"},
};

constexpr CodedSubfield k121a{.code = u'a', .length = 9, .rules = kRules121a};
// The subfields of 121 have separate lengths, 9 for $a and 8 for $b, each being the last position
// of its rules plus one.
constexpr CodedSubfield k121b{.code = u'b', .length = 8, .rules = kRules121b};

// No position is set because CheckField122 cuts out the character itself and passes it in with the
// rule. It stands alone, outside any CodedSubfield, since $a of 122 varies in length and a
// fixed-length table would not fit it.
constexpr PositionRule kRule122Code{
    .literal = u"cd",
    .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'cd'"};

// Past the date's ten positions (year, month, day, hour) the field defines nothing; the
// length message covers the excess, and the date is checked as far as it is defined.
constexpr int kLongest122Date = 10;

}  // namespace

void CheckField121(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k121a, fieldData, report);
    // Both subfields write to the same report, so $a and $b share one run of messages and a defect
    // in $a does not keep $b from being examined.
    CheckCodedSubfield(k121b, fieldData, report);
    report.Finish(errNoOut, out);
}

void CheckField122(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    // An empty result skips every check, so a field without a value in $a gets no message. The
    // test also protects the substr below, which starts at 1 and needs at least one character.
    if (!a.empty()) {
        // One code character plus a date of 4 to 10 characters gives 5 to 11. A wrong length is
        // reported but does not stop the checks that follow.
        if (a.size() < 5 || a.size() > 11) {
            report.Add(u"Длина подполя '$a' должна быть не менее 5 и не более 11 байтов"sv);
        }
        ApplyPositionRule(kRule122Code, PositionValue(a, 0), report);
        // For "c1998" the date is "1998". With 13 characters in $a, only those at 1 to 10 are
        // taken. With a single character the date is empty.
        const TextView date = TextView(a).substr(1, kLongest122Date);
        int last = 0;
        Text lines;
        // The current number is read here, after the length and code checks have added their
        // messages, so this call must stay below them. The cast cannot lose anything, as the date
        // has at most ten characters.
        CheckDate(date, report.Number(), static_cast<int>(date.size()), last, lines, 1, 9999);
        // CheckDate fills its own text and last number, apart from the report; without this step
        // its messages would be lost.
        report.Join(lines, last);
    }
    report.Finish(errNoOut, out);
}

std::vector<CodedSubfieldTable> CodedSubfieldTables121To122() {
    // Tag 121 appears twice because an entry describes one subfield, not one field. Field 122 has
    // no entry: its check is written out in code and has no table to offer.
    return {{u"121", &k121a}, {u"121", &k121b}};
}

}  // namespace vorlane
