// Fields 115 (visual projections, video recordings, motion pictures) and 116 (graphics).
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

// Covers positions 0-19 without a gap: 1-3 are read as one stretch and 11 leads 12-14. In the
// stretch "090" and three blanks are both accepted, but "90 " is neither all digits nor all blanks
// and gets the plain message. The fill in 11 works as a group: '|' there calls for '|' in 12, 13
// and 14, and a code there forbids it. Position 16 brings its own text for a Cyrillic letter, so a
// change to its codes touches literal, tail and cyrillicTail.
constexpr CodedRule kRules115a[] = {
    PositionRule{
        .pos = 0,
        .literal = u"abc|",
        .tail = u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'abc|'"},
    // The running time in minutes, or three blanks when it is not known.
    StretchRule{
        .first = 1,
        .last = 3,
        .exact = {u"   "},
        .numbers = StretchNumbers::kAllDigits,
        .plainMessage = u"Поз.1-3 подполя '$a' должны быть заполнены цифрами или тремя пробелами"},
    PositionRule{.pos = 4,
                 .literal = u"abcduz|",
                 .tail = u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuz|'"},
    PositionRule{.pos = 5,
                 .literal = u"abuy|",
                 .tail = u"' в поз.5 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abuy|'"},
    PositionRule{.pos = 6,
                 .literal = u"abcdefghiuxz|",
                 .tail = u"' в поз.6 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghiuxz|'"},
    PositionRule{.pos = 7,
                 .literal = u"abcdefgmnopqlkrstuvwxz|",
                 .tail = u"' в поз.7 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefgmnopqlkrstuvwxz|'"},
    PositionRule{.pos = 8,
                 .literal = u"abcdghijkluxz|",
                 .tail = u"' в поз.8 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdghijkluxz|'"},
    PositionRule{.pos = 9,
                 .literal = u"abcuxz|",
                 .tail = u"' в поз.9 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuxz|'"},
    PositionRule{.pos = 10,
                 .literal = u"abcdefxuz|",
                 .tail = u"' в поз.10 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefxuz|'"},
    FillDependency{
        .head = {.pos = 11,
                 .literal = u"abcdefghz",
                 .tail = u"' в поз.11 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghz'"},
        .dependents = {.first = 12,
                       .last = 14,
                       .literal = u"abcdefghz| ",
                       .own = u"abcdefghz|- ",
                       .tail = u"' в поз.12-14 подполя '$a' недопустимы. Допустимы следующие "
                               u"значения: 'abcdefghz| '",
                       .head = kCodesHead},
        .fillRequired = u"В поз.12,13 и 14 подполя '$a' должен стоять символ '|', так как этот "
                        u"символ стоит в поз.11",
        .fillForbidden = u"В поз.12,13 и 14 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.11",
    },
    PositionRule{.pos = 15,
                 .literal = u"abcdexz|",
                 .tail = u"' в поз.15 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdexz|'"},
    PositionRule{.pos = 16,
                 .literal = u"abcdefghijkluxz|",
                 .tail = u"' в поз.16 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijkluxz|'",
                 .cyrillicTail = u"' в поз.16 подполя '$a' недопустимо (использован символ "
                                 u"кириллицы). Допустимы следующие значения: 'abcdefghijuxz|'"},
    PositionRule{.pos = 17,
                 .literal = u"abcuvxz|",
                 .tail = u"' в поз.17 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcuvxz|'"},
    PositionRule{.pos = 18,
                 .literal = u"abcdefuxyz|",
                 .tail = u"' в поз.18 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdefuxyz|'"},
    PositionRule{.pos = 19,
                 .literal = u"abcdg|",
                 .tail = u"' в поз.19 подполя '$a' недопустимо. Допустимы следующие значения: "
                         u"'abcdg|'"},
};

// Covers only positions 0-8 of $b. Positions 9-14 hold a date, not codes, and CheckField115 checks
// them separately after this table has been applied.
constexpr CodedRule kRules115b[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcduxz|",
                 .tail = u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcduxz|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcdeghuxz|",
                 .tail = u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdeghuxz|'"},
    PositionRule{.pos = 2,
                 .literal = u"abcdefghijklmnopqrsuxz|",
                 .tail = u"' в поз.2 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnopqrsuxz|'"},
    PositionRule{.pos = 3,
                 .literal = u"abcxz|",
                 .tail = u"' в поз.3 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcxz|'"},
    PositionRule{.pos = 4,
                 .literal = u"abcduvz|",
                 .tail = u"' в поз.4 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcduvz|'"},
    PositionRule{.pos = 5,
                 .literal = u"abcuvxz|",
                 .tail = u"' в поз.5 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcuvxz|'"},
    PositionRule{.pos = 6,
                 .literal = u"abcduxz|",
                 .tail = u"' в поз.6 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abcduxz|'"},
    PositionRule{.pos = 7,
                 .literal = u"bcdefghklmy|",
                 .tail = u"' в поз.7 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'bcdefghklmy|'"},
    PositionRule{.pos = 8,
                 .literal = u"abux|",
                 .tail = u"' в поз.8 подполя '$b' недопустимо. Допустимы следующие значения: "
                         u"'abux|'"},
};

// The length is one more than the last position in kRules115a, which is 19.
constexpr CodedSubfield k115a{.code = u'a', .length = 20, .rules = kRules115a};
// The length counts the date too: nine coded positions (0-8) and six characters of date (9-14)
// make 15, although the table stops at 8.
constexpr CodedSubfield k115b{.code = u'b', .length = 15, .rules = kRules115b};

// Positions 4-9 and 10-15 of 116: a head pair whose first position may stand for the whole
// stretch with '|', and two dependent pairs that may also be "||" or blank.
constexpr TextView kDesignPairs = u"aaabacadaeafagahaiajakalamanbabbbcbdbebfbgbhbibjbkbluuvvxxzz";
// The two-letter codes are written end to end without separators, so one character too many or too
// few would shift every code after it: "babb" is 'ba' and 'bb', and the "ab" in its middle is no
// code. The dependents of position 10 write this list out again with "||" and two blanks added, so
// a new code goes into this constant, into their pairs and own, and into both messages.
constexpr TextView kTechniquePairs = u"babbbcbdbebfbgbhbibjbkblbmbncacbcccdcecfcgchcicjckuuvvxxzz";

// Positions 0-3 are single codes, and from 4 on the value is read in pairs: 4-5 leads 6-7 and 8-9,
// 10-11 leads 12-13 and 14-15, and 16-17 stands alone. In the two groups the first character
// decides: '|' in 4 calls for '|' in all of 5-9, the second half of the head pair included, so
// "||||||" is consistent and "||aa||" is not. The head lists have no "||" for that reason, while
// 16-17, which leads nothing, lists it as an ordinary value. In each group lastDependent repeats
// the last position of dependents, 9 and 15, and the two must stay equal.
constexpr CodedRule kRules116[] = {
    PositionRule{.pos = 0,
                 .literal = u"abcdefhikz|",
                 .tail = u"' в поз.0 недопустимо. Допустимы следующие значения: 'abcdefhikz|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcdefghijklmnuvz|",
                 .tail = u"' в поз.1 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnuvz|'"},
    PositionRule{.pos = 2,
                 .literal = u"abcdefghijklmnuvyz|",
                 .tail = u"' в поз.2 недопустимо. Допустимы следующие значения: "
                         u"'abcdefghijklmnuvyz|'"},
    PositionRule{.pos = 3,
                 .literal = u"abcduvz|",
                 .tail = u"' в поз.3 недопустимо. Допустимы следующие значения: 'abcduvz|'"},
    PairHeadDependency{
        .head = {.pos = 4,
                 .pairs = kDesignPairs,
                 .tail = u"' в поз.4-5 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae "
                         u"af ag ah ai aj ak al am an ba bb bc bd be bf bg bh bi bj bk bl uu vv xx "
                         u"zz'"},
        .lastDependent = 9,
        .dependents = {.first = 6,
                       .last = 9,
                       .pairs = u"aaabacadaeafagahaiajakalamanbabbbcbdbebfbgbhbibjbkbluuvvxxzz||  ",
                       .own = u"aaabacadaeafagahaiajakalamanbabbbcbdbebfbgbhbibjbkbluuvvxxzz||--  ",
                       .tail = u"' в поз.6-9 недопустимо. Допустимы следующие значения: 'aa ab ac "
                               u"ad ae af ag ah ai aj ak al am an ba bb bc bd be bf bg bh bi bj bk "
                               u"bl uu vv xx zz ||  '"},
        .fillRequired = u"В поз.5,6,7,8 и 9 подполя '$a' должен стоять символ '|', так как этот "
                        u"символ стоит в поз.4",
        .fillForbidden = u"В поз.5,6,7,8 и 9 подполя '$a' не должен стоять символ '|', так как "
                         u"этот символ не стоит в поз.4",
    },
    PairHeadDependency{
        .head = {.pos = 10,
                 .pairs = kTechniquePairs,
                 .tail = u"' в поз.10-11 недопустимо. Допустимы следующие значения: 'ba bb bc bd "
                         u"be bf bg bh bi bj bk bl bm bn ca cb cc cd ce cf cg ch ci cj ck uu vv xx "
                         u"zz'"},
        .lastDependent = 15,
        .dependents = {.first = 12,
                       .last = 15,
                       .pairs = u"babbbcbdbebfbgbhbibjbkblbmbncacbcccdcecfcgchcicjckuuvvxxzz||  ",
                       .own = u"babbbcbdbebfbgbhbibjbkblbmbncacbcccdcecfcgchcicjckuuvvxxzz||--  ",
                       .tail =
                           u"' в поз.12-15 недопустимо. Допустимы следующие значения: 'ba bb bc "
                           u"bd be bf bg bh bi bj bk bl bm bn ca cb cc cd ce cf cg ch ci cj ck "
                           u"uu vv xx zz ||  '"},
        .fillRequired = u"В поз.11,12,13,14 и 15 подполя '$a' должен стоять символ '|', так как "
                        u"этот символ стоит в поз.10",
        .fillForbidden = u"В поз.11,12,13,14 и 15 подполя '$a' не должен стоять символ '|', так "
                         u"как этот символ не стоит в поз.10",
    },
    PairRule{.pos = 16,
             .pairs = u"aaabacadaeafagahaiajuuvvxxzz||",
             .tail = u"' в поз.16-17 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af "
                     u"ag ah ai aj uu vv xx zz ||'"},
};

// Eighteen characters, as the last pair of kRules116 takes positions 16 and 17.
constexpr CodedSubfield k116a{.code = u'a', .length = 18, .rules = kRules116};

}  // namespace

// Checks $a wholly by its table, and $b by its table and then by a separate date check. All
// findings go through one report, so the numbering runs on from $a to $b and its date.
void CheckField115(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    // Is given the whole field and the description of $a, whose code tells which subfield to look
    // for; $b is fetched by hand below because its text is needed a second time for the date.
    CheckCodedSubfield(k115a, fieldData, report);
    const TextView b = SubfieldOf(u"b"sv, fieldData);
    // Without $b neither its codes nor the date are checked, so a missing subfield does not count
    // as a missing date.
    if (!b.empty()) {
        // Takes the value already found, where CheckCodedSubfield takes the field.
        CheckCodedValue(k115b, b, report);
        // Positions 9-14: the date of inspection, a year and a month (YYYYMM).
        Text date;
        // Mid counts characters from 1 and the rules count positions from 0, so position 9 is
        // character 10; six characters from there end at position 14, the last of $b.
        Mid(b, date, 10, 6);
        // CheckDate does not write to the report itself: it fills this number and the text below,
        // and both are joined to the report afterwards.
        int last = 0;
        Text lines;
        // Starts from the report's current number, so it has to come after the rules of $b have
        // added their findings; called earlier, it would number its lines from an outdated value.
        CheckDate(date, report.Number(), 6, last, lines, 1900, 9999);
        // Has to come before Finish, or the findings on the date would be missing from the result.
        report.Join(lines, last);
    }
    // Reached with or without $b, so the findings on $a are handed over in either case.
    report.Finish(errNoOut, out);
}

// Field 116 has only $a and no rule beyond its table, so a change to what is accepted belongs in
// kRules116 and not here.
void CheckField116(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k116a, fieldData, report);
    report.Finish(errNoOut, out);
}

// Lists the subfield descriptions of this file for use outside it, one entry per subfield, which
// is why 115 appears twice. The entries point at the same constants that CheckField115 and
// CheckField116 use, so both see one set of rules. The date in 115 $b is not part of them: a
// reader of the table gets the length 15 but rules for positions 0-8 only.
std::vector<CodedSubfieldTable> CodedSubfieldTables115To116() {
    // The pointers stay valid for the whole run, since the constants have static storage; a
    // subfield description held in a local variable could not be listed this way. A new
    // description in this file needs its own entry here.
    return {{u"115", &k115a}, {u"115", &k115b}, {u"116", &k116a}};
}

}  // namespace vorlane
