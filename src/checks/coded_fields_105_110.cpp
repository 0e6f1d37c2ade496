// Fields 105 (textual material, books) and 110 (continuing resources).
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {

using namespace std::string_view_literals;
namespace {

// Positions 0-12 of $a, each covered by exactly one entry: 0 leads 1-3, 4 leads 5-7, and 8-12
// stand alone. The literal of each head leaves out '|', because a fill there is a matter for the
// whole group: the fillRequired text asks for '|' in 1-3 once it stands in 0, and fillForbidden
// objects to it when 0 holds a code. So "||||" agrees with itself, while "|a||" does not. A blank
// is listed only for the dependents, never for a head.
constexpr CodedRule kRules105[] = {
    FillDependency{
        .head = {.pos = 0,
                 .literal = u"abcdefghijklmnoy",
                 .own = u"abcdefghijklmnoy-",
                 .tail = u"' в поз. 0 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnoy|'"},
        .dependents = {.first = 1,
                       .last = 3,
                       .literal = u"abcdefghijklmnoy| ",
                       .own = u"abcdefghijklmnoy|- ",
                       .tail = u"' в поз. 1-3 недопустимо. Допустимы следующие значения: "
                               u"'abcdefghijklmnoy| '"},
        .fillRequired =
            u"В поз.1,2 и 3 должен стоять символ '|', так как этот символ стоит в поз.0",
        .fillForbidden =
            u"В поз.1,2 и 3 не должен стоять символ '|', так как этот символ не стоит в поз.0",
    },
    FillDependency{
        .head = {.pos = 4,
                 .literal = u"abcdefghijklmnopqrstvwz7",
                 .own = u"abcdefghijklmnopqrstvwz7-",
                 .tail = u"' в поз.4 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnopqrstz|'"},
        .dependents = {.first = 5,
                       .last = 7,
                       .literal = u"abcdefghijklmnopqrstvwz7| ",
                       .own = u"abcdefghijklmnopqrstvwz7|- ",
                       .tail = u"' в поз.5-7 недопустимы. Допустимы следующие значения: "
                               u"'abcdefghijklmnopqrstz| '"},
        .fillRequired =
            u"В поз.5,6 и 7 должен стоять символ '|', так как этот символ стоит в поз.4",
        .fillForbidden =
            u"В поз.5,6 и 7 не должен стоять символ '|', так как этот символ не стоит в поз.4",
    },
    PositionRule{.pos = 8,
                 .literal = u"01|",
                 .own = u"01|-",
                 .tail = u"' в поз.8 недопустимы. Допустимы следующие значения: '01|'",
                 .cyrillic = false},
    PositionRule{.pos = 9,
                 .literal = u"01|",
                 .own = u"01|-",
                 .tail = u"' в поз.9 недопустимы. Допустимы следующие значения: '01|'",
                 .cyrillic = false},
    PositionRule{.pos = 10,
                 .literal = u"01|",
                 .own = u"01|-",
                 .tail = u"' в поз.10 недопустимо. Допустимы следующие значения: '01|'",
                 .cyrillic = false},
    PositionRule{.pos = 11,
                 .literal = u"abcdefghyz|",
                 .own = u"abcdefghyz|-",
                 .tail = u"' в поз.11 недопустимо. Допустимы следующие значения: 'abcdefghyz|'"},
    PositionRule{.pos = 12,
                 .literal = u"abcdy|",
                 .own = u"abcdy|-",
                 .tail = u"' в поз.12 недопустимо. Допустимы следующие значения: 'abcdy|'"},
};

// The code of $9 is taken whole: a value of another length than two is refused.
constexpr PairRule kRule105Subfield9{
    .pairs = u"aaabacadaubacazz",
    .tail = u"' - недопустимо. Допустимы следующие значения: 'aa ab ac ad au ba ca zz'",
    .head = u"Значение кода в подполе '$9' -'",
};

// Position 0 has a table of its own because CheckField110 has to check position 1 between this
// rule and kRules110, with a rule that depends on the code found here.
constexpr CodedRule kRules110Type[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcefghz",
                 .tail = u"' в поз.0 недопустимо. Допустимы следующие значения: 'abcefgz'"},
};

// The frequency (1) may be left to the fill character, except for a periodical (a) or a
// newspaper (c), whose frequency is always known.
constexpr TextView kFrequencyTail =
    u"' в поз.1 недопустимо. Допустимы следующие значения: 'abcdefghijklmnouyz'";
// Differs from kFrequency only by the missing '|', so the two literals have to be changed
// together.
constexpr PositionRule kFrequencyKnown{
    .pos = 1, .literal = u"abcdefghijklmnopuyz", .tail = kFrequencyTail};
// Used for every type other than 'a' and 'c', an invalid one included: "b|" passes position 1
// here, while "a|" is refused by kFrequencyKnown.
constexpr PositionRule kFrequency{
    .pos = 1, .literal = u"abcdefghijklmnopuyz|", .tail = kFrequencyTail};

// Starts at position 2, since 0 and 1 are checked before this table, and ends at 10, the last
// position of an 11-character value. Position 4 leads 5 and 6 as in field 105: '|' in 4 calls for
// '|' in both, and a code in 4 rules it out.
constexpr CodedRule kRules110[] = {
    PositionRule{.pos = 2,
                 .literal = u"abuy|",
                 .tail = u"' в поз.2 недопустимо. Допустимы следующие значения: 'abuy|'"},
    PositionRule{.pos = 3,
                 .literal = u"abcdefghijklmnoprtz|",
                 .tail = u"' в поз.3 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnoprtz|'"},
    FillDependency{
        .head = {.pos = 4,
                 .literal = u"abcdefghijklmnoprtz",
                 .tail = u"' в поз.4 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnoprtz'"},
        .dependents = {.first = 5,
                       .last = 6,
                       .literal = u"abcdefghijklmnoprtz| ",
                       .own = u"abcdefghijklmnoprtz|- ",
                       .tail = u"' в поз.5 и 6 недопустимы. Допустимы следующие значения: "
                               u"'abcdefghijklmnoprtz| '"},
        .fillRequired = u"В поз.5 и 6 должен стоять символ '|', так как этот символ стоит в поз.4",
        .fillForbidden =
            u"В поз.5 и 6 не должен стоять символ '|', так как этот символ не стоит в поз.4",
    },
    PositionRule{.pos = 7,
                 .literal = u"01|",
                 .tail = u"' в поз.7 недопустимо. Допустимы следующие значения: '01|'",
                 .cyrillic = false},
    PositionRule{.pos = 8,
                 .literal = u"abcdefguyz|",
                 .tail = u"' в поз.8 недопустимо. Допустимы следующие значения: 'abcdefguyz|'"},
    PositionRule{.pos = 9,
                 .literal = u"abcdefghijklmuyz|",
                 .tail = u"' в поз.9 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmuyz|'"},
    PositionRule{.pos = 10,
                 .literal = u"01|",
                 .tail = u"' в поз.10 недопустимо. Допустимы следующие значения: '01|'",
                 .cyrillic = false},
};

// The check of field 105 on its first $a; its $9 is read only when $a is there.
template <typename SubfieldOfCode>
void CheckField105Value(const SubfieldOfCode& subfield, int notHierarchyLevel1, int errNo,
                        int& errNoOut, Text& out) {
    // One more than the last position in kRules105, which is 12; a position added to the table
    // changes this too.
    constexpr int kLength = 13;
    CheckReportBuilder report(errNo);
    const TextView a = subfield(u'a');
    if (!a.empty()) {
        // A wrong length is reported but does not end the check: the rules below still run on
        // whatever characters are there.
        if (static_cast<int>(a.size()) != kLength) {
            AddLengthMessage(report, u'a', kLength);
        }
        // The record of a whole set (level 1) may leave every position to its volumes.
        if (notHierarchyLevel1 == 1 && IsAllFill(a, kLength)) {
            // With notHierarchyLevel1 equal to 1, thirteen '|' get this message; with any other
            // value the same $a goes on to the rules without it.
            AddFillOnlyMessage(report, u'a');
        }
        // Runs before $9 is read, so that the findings on the positions are added ahead of those
        // on $9.
        ApplyRules(kRules105, a, report);
        const TextView code9 = subfield(u'9');
        if (!code9.empty()) {
            ApplyPairRule(kRule105Subfield9, code9, report);
        }
    }
    // Stands outside the condition, so the results are handed over for a field without $a as well;
    // nothing writes errNoOut or out before this call.
    report.Finish(errNoOut, out);
}

}  // namespace

