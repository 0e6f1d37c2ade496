// Fields 126 (sound recordings, physical characteristics) and 130 (microforms).
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
namespace {

// Used by position 0 of $a in both 126 and 130, so a code added here becomes part of both fields.
// If the two lists ever have to differ, give each field its own constant.
constexpr TextView kSharedPosition0Literal = u"abcdefghz|";
// The text names position 0 and '$a', so it fits only a rule for that place. It also repeats the
// list above and has to change with it.
constexpr TextView kSharedPosition0Tail =
    u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'abcdefghz|'";

// Positions 0 to 14 are covered once each. Position 7 is a head for 8-12: its list has neither the
// fill character nor a blank, while the dependents' list adds both to the same letters. The two
// fill texts state the tie: '|' at 8-12 goes with '|' at 7, so "a" at 7 and '|' at 9 do not belong
// together. The own list holds a further '-', which the message does not name. The fill texts
// spell out the positions by hand, so moving first or last means rewriting them too.
constexpr CodedRule kRules126a[] = {
    PositionRule{.pos = 0, .literal = kSharedPosition0Literal, .tail = kSharedPosition0Tail},
    PositionRule{.pos = 1,
                 .literal = u"abcdghiklmnopqruxz|",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdghiklmnopqruxz|'"},
    PositionRule{.pos = 2,
                 .literal = u"abcu|",
                 .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcu|'"},
    PositionRule{.pos = 3,
                 .literal = u"abuxz|",
                 .tail = u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abuxz|'"},
    PositionRule{.pos = 4,
                 .literal = u"abcdefghjosuxz|",
                 .tail = u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghjosuxz|'"},
    PositionRule{.pos = 5,
                 .literal = u"abcdefuxz|",
                 .tail = u"' в поз.5 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefuxz|'"},
    PositionRule{.pos = 6,
                 .literal = u"abcdefghuxz|",
                 .tail = u"' в поз.6 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuxz|'"},
    FillDependency{
        .head = {.pos = 7,
                 .literal = u"abcdefghijklrsz",
                 .tail = u"' в поз.7 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklrsz'"},
        .dependents = {.first = 8,
                       .last = 12,
                       .literal = u"abcdefghijklrsz| ",
                       .own = u"abcdefghijklrsz|- ",
                       .tail = u"' в поз.8-12 подполя '$a' недопустимо. Допустимы следующие "
                               u"значения: 'abcdefghijklrsz| '"},
        .fillRequired = u"В поз.8,9,10,11 и 12 подполя '$a' должен стоять символ '|', так как этот "
                        u"символ стоит в поз.7",
        .fillForbidden = u"В поз.8,9,10,11 и 12 подполя '$a' не должен стоять символ '|', так как "
                         u"этот символ не стоит в поз.7",
    },
    PositionRule{.pos = 13,
                 .literal = u"abcuz|",
                 .tail = u"' в поз.13 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuz|'"},
    PositionRule{.pos = 14,
                 .literal = u"abcdefghuxz|",
                 .tail = u"' в поз.14 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuxz|'"},
};

// Position 0 holds the same letters as positions 6 and 14 of $a, but it is a separate rule with
// its own message, so editing one leaves the others as they were. The lists are not plain ranges:
// position 1 skips f, and position 2 has x but no z.
constexpr CodedRule kRules126b[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghuxz|",
                 .tail = u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuxz|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcdeghijkluxz|",
                 .tail = u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdeghijkluxz|'"},
    PositionRule{.pos = 2,
                 .literal = u"abux|",
                 .tail = u"' в поз.2 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abux|'"},
};

// Unlike 126 $a, this table has no head and dependents, so the fill character at one position puts
// no demand on another. Each single-character list includes '|', but the stop characters of 4-6
// are just u and a blank. Those three positions form one rule because a stop character matters for
// what comes after it: "015" is digits throughout, while "15u" ends in an unknown digit.
constexpr CodedRule kRules130a[] = {
    PositionRule{.pos = 0, .literal = kSharedPosition0Literal, .tail = kSharedPosition0Tail},
    PositionRule{.pos = 1,
                 .literal = u"abdu|",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abdu|'"},
    PositionRule{.pos = 2,
                 .literal = u"adfghlmopuz|",
                 .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'adfghlmopuz|'"},
    PositionRule{.pos = 3,
                 .literal = u"abcdeuv|",
                 .tail = u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdeuv|'"},
    // The reduction ratio: digits, the rest of it unknown (u) or left blank.
    DigitRunRule{.first = 4,
                 .last = 6,
                 .stopChars = u"u ",
                 .tail = u"' в поз.4-6 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'Цифры, символ 'u' или пробел'"},
    PositionRule{.pos = 7,
                 .literal = u"abuv|",
                 .tail = u"' в поз.7 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abuv|'"},
    PositionRule{.pos = 8,
                 .literal = u"abcuvxz|",
                 .tail = u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuvxz|'"},
    PositionRule{.pos = 9,
                 .literal = u"abcuv|",
                 .tail = u"' в поз.9 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuv|'"},
    PositionRule{.pos = 10,
                 .literal = u"abux|",
                 .tail = u"' в поз.10 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abux|'"},
};

// Position 14 is the last in kRules126a, hence 15. The number is set by hand and must follow the
// table when positions are added.
constexpr CodedSubfield k126a{.code = u'a', .length = 15, .rules = kRules126a};
constexpr CodedSubfield k126b{.code = u'b', .length = 3, .rules = kRules126b};
// The eleven characters are eight single codes at 0-3 and 7-10 plus the three-character run at
// 4-6.
constexpr CodedSubfield k130a{.code = u'a', .length = 11, .rules = kRules130a};

}  // namespace

// The subfields are examined independently: no rule compares $a with $b, and both add to one
// report, with $a going first. The two tables are the ones CodedSubfieldTables126To130 returns, so
// the check and the returned list cannot drift apart in their codes.
void CheckField126(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k126a, fieldData, report);
    CheckCodedSubfield(k126b, fieldData, report);
    report.Finish(errNoOut, out);
}

void CheckField130(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k130a, fieldData, report);
    // The outputs are passed to this call alone, so an early return added above it would leave the
    // caller's number and text unset by this check.
    report.Finish(errNoOut, out);
}

// A new table has to be added in two places, here and in the CheckField function of its field,
// since neither reads the other. The entries point to namespace-scope constants, which outlive the
// returned vector.
std::vector<CodedSubfieldTable> CodedSubfieldTables126To130() {
    return {{u"126", &k126a}, {u"126", &k126b}, {u"130", &k130a}};
}

}  // namespace vorlane
