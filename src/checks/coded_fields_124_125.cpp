// Fields 124 (cartographic materials, specific material designation) and 125 (sound
// recordings and music).
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"
#include "record/subfields.h"
#include "record/text_lines.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;
namespace {

constexpr PositionRule kRule124a{
    .literal = u"abc",
    .tail = u"' в подполе '$a' недопустимо. Допустимы следующие значения: 'abc'"};

// The repeatable subfields $b to $g of 124: each occurrence's first one or two characters
// against the code's list; a code is reported once after the walk, whatever the number of
// its refused occurrences, with a text that shows no value.
struct Repeated124 {
    char16_t code;
    bool pair;
    TextView literal;
    TextView message;
};

constexpr Repeated124 kRepeated124[] = {
    {u'b', false, u"abcdefghijz"sv,
     u"Значение кода  во вхождениях подполя '$b' недопустимо. Допустимы следующие значения: "
     u"'abcdefghijz'"},
    // The list admits "an", which the message leaves out.
    {u'c', true, u"aaabacadaeafagahaiajakamanaoapaqarasdadbdcdd"sv,
     u"Значение кода  во вхождениях подполя '$c' недопустимо. Допустимы следующие значения: 'aa "
     u"ab ac ad ae af ag ah ai aj ak am ao ap aq ar as da db dc dd'"},
    {u'd', false, u"abc"sv,
     u"Значение кода  во вхождениях подполя '$d' недопустимо. Допустимы следующие значения: "
     u"'abc'"},
    {u'e', false, u"abc"sv,
     u"Значение кода  во вхождениях подполя '$e' недопустимо. Допустимы следующие значения: "
     u"'abc'"},
    {u'f', true, u"aaabacadaemambgagbgcgdgegfgg"sv,
     u"Значение кода  во вхождениях подполя '$f' недопустимо. Допустимы следующие значения: 'aa "
     u"ab ac ad ae ma mb ga gb gc gd ge gf gg'"},
    {u'g', true, u"aaabacadavdadvgagbgc"sv,
     u"Значение кода  во вхождениях подполя '$g' недопустимо. Допустимы следующие значения: 'aa "
     u"ab ac ad av da dv ga gb gc'"},
};

struct Refusal {
    bool refused = false;
    bool cyrillic = false;
};

constexpr CodedRule kRules125a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdegmuxz|",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdegmuxz|'"},
    PositionRule{.pos = 1,
                 .literal = u"auxy|",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'auxy|'"},
};

constexpr CodedRule kRules125b[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghijklmnopqrstz|",
                 .tail = u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnopqrstz|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcdefghijklmnopqrstz ",
                 .tail = u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnopqrstz '"},
};

constexpr CodedSubfield k125a{.code = u'a', .length = 2, .rules = kRules125a};
constexpr CodedSubfield k125b{.code = u'b', .length = 2, .rules = kRules125b};

}  // namespace

void CheckField124(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    Refusal refusals[std::size(kRepeated124)];
    ForEachSubfieldStep(fieldData, [&](TextView code, TextView value) {
        if (code == u"a"sv) {
            ApplyPositionRule(kRule124a, PositionValue(value, 0), report);
            return;
        }
        for (size_t k = 0; k < std::size(kRepeated124); ++k) {
            const Repeated124& entry = kRepeated124[k];
            if (code.size() != 1 || code[0] != entry.code) {
                continue;
            }
            const TextView examined =
                entry.pair ? StretchValue(value, 0, 2) : PositionValue(value, 0);
            const bool admitted = entry.pair ? IsPairAdmitted(entry.literal, examined)
                                             : IsAdmitted(entry.literal, examined);
            if (!admitted) {
                refusals[k].refused = true;
                refusals[k].cyrillic = refusals[k].cyrillic || ContainsCyrillic(examined) != 0;
            }
        }
    });
    for (size_t k = 0; k < std::size(kRepeated124); ++k) {
        if (refusals[k].refused) {
            report.Add(refusals[k].cyrillic ? WithCyrillicNote(kRepeated124[k].message)
                                            : Text(kRepeated124[k].message));
        }
    }
    report.Finish(errNoOut, out);
}

void CheckField125(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    CheckCodedValue(k125a, a, report);
    CheckCodedSubfield(k125b, fieldData, report);

    const TextView c = SubfieldOf(u"c"sv, fieldData);
    if (!c.empty()) {
        // $c may stand only beside the code m at position 0 of $a.
        if (a.empty() || a[0] != u'm') {
            report.Add(
                u"Если в записи есть подполе '$c', то в подполе '$a' в поз.0 должет стоять код "
                u"'m'"sv);
        }
        Text refused;
        for (char16_t ch : c) {
            const TextView one(&ch, 1);
            if (!IsAdmitted(u"abcdefghijklnouxz"sv, one)) {
                AppendQuoted(refused, one);
            }
        }
        if (!refused.empty()) {
            report.Add(u"Значение кодов '"sv, refused,
                       ChooseTail(u" в подполе '$c' недопустимо. Допустимы следующие значения: "
                                  u"'abcdefghijklnouxz'"sv,
                                  true, refused));
        }
    }
    report.Finish(errNoOut, out);
}

std::vector<CodedSubfieldTable> CodedSubfieldTables124To125() {
    return {{u"125", &k125a}, {u"125", &k125b}};
}

}  // namespace vorlane