// Entry for a field still held as raw text: each subfield is searched for in fieldData when the
// shared check asks for it.
void CheckField105(TextView fieldData, int notHierarchyLevel1, int errNo, int& errNoOut,
                   Text& out) {
    // The one-character view points at the lambda's own parameter, so it is good only for the
    // duration of the SubfieldOf call and must not be kept.
    CheckField105Value([&](char16_t code) { return SubfieldOf(TextView(&code, 1), fieldData); },
                       notHierarchyLevel1, errNo, errNoOut, out);
}

// Entry for a field already split into subfields. It runs the same template as CheckField105, so a
// rule changed there holds for both entries.
void CheckParsedField105(const FieldView& field, int notHierarchyLevel1, int errNo, int& errNoOut,
                         Text& out) {
    CheckField105Value([&](char16_t code) { return field.Subfield(code); }, notHierarchyLevel1,
                       errNo, errNoOut, out);
}

// Checks $a in three steps that follow its positions: the type (0), the frequency (1) under a rule
// picked by the type, then the rest (2-10). A field without $a adds no findings.
void CheckField110(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    constexpr int kLength = 11;
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    if (!a.empty()) {
        // As in field 105, a wrong length is only noted and the position rules still follow.
        if (static_cast<int>(a.size()) != kLength) {
            AddLengthMessage(report, u'a', kLength);
        }
        // There is no exception by hierarchy level here, unlike field 105: eleven '|' are reported
        // for any record.
        if (IsAllFill(a, kLength)) {
            AddFillOnlyMessage(report, u'a');
        }
        ApplyRules(kRules110Type, a, report);
        // Reading a[0] is allowed because an empty $a never gets this far. A code that the type
        // rule has just refused also lands in the second case and may leave the frequency filled.
        const bool frequencyKnown = a[0] == u'a' || a[0] == u'c';
        const PositionRule& frequency = frequencyKnown ? kFrequencyKnown : kFrequency;
        // ApplyPositionRule is given the characters to check, not the whole subfield, so position
        // 1 is cut out first; ApplyRules takes all of $a.
        ApplyPositionRule(frequency, PositionValue(a, frequency.pos), report);
        ApplyRules(kRules110, a, report);
    }
    report.Finish(errNoOut, out);
}

}  // namespace vorlane
