// Fields 117 (three-dimensional artefacts and realia) and 120 (cartographic materials).
#include "checks/coded_fields.h"
#include "checks/coded_rules.h"

// The rule tables name only the members that differ from their defaults; GCC 12 takes
// that for a forgotten member even in designated initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vorlane {
namespace {

// The rules cover positions 0-1, 2-3, 4-7 and 8 without a gap, nine characters in all. Pair lists
// are run together with no separator, two characters to a code: "aaabac" reads as aa, ab, ac, so
// adding or dropping a single character shifts the codes after it. The codes are spelled again in
// each message, and the two must be edited together. The list for 4-7 adds "||" and two blanks to
// the codes of 2-3; its own list also holds "--", which the message does not show.
constexpr CodedRule kRules117[] = {
    // No "||" here: the type of artefact must be given.
    PairRule{.pos = 0,
             .pairs = u"aaabacadaeafagahaiajakalamanaoapaqarasatbabbbcbdbebfbgbhbibjuuvvzz",
             .tail = u"' в поз.0-1 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af "
                     u"ag ah ai aj ak al am an ao ap aq ar as at ba bb bc bd be bf bg bh bi bj uu "
                     u"vv zz'"},
    PairHeadDependency{
        .head = {.pos = 2,
                 .pairs = u"aaabacadaeafagahbacadadbdcdddedfeaebfafbfcfdgahaiauvvvzz",
                 .tail = u"' в поз.2-3 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae "
                         u"af ag ah ba ca da db dc dd de df ea eb fa fb fc fd ga ha ia uv vv zz'"},
        .lastDependent = 7,
        .dependents = {.first = 4,
                       .last = 7,
                       .pairs = u"aaabacadaeafagahbacadadbdcdddedfeaebfafbfcfdgahaiauvvvzz||  ",
                       .own = u"aaabacadaeafagahbacadadbdcdddedfeaebfafbfcfdgahaiauvvvzz||--  ",
                       .tail = u"' в поз.4-7 недопустимо. Допустимы следующие значения: 'aa ab ac "
                               u"ad ae af ag ah ba ca da db dc dd de df ea eb fa fb fc fd ga ha ia "
                               u"uv vv zz ||  '"},
        .fillRequired = u"В поз.3,4,5,6 и 7 подполя '$a' должен стоять символ '|', так как этот "
                        u"символ стоит в поз.2",
        .fillForbidden = u"В поз.3,4,5,6 и 7 подполя '$a' не должен стоять символ '|', так как "
                         u"этот символ не стоит в поз.2",
    },
    PositionRule{.pos = 8,
                 .literal = u"abcduvxz|",
                 .tail = u"' в поз.8 недопустимо. Допустимы следующие значения: 'abcduvxz|'"},
};

// The length is the last position named in kRules117 plus one: position 8 gives 9. It is written
// by hand, so a rule added past position 8 needs a new length here as well.
constexpr CodedSubfield k117a{.code = u'a', .length = 9, .rules = kRules117};

// The lists of 9-10 and 11-12 hold "bq" twice and no "bg", as the lists shown to the
// cataloguer do; "bg" is refused there.
constexpr CodedRule kRules120[] = {
    PositionRule{.pos = 0,
                 .literal = u"ab|",
                 .tail = u"' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'"},
    PositionRule{.pos = 1,
                 .literal = u"abcy|",
                 .tail = u"' в поз.1 недопустимо. Допустимы следующие значения: 'abcy|'"},
    PositionRule{.pos = 2,
                 .literal = u"aby|",
                 .tail = u"' в поз.2 недопустимо. Допустимы следующие значения: 'aby|'"},
    FillDependency{
        .head = {.pos = 3,
                 .literal = u"abcdefghijkxz ",
                 .tail = u"' в поз.3 недопустимо. Допустимы следующие значения: 'abcdefghijkxz'"},
        .dependents = {.first = 4,
                       .last = 6,
                       .literal = u"abcdefghijkxz| ",
                       .own = u"abcdefghijkxz|- ",
                       .tail = u"' в поз.4-6 недопустимы. Допустимы следующие значения: "
                               u"'abcdefghijkxz| '",
                       .head = kCodesHead},
        .fillRequired = u"В поз.4,5 и 6 подполя '$a' должен стоять символ '|', так как этот символ "
                        u"стоит в поз.3",
        .fillForbidden = u"В поз.4,5 и 6 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.3",
    },
    PairRule{.pos = 7,
             .pairs = u"aaabacadaeafagauazbabbbcbdbebfbgbhbibjbkblbmbubzcacbcccdcecfcgchcpcuczdadbd"
                      u"cdddedgdhdiuuxxzz||",
             .tail = u"' в поз.7-8 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af "
                     u"ag au az ba bb bc bd be bf bg bh bi bj bk bl bm bu bz ca cb cc cd ce cf cg "
                     u"ch cp cu cz da db dc dd de dg dh di uu xx zz ||'"},
    PairHeadDependency{
        .head = {.pos = 9,
                 .pairs = u"aaabacadaeafagahaiajakalamanaoapaqarasatbabbbcbdbebfbqbhbibjbkblbmbnbob"
                          u"pbqbruuzz",
                 .tail = u"' в поз.9-10 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae "
                         u"af ag ah ai aj ak al am an ao ap aq ar as at ba bb bc bd be bf bq bh bi "
                         u"bj bk bl bm bn bo bp bq br uu zz'"},
        .lastDependent = 12,
        .dependents = {.first = 11,
                       .last = 12,
                       .pairs = u"aaabacadaeafagahaiajakalamanaoapaqarasatbabbbcbdbebfbqbhbibjbkblb"
                                u"mbnbobpbqbruuzz||  ",
                       .own = u"aaabacadaeafagahaiajakalamanaoapaqarasatbabbbcbdbebfbqbhbibjbkblbm"
                              u"bnbobpbqbruuzz||--  ",
                       .tail =
                           u"' в поз.11-12 недопустимы. Допустимы следующие значения: 'aa ab ac "
                           u"ad ae af ag ah ai aj ak al am an ao ap aq ar as at ba bb bc bd be "
                           u"bf bq bh bi bj bk bl bm bn bo bp bq br uu zz ||   '",
                       .head = kCodesHead},
        .fillRequired = u"В поз.10,11 и 12 подполя '$a' должен стоять символ '|', так как этот "
                        u"символ стоит в поз.9",
        .fillForbidden = u"В поз.10,11 и 12 подполя '$a' не должен стоять символ '|', так как этот "
                         u"символ не стоит в поз.9",
    },
};

// kRules120 reaches position 12, hence 13 characters: single codes at 0, 1 and 2, a head at 3 with
// its dependents at 4-6, a pair at 7-8, and a head pair at 9-10 with its dependent pair at 11-12.
// The list of the head at 3 ends in a blank that its message does not show. Neither head lists the
// fill character, although the lists of their dependents do.
constexpr CodedSubfield k120a{.code = u'a', .length = 13, .rules = kRules120};

}  // namespace

// The table drives the whole check, and CodedSubfieldTables117To120 hands out the same k117a, so
// an edit to the table reaches both users at once.
void CheckField117(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    CheckCodedSubfield(k117a, fieldData, report);
    // Nothing earlier in the function is given errNoOut or out, so this call has to be reached on
    // every path, including the one where no rule refused a value.
    report.Finish(errNoOut, out);
}

void CheckField120(TextView fieldData, int errNo, int& errNoOut, Text& out) {
    CheckReportBuilder report(errNo);
    // One call covers both dependency groups, 3 with 4-6 and 9-10 with 11-12, because they are
    // rules inside the table and not separate steps here.
    CheckCodedSubfield(k120a, fieldData, report);
    report.Finish(errNoOut, out);
}

// Each entry joins a field tag to the address of a table. The tables are constants at namespace
// scope, so the pointers stay valid after the return, and the caller must not delete them.
std::vector<CodedSubfieldTable> CodedSubfieldTables117To120() {
    return {{u"117", &k117a}, {u"120", &k120a}};
}

}  // namespace vorlane
