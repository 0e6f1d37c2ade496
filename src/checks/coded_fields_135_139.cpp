// Fields 135 (electronic resources) and 139, both a single coded $a.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

constexpr CodedRule kRules135a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcduvz|",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcduvz|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcfhjmoruz|",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcfhjmoruz|'"},
    PositionRule{.pos = 2,
                 .literal = u"abcgmnuz|",
                 .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcgmnuz|'"},
    PositionRule{.pos = 3,
                 .literal = u"aegijnouvz|",
                 .tail = u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'aegijnouvz|'"},
    PositionRule{.pos = 4,
                 .literal = u"au| ",
                 .own = u"au|- ",
                 .tail = u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'au| '"},
    // The image bit depth: a number from 1 to 999, or mmm (multiple), nnn (not applicable)
    // and --- (unknown).
    StretchRule{.first = 5,
                .last = 7,
                .exact = {u"mmm", u"nnn"sv, u"---"},
                .numbers = StretchNumbers::kInRange,
                .min = 1,
                .max = 999,
                .tail = u"' в поз.5-7 подполя '$a' недопустимо. Допустимы следующие значения: "
                        u"Цифры (число в диапазоне от 1 до 999), символы 'mmm', 'nnn' или '---'"},
    PositionRule{.pos = 8,
                 .literal = u"amu|",
                 .tail = u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'amu|'"},
    PositionRule{.pos = 9,
                 .literal = u"anpu|",
                 .tail = u"' в поз.9 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'anpu|'"},
    PositionRule{.pos = 10,
                 .literal = u"abcdmnu|",
                 .tail = u"' в поз.10 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdmnu|'"},
    PositionRule{.pos = 11,
                 .literal = u"abdmu|",
                 .tail = u"' в поз.11 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abdmu|'"},
    PositionRule{.pos = 12,
                 .literal = u"anpru|",
                 .tail = u"' в поз.12 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'anpru|'"},
};

// The seven positions of 139 $a, where the place decides how '|' is treated. The lists for
// positions 0 and 1 leave it out, position 3 may hold it just when position 2 does, and positions
// 4-6 must read '|||'. So 'a' at 2 with '|' at 3 calls for the .fillForbidden text, and '|' at 2
// with 'a' at 3 for .fillRequired. The list for position 3 keeps '|' because position 2, not the
// list, settles whether it fits there.
constexpr CodedRule kRules139a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdegijkluz",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdegijkluz'"},
    PositionRule{.pos = 1,
                 .literal = u"abcdz ",
                 .own = u"abcdz- ",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdz '"},
    FillDependency{
        .head = {.pos = 2,
                 .literal = u"abcdefghijklmnopqrstvwz",
                 .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnopqrstvwz|'"},
        .dependents = {.first = 3,
                       .last = 3,
                       .literal = u"abcdefghijklmnopqrstvwz| ",
                       .own = u"abcdefghijklmnopqrstvwz|- ",
                       .tail = u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                               u"'abcdefghijklmnopqrstvwz| '"},
        .fillRequired = u"В поз.3 должен стоять символ '|', так как этот символ стоит в поз.2",
        .fillForbidden =
            u"В поз.3 не должен стоять символ '|', так как этот символ не стоит в поз.2",
    },
    StretchRule{.first = 4,
                .last = 6,
                .exact = {u"|||"},
                .tail = u"' в поз.4-6 подполя '$a' недопустимо. Допустимы следующие значения: "
                        u"'|||'"},
};

// The length is one more than 12, the last position in kRules135a, since positions count from
// zero; a rule added past the end needs a new length here as well.
constexpr CodedSubfield k135a{.code = u'a', .length = 13, .rules = kRules135a};
// 139 $a is examined also when it is missing: the field says nothing without it.
constexpr CodedSubfield k139a{
    .code = u'a', .length = 7, .rules = kRules139a, .examineWhenEmpty = true};

}  // namespace

// Runs the table of $a through one report builder. The builder starts from the caller's errNo, and
// both outputs are filled at the end by Finish.
void CheckField135(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k135a, fieldData, report);
    report.Finish(errNoOut, out);
}

// Same sequence as CheckField135, but k139a sets examineWhenEmpty, so a field without $a still
// goes through the rules.
void CheckField139(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k139a, fieldData, report);
    report.Finish(errNoOut, out);
}

// Pairs each field tag with the same descriptor its check uses, so a change to a rule table shows
// in both places. The pointers stay valid after the return because the descriptors are namespace
// constants with static storage.
std::vector<CodedSubfieldTable> CodedSubfieldTables135To139() {
    return {{u"135", &k135a}, {u"139", &k139a}};
}

}  // namespace vorlane
