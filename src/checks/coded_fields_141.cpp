// Field 141, antiquarian item, copy-specific attributes. The codes admitted in the first
// two pairs of $b depend on a code found in $a positions 0-2, and the pair messages name
// that code.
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

// Positions 0-2 share one list, and they also steer the check of $b: ChoosePairClass looks there
// for a code that selects a class. Of the codes admitted there, f, g, h, u and the blank select
// none. Position 4 is a flag, '0' or '1', and is the one place in $a where a blank is not in the
// list. For the other positions .own repeats the list with a hyphen added, while the message
// quotes the list without it.
constexpr CodedRule kRules141a[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghuz ",
                 .own = u"abcdefghuz- ",
                 .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuz '"},
    PositionRule{.pos = 1,
                 .literal = u"abcdefghuz ",
                 .own = u"abcdefghuz- ",
                 .tail = u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuz '"},
    PositionRule{.pos = 2,
                 .literal = u"abcdefghuz ",
                 .own = u"abcdefghuz- ",
                 .tail = u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghuz '"},
    PositionRule{.pos = 3,
                 .literal = u"abcdefhjklz ",
                 .own = u"abcdefhjklz- ",
                 .tail = u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefhjklz '"},
    PositionRule{.pos = 4,
                 .literal = u"01",
                 .tail = u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: '01'",
                 .cyrillic = false},
    PositionRule{.pos = 5,
                 .literal = u"abcdefguz ",
                 .own = u"abcdefguz- ",
                 .tail = u"' в поз.5 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefguz '"},
    PositionRule{.pos = 6,
                 .literal = u"abcdeguz ",
                 .own = u"abcdeguz- ",
                 .tail = u"' в поз.6 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdeguz '"},
    PositionRule{.pos = 7,
                 .literal = u"abcdeguz ",
                 .own = u"abcdeguz- ",
                 .tail = u"' в поз.7 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdeguz '"},
};

// Holds just positions 4-7 of $b, whose codes do not depend on $a. Positions 0-3 are two pairs and
// go through CheckBindingPair, as their lists change with the class chosen from $a.
constexpr CodedRule kRules141bTail[] = {
    PositionRule{.pos = 4,
                 .literal = u"abcuxz ",
                 .own = u"abcuxz- ",
                 .tail = u"' в поз.4 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcuxz '"},
    PositionRule{.pos = 5,
                 .literal = u"abcdefguxz ",
                 .own = u"abcdefguxz- ",
                 .tail = u"' в поз.5 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefguxz '"},
    PositionRule{.pos = 6,
                 .literal = u"abcdefuxz ",
                 .own = u"abcdefuxz- ",
                 .tail = u"' в поз.6 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefuxz '"},
    PositionRule{.pos = 7,
                 .literal = u"abcuxz ",
                 .own = u"abcuxz- ",
                 .tail = u"' в поз.7 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcuxz '"},
};

// No .pos is given, since CheckField141 takes the character out of $c itself and passes it in; for
// the same reason the message names the subfield without a position.
constexpr PositionRule kRule141c{
    .literal = u"abcdefghiuz ",
    .tail = u"' в подполе '$c' недопустимо. Допустимы следующие значения: 'abcdefghiuz '"};

// Three places with one shared list. They are written out separately because each message carries
// its own position number.
constexpr CodedRule kRules141d[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.0 подполя '$d' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
    PositionRule{.pos = 1,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.1 подполя '$d' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
    PositionRule{.pos = 2,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.2 подполя '$d' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
};

// Two groups of three: positions 0-2 take a-e and u, positions 3-5 take a-h and u, and all six
// admit a blank.
constexpr CodedRule kRules141e[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdeu ",
                 .own = u"abcdeu- ",
                 .tail = u"' в поз.0 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdeu '"},
    PositionRule{.pos = 1,
                 .literal = u"abcdeu ",
                 .own = u"abcdeu- ",
                 .tail = u"' в поз.1 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdeu '"},
    PositionRule{.pos = 2,
                 .literal = u"abcdeu ",
                 .own = u"abcdeu- ",
                 .tail = u"' в поз.2 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdeu '"},
    PositionRule{.pos = 3,
                 .literal = u"abcdefghu ",
                 .own = u"abcdefghu- ",
                 .tail = u"' в поз.3 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghu '"},
    PositionRule{.pos = 4,
                 .literal = u"abcdefghu ",
                 .own = u"abcdefghu- ",
                 .tail = u"' в поз.4 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghu '"},
    PositionRule{.pos = 5,
                 .literal = u"abcdefghu ",
                 .own = u"abcdefghu- ",
                 .tail = u"' в поз.5 подполя '$e' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghu '"},
};

// The lists equal those of $d, but the table cannot be shared: the message texts name the
// subfield.
constexpr CodedRule kRules141f[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.0 подполя '$f' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
    PositionRule{.pos = 1,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.1 подполя '$f' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
    PositionRule{.pos = 2,
                 .literal = u"abcdefghijklu ",
                 .own = u"abcdefghijklu- ",
                 .tail = u"' в поз.2 подполя '$f' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklu '"},
};

// $b has no descriptor beside these four, because a fixed table cannot express pairs that depend
// on another subfield; $c needs none for its single character.
constexpr CodedSubfield k141a{
    .code = u'a', .length = 8, .rules = kRules141a, .fillOnlyMessage = false};
constexpr CodedSubfield k141d{
    .code = u'd', .length = 3, .rules = kRules141d, .fillOnlyMessage = false};
constexpr CodedSubfield k141e{
    .code = u'e', .length = 6, .rules = kRules141e, .fillOnlyMessage = false};
constexpr CodedSubfield k141f{
    .code = u'f', .length = 3, .rules = kRules141f, .fillOnlyMessage = false};

// A class of the binding codes of $b: the codes of $a that choose it, list A for $b
// positions 0-1 and list B (list A and the blank pair) for positions 2-3, each with the
// list the message quotes. The pairs of each list begin with the letters that choose it,
// so that a code of $a admits in $b the codes that begin with it (a also admits the b
// codes); e and z choose their classes alone.
struct PairClass {
    // Each letter is a separate choice, not part of a longer code. No letter occurs in two
    // classes, so the order of the classes does not affect the result.
    TextView choosingCodes;
    // Two characters to an entry without separators: 'epes' stands for 'ep' and 'es', and the 'pe'
    // in the middle is not a code. It holds no blank pair.
    TextView listA;
    // Text for the message alone, with the pairs of listA spaced out. Nothing ties the two
    // together, so they have to be edited as one.
    TextView quotedA;
    TextView listB;
    // The entries of listB plus the pair '--'. ChooseLiteral picks between the two lists when the
    // second pair is checked.
    TextView ownB;
    // Ends in three spaces on purpose: one separates the last code, the other two are the blank
    // pair itself. Trimming them would drop the blank pair from the message.
    TextView quotedB;
};

// The initializers are positional and all six members have the same type, so two lists put in the
// wrong order would still compile. A new code has to go into all five texts of its class.
constexpr PairClass kPairClasses[] = {
    {u"ab", u"aaabacadaeafagahaiajalamanaoapaqarasbibmbtbz"sv,
     u"aa ab ac ad ae af ag ah ai aj al am an ao ap aq ar as bi bm bt bz"sv,
     u"aaabacadaeafagahaiajalamanaoapaqarasbibmbtbz  "sv,
     u"aaabacadaeafagahaiajalamanaoapaqarasbibmbtbz--  "sv,
     u"aa ab ac ad ae af ag ah ai aj al am an ao ap aq ar as bi bm bt bz   "},
    {u"c", u"cacbcccd"sv, u"ca cb cc cd"sv, u"cacbcccd  "sv, u"cacbcccd--  "sv, u"ca cb cc cd   "},
    {u"d", u"dadbdcdddedfdgdhdjdldmdw"sv, u"da db dc dd de df dg dh dj dl dm dw"sv,
     u"dadbdcdddedfdgdhdjdldmdw  "sv, u"dadbdcdddedfdgdhdjdldmdw--  "sv,
     u"da db dc dd de df dg dh dj dl dm dw   "},
    {u"e", u"epes"sv, u"ep es"sv, u"epes  "sv, u"epes--  "sv, u"ep es   "},
    {u"z", u"fbfgfsttuuxxzz"sv, u"fb fg fs tt uu xx zz"sv, u"fbfgfsttuuxxzz  "sv,
     u"fbfgfsttuuxxzz--  "sv, u"fb fg fs tt uu xx zz   "},
};

// The class chosen by the first code of $a positions 0-2 that chooses one, and that code.
const PairClass* ChoosePairClass(TextView a, char16_t& decidingCode) {
    // Position comes before class: with $a beginning 'fcd', f selects nothing, c selects its
    // class, and d is not looked at. The second bound lets an empty or short $a pass through
    // without reading beyond its end.
    for (size_t pos = 0; pos < 3 && pos < a.size(); ++pos) {
        for (const PairClass& pairClass : kPairClasses) {
            if (pairClass.choosingCodes.find(a[pos]) != TextView::npos) {
                // Written just on a match; otherwise the caller's value stays as it was.
                decidingCode = a[pos];
                return &pairClass;
            }
        }
    }
    // A null result means that $a gives no ground for judging the pairs of $b, and the caller then
    // skips them.
    return nullptr;
}

// Reports a pair that is missing from the list of the chosen class. The text is put together
// around the deciding code: middle ends with an opening quote and the tail starts with the closing
// one, so for code e the message reads "...кода 'e' в поз.0-2 подполя '$a'", followed by the
// quoted list.
void CheckBindingPair(TextView pair, TextView pairs, TextView middle, char16_t decidingCode,
                      TextView quoted, CheckReportBuilder& report) {
    // An admitted pair leaves before the tail is built, so the string work is done for errors
    // alone.
    if (IsPairAdmitted(pairs, pair)) {
        return;
    }
    Text tail = u"' в поз.0-2 подполя '$a'. Допустимы следующие значения: '";
    tail += quoted;
    tail += u'\'';
    // The one-character view points at this function's own parameter, so it must not be kept
    // beyond this call.
    report.Add(kCodeHead, pair, ChooseTail(middle, true, pair), TextView(&decidingCode, 1), tail);
}

}  // namespace

// Checks the subfields in the order a to f, all into one report. $a is read first because its
// codes also decide what $b may contain, and an error found in $a does not stop the check of $b.
void CheckField141(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    const TextView a = SubfieldOf(u"a"sv, fieldData);
    // The value is already at hand and is needed again for $b, hence the variant that takes a
    // value and not the whole field.
    CheckCodedValue(k141a, a, report);

    const TextView b = SubfieldOf(u"b"sv, fieldData);
    if (!b.empty()) {
        // A wrong length is reported but does not end the check, so the steps below also run on a
        // value shorter or longer than 8.
        if (b.size() != 8) {
            AddLengthMessage(report, u'b', 8);
        }
        char16_t decidingCode = 0;
        // Without a class both pair checks are skipped and positions 0-3 of $b go unreported here.
        // The starting 0 in decidingCode is not used in that case.
        if (const PairClass* pairClass = ChoosePairClass(a, decidingCode)) {
            CheckBindingPair(StretchValue(b, 0, 2), pairClass->listA,
                             u"' в поз.0-1 подполя '$b' недопустимо при значении кода '"sv,
                             decidingCode, pairClass->quotedA, report);
            // The last two arguments of StretchValue are a start and a count, so (b, 2, 2) covers
            // positions 2-3. Unlike the first pair, this one may be blank, which is why it is
            // checked against the B lists and quotes quotedB.
            CheckBindingPair(StretchValue(b, 2, 2),
                             ChooseLiteral(pairClass->listB, pairClass->ownB),
                             u"' в поз.2-3 подполя '$b' недопустимо при значении кода '"sv,
                             decidingCode, pairClass->quotedB, report);
        }
        // Stands outside the class branch, since positions 4-7 are checked even when $a selects no
        // class.
        ApplyRules(kRules141bTail, b, report);
    }

    const TextView c = SubfieldOf(u"c"sv, fieldData);
    if (!c.empty()) {
        // Only the first character of $c is examined, and no length is checked for it.
        ApplyPositionRule(kRule141c, PositionValue(c, 0), report);
    }
    CheckCodedSubfield(k141d, fieldData, report);
    CheckCodedSubfield(k141e, fieldData, report);
    CheckCodedSubfield(k141f, fieldData, report);
    report.Finish(errNoOut, out);
}

// One entry per descriptor, so the tag 141 appears four times and cannot serve as a unique key. $b
// and $c are absent because they are checked without a descriptor.
std::vector<CodedSubfieldTable> CodedSubfieldTables141() {
    return {{u"141", &k141a}, {u"141", &k141d}, {u"141", &k141e}, {u"141", &k141f}};
}

}  // namespace vorlane
