// Field 140, antiquarian item, general: the 28 positions of $a.
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
namespace {

// The message ends for the four flag positions differ in the position number alone. Each begins
// with the quote that closes the rejected value, so the value has to be placed directly before it.
// The number in the text is not derived from .pos: a flag moved to another position needs its text
// changed too.
constexpr TextView kFlagTail22 =
    u"' в поз.22 подполя '$a' недопустимо. Допустимы следующие значения: '01'";
constexpr TextView kFlagTail23 =
    u"' в поз.23 подполя '$a' недопустимо. Допустимы следующие значения: '01'";
constexpr TextView kFlagTail24 =
    u"' в поз.24 подполя '$a' недопустимо. Допустимы следующие значения: '01'";
constexpr TextView kFlagTail25 =
    u"' в поз.25 подполя '$a' недопустимо. Допустимы следующие значения: '01'";

// The rules cover positions 0-27 without gap or overlap: 0-3, 4-7, 8, 9-16, 17-18, 19, 20, 21,
// 22-25 and 26-27. In the first two groups one code governs the three after it; at 9-16 the pair
// at 9-10 governs the pairs at 11-12, 13-14 and 15-16. Pair lists are written without separators,
// two characters to an entry, so they must keep an even length. In the list for 17-18, 'ab'
// followed by 'ca' also contains the letters 'bc', but 'bc' straddles two entries and is no code,
// as the quoted list shows.
constexpr CodedRule kRules140a[] = {
    FillDependency{
        .head = {.pos = 0,
                 .literal = u"abcdefghijklmnoyz",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnoyz'"},
        .dependents = {.first = 1,
                       .last = 3,
                       .literal = u"abcdefghijklmnoyz| ",
                       .own = u"abcdefghijklmnoyz|- ",
                       .tail = u"' в поз.1-3 подполя '$a' недопустимо. Допустимы следующие "
                               u"значения: 'abcdefghijklmnoyz| '"},
        .fillRequired = u"В поз.1,2 и 3 подполя '$a' должен стоять символ '|', так как этот символ "
                        u"стоит в поз.0",
        .fillForbidden = u"В поз.1,2 и 3 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.0",
    },
    FillDependency{
        .head = {.pos = 4,
                 .literal = u"aghijklmnoyz",
                 .tail = u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'aghijklmnoyz'"},
        .dependents = {.first = 5,
                       .last = 7,
                       .literal = u"aghijklmnoyz| ",
                       .own = u"aghijklmnoyz|- ",
                       .tail = u"' в поз.5-7 подполя '$a' недопустимо. Допустимы следующие "
                               u"значения: 'aghijklmnoyz| '"},
        .fillRequired = u"В поз.5,6 и 7 подполя '$a' должен стоять символ '|', так как этот символ "
                        u"стоит в поз.4",
        .fillForbidden = u"В поз.5,6 и 7 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.4",
    },
    PositionRule{.pos = 8,
                 .literal = u"abcdeuvz|",
                 .tail = u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdeuvz|'"},
    PairHeadDependency{
        .head = {.pos = 9,
                 .pairs = u"aaabadaebabbcadadbeafafbfcfefffggahaiajakakbkclamanazz",
                 .tail =
                     u"' в поз.9-10 подполя '$a' недопустимо. Допустимы следующие значения: "
                     u"'aa ab ad ae ba bb ca da db ea fa fb fc fe ff fg ga ha ia ja ka kb kc la "
                     u"ma na zz'"},
        .lastDependent = 16,
        .dependents = {.first = 11,
                       .last = 16,
                       .pairs = u"aaabadaebabbcadadbeafafbfcfefffggahaiajakakbkclamanazz||  ",
                       .own = u"aaabadaebabbcadadbeafafbfcfefffggahaiajakakbkclamanazz||--  ",
                       .tail = u"' в поз.11-16 подполя '$a' недопустимо. Допустимы следующие "
                               u"значения: 'aa ab ad ae ba bb ca da db ea fa fb fc fe ff fg ga ha "
                               u"ia ja ka kb kc la ma na zz ||  '"},
        .fillRequired = u"В поз.10-16 подполя '$a' должен стоять символ '|', так как этот символ "
                        u"стоит в поз.9-10",
        .fillForbidden = u"В поз.11-16 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.9-10",
    },
    PairRule{.pos = 17,
             .pairs = u"aaabcadaeaebecedefegeheiejfagahaiajalalblcldlelflglhlimayyzz||",
             .tail =
                 u"' в поз.17-18 подполя '$a' недопустимо. Допустимы следующие значения: 'aa ab "
                 u"ca da ea eb ec ed ef eg eh ei ej fa ga ha ia ja la lb lc ld le lf lg lh li ma "
                 u"yy zz ||'"},
    PositionRule{.pos = 19,
                 .literal = u"abcdyz|",
                 .tail = u"' в поз.19 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdyz|'"},
    PositionRule{.pos = 20,
                 .literal = u"abcdez|",
                 .tail = u"' в поз.20 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdez|'"},
    PositionRule{.pos = 21,
                 .literal = u"abcdez|",
                 .tail = u"' в поз.21 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdez|'"},
    // Four flags that must be set one way or the other, never left to the fill character.
    PositionRule{.pos = 22, .literal = u"01", .tail = kFlagTail22, .cyrillic = false},
    PositionRule{.pos = 23, .literal = u"01", .tail = kFlagTail23, .cyrillic = false},
    PositionRule{.pos = 24, .literal = u"01", .tail = kFlagTail24, .cyrillic = false},
    PositionRule{.pos = 25, .literal = u"01", .tail = kFlagTail25, .cyrillic = false},
    StretchRule{.first = 26,
                .last = 27,
                .exact = {u"  "},
                .tail = u"' в поз.26-27 подполя '$a' недопустимо. Допустимы следующие значения: "
                        u"'  '"},
};

// The length of 28 matches the last rule, which ends at position 27. The table must keep static
// storage, because CodedSubfieldTables140 hands out a pointer to it.
constexpr CodedSubfield k140a{.code = u'a', .length = 28, .rules = kRules140a};

}  // namespace

// The whole check is driven by the table: a change to the admitted codes belongs in kRules140a,
// and nothing here needs to follow it.
void CheckField140(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    // The '|' dependencies between positions are rules of the table too, so this one call covers
    // them along with the single codes.
    CheckCodedSubfield(k140a, fieldData, report);
    // Finish comes last because it fills both outputs from what the report has gathered; a message
    // added after it would miss them.
    report.Finish(errNoOut, out);
}

// The single entry points at the descriptor CheckField140 uses, not at a copy, so a reader of the
// tables sees the rules that are applied. The tag is written out here and is not taken from the
// descriptor, which knows its subfield code but not its field.
std::vector<CodedSubfieldTable> CodedSubfieldTables140() {
    return {{u"140", &k140a}};
}

}  // namespace vorlane
