/*
 * Pins down, position by position, which values the checks of fields 115 to 122 accept and which
 * lines they give otherwise. Each of 115 to 121 has a passing value, mostly varied with Put, so
 * the rest of the field stays quiet and only the changed positions speak. Single characters,
 * two-letter pairs, heads with dependent positions and dates follow different rules, and the
 * tables mix them to fix the order of the lines. The fixture alias names the same class as in the
 * tests for 101 to 110, which googletest requires when one suite name is used in several files of
 * a program.
 */
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "checks/coded_fields.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Field;
using testing::Put;
using testing::Refused;
using testing::RunFieldCases;

using CodedFieldsTest = CheckTest;

// Twenty positions: 090 at 1-3 is the running time, 11 is the head of the group 12-14, and that
// group is blank.
const Text kValid115a = u"a090aaaaaaaa   aaaaa";
// Fifteen positions, of which the last six are the inspection date: 2020 at 9-12 and 01 at 13-14.
const Text kValid115b = u"aaaaaaaba202001";
// Expected whenever positions 1-3 are neither three digits nor three blanks, so mixtures such as
// '1 2' fail, and fill characters fail as well.
const Text kRunningTime = u"Поз.1-3 подполя '$a' должны быть заполнены цифрами или тремя пробелами";

// Puts both subfields into the field even when one is empty. The rows rely on an empty subfield
// giving no lines, not even one about its length.
Text Field115(TextView a, TextView b = {}) {
    return Field({{u'a', Text(a)}, {u'b', Text(b)}});
}

// $a and $b are examined independently and the lines for $a come first. Within $b, the lines for
// single positions precede those for the date.
TEST_F(CodedFieldsTest, Field115) {
    // ASSERT stops the test here if a constant was edited to a wrong length. Otherwise row after
    // row would gain a length line and the offsets given to Put would point at other positions.
    ASSERT_EQ(kValid115a.size(), 20u);
    ASSERT_EQ(kValid115b.size(), 15u);
    // A short subfield gets its length line and nothing for missing single positions, but the
    // running time and the date are still judged: $a of 'a' fails the running time, and $b cut to
    // 14 characters leaves 20200, five characters where a date needs six. The quoted lists are not
    // the full rule, since d at 4 and k at 16 pass though their lists omit them. In own holdings
    // '-' is admitted in the dependent group 12-14 but not at 4.
    RunFieldCases(
        CheckField115,
        {
            {"valid", Field115(kValid115a, kValid115b), {}},
            {"$b is examined without $a",
             Field115(u"", Put(kValid115b, 0, u"q")),
             {Refused(u"q",
                      u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'abcduxz|'")}},
            {"$a lines first, then $b",
             Field115(kValid115a.substr(0, 19), kValid115b.substr(0, 14)),
             {u"Длина подполя '$a' должна быть равна 20 байтам",
              u"Длина подполя '$b' должна быть равна 15 байтам", u"Дата должна занимать 6 байтов"}},
            {"running time 012", Field115(Put(kValid115a, 1, u"012")), {}},
            {"running time unknown", Field115(Put(kValid115a, 1, u"   ")), {}},
            {"running time 1 2", Field115(Put(kValid115a, 1, u"1 2")), {kRunningTime}},
            {"running time |||", Field115(Put(kValid115a, 1, u"|||")), {kRunningTime}},
            {"running time ab1", Field115(Put(kValid115a, 1, u"ab1")), {kRunningTime}},
            {"running time beyond a short $a",
             Field115(u"a"),
             {u"Длина подполя '$a' должна быть равна 20 байтам", kRunningTime}},
            {"20 fill characters",
             Field115(Text(20, u'|')),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              kRunningTime}},
            {"4 admits d, which its list leaves out", Field115(Put(kValid115a, 4, u"d")), {}},
            {"k passes at 16", Field115(Put(kValid115a, 16, u"k")), {}},
            {"Cyrillic к at 16 quotes another list",
             Field115(Put(kValid115a, 16, u"к")),
             {u"Значение кода 'к' в поз.16 подполя '$a' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'abcdefghijuxz|'"}},
            {"fill head 11",
             Field115(Put(kValid115a, 11, u"|")),
             {u"В поз.12,13 и 14 подполя '$a' должен стоять символ '|', так как этот символ "
              u"стоит в поз.11"}},
            {"group 12-14",
             Field115(Put(kValid115a, 12, u"xy ")),
             {u"Значения кода 'x, y' в поз.12-14 подполя '$a' недопустимы. Допустимы следующие "
              u"значения: 'abcdefghz| '"}},
            {"month 13 of the inspection follows the position lines",
             Field115(kValid115a, Put(Put(kValid115b, 1, u"q"), 13, u"13")),
             {Refused(u"q",
                      u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'abcdeghuxz|'"),
              u"В дате некорректно указан месяц"}},
            {"$b of 10 characters",
             Field115(kValid115a, kValid115b.substr(0, 10)),
             {u"Длина подполя '$b' должна быть равна 15 байтам", u"Дата должна занимать 6 байтов"}},
            {"inspected before 1900",
             Field115(kValid115a, Put(kValid115b, 9, u"1899")),
             {u"В дате некорректно указан год"}},
            {"$b of fill characters",
             Field115(kValid115a, Text(15, u'|')),
             {u"Подполе '$b' не должно быть заполнено только символами-заполнителями",
              u"В дате в одной из позиций обнаружена не цифра",
              u"В позициях 4-7 могут стоять только цифры или пробелы"}},
            {"own holdings: '-' at 12-14", Field115(Put(kValid115a, 12, u"---")), {}, 1},
            {"own holdings: '-' refused at 4",
             Field115(Put(kValid115a, 4, u"-")),
             {Refused(u"-",
                      u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcuz|'")},
             1},
        });
}

// Eighteen positions read mostly as pairs: aa at 4-5 is a head, ab at 6-7 and the blanks at 8-9
// depend on it, ba stands at 10-11 and aa at 16-17.
const Text kValid116 = u"aaaaaaab  ba    aa";
// Shared by the dependent pairs 6-7 and 8-9, which are reported together as 6-9. The list ends
// with || and a pair of blanks, which these positions may hold; the list quoted for the head pair
// 4-5 has neither.
const Text kDesignGroupTail =
    u"' в поз.6-9 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af ag ah ai aj ak "
    u"al am an ba bb bc bd be bf bg bh bi bj bk bl uu vv xx zz ||  '";

// The conversion to Text is needed because the parameter is a view, while the other side passes
// owned text from Put or substr.
Text Field116(TextView a) {
    return Field({{u'a', Text(a)}});
}

// Position 4 decides about fill for 5-9. With '|' there, the rest must be '|' too; with the
// admitted head aa, a pair '||' at 6-7 is an error. Both mistakes give one line for the whole
// stretch, not one per pair.
TEST_F(CodedFieldsTest, Field116) {
    // Guards the offsets used below, as for field 115.
    ASSERT_EQ(kValid116.size(), 18u);
    // Refused dependent pairs share a line and repeats are kept: 'zzqq' at 6 names qq once, 'qqqq'
    // names it twice. A pair cut off by the end of the field is read as empty and refused, so 17
    // characters bring a line for 16-17 besides the length line. Blanks are refused at 16-17,
    // although dependent pairs may be blank. In own holdings '--' passes only as a dependent pair:
    // at 6 it is accepted, at 4 refused.
    RunFieldCases(
        CheckField116,
        {
            {"valid", Field116(kValid116), {}},
            {"fill head 4 with blanks after it",
             Field116(Put(kValid116, 4, u"|     ")),
             {u"В поз.5,6,7,8 и 9 подполя '$a' должен стоять символ '|', так как этот символ "
              u"стоит в поз.4"}},
            {"fill head 4 with fill after it", Field116(Put(kValid116, 4, u"||||||")), {}},
            {"fill pair after an admitted head",
             Field116(Put(kValid116, 4, u"aa||")),
             {u"В поз.5,6,7,8 и 9 подполя '$a' не должен стоять символ '|', так как этот символ "
              u"не стоит в поз.4"}},
            {"one refused dependent pair",
             Field116(Put(kValid116, 6, u"zzqq")),
             {Refused(u"qq", kDesignGroupTail)}},
            {"two refused dependent pairs",
             Field116(Put(kValid116, 6, u"qqqq")),
             {Refused(u"qq, qq", kDesignGroupTail)}},
            {"refused head pair",
             Field116(Put(kValid116, 10, u"aa")),
             {Refused(
                 u"aa",
                 u"' в поз.10-11 недопустимо. Допустимы следующие значения: 'ba bb bc bd be "
                 u"bf bg bh bi bj bk bl bm bn ca cb cc cd ce cf cg ch ci cj ck uu vv xx zz'")}},
            {"16-17 ||", Field116(Put(kValid116, 16, u"||")), {}},
            {"16-17 blank",
             Field116(Put(kValid116, 16, u"  ")),
             {Refused(u"  ",
                      u"' в поз.16-17 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae "
                      u"af ag ah ai aj uu vv xx zz ||'")}},
            {"17 missing: the pair reads empty",
             Field116(kValid116.substr(0, 17)),
             {u"Длина подполя '$a' должна быть равна 18 байтам",
              Refused(u"",
                      u"' в поз.16-17 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae "
                      u"af ag ah ai aj uu vv xx zz ||'")}},
            {"18 fill characters",
             Field116(Text(18, u'|')),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями"}},
            {"Cyrillic dependent pair",
             Field116(Put(kValid116, 6, u"аа")),
             {u"Значение кода 'аа' в поз.6-9 недопустимо (использован символ кириллицы). "
              u"Допустимы следующие значения: 'aa ab ac ad ae af ag ah ai aj ak al am an ba bb "
              u"bc bd be bf bg bh bi bj bk bl uu vv xx zz ||  '"}},
            {"own holdings: -- as a dependent pair", Field116(Put(kValid116, 6, u"--")), {}, 1},
            {"own holdings: -- refused as a head pair",
             Field116(Put(kValid116, 4, u"--")),
             {Refused(u"--",
                      u"' в поз.4-5 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af "
                      u"ag ah ai aj ak al am an ba bb bc bd be bf bg bh bi bj bk bl uu vv xx zz'")},
             1},
        });
}

// Nine positions: aa at 0-1, the head pair fd at 2-3, its dependent pairs aa and blanks at 4-7,
// and a single code at 8.
const Text kValid117 = u"aafdaa  a";

// Fill is judged by place: '||' is refused at 0-1, yet '|' throughout 2-7 passes. Nine fill
// characters thus yield the all-fill line and the refusal of 0-1, with nothing for the positions
// after it.
TEST_F(CodedFieldsTest, Field117) {
    const Text pair01Tail =
        u"' в поз.0-1 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af ag ah ai aj "
        u"ak al am an ao ap aq ar as at ba bb bc bd be bf bg bh bi bj uu vv zz'";
    // In the row '| aa' only position 2 holds fill, so 3 to 7 break the rule and one line names
    // all five. The value fg fails although its letters begin other listed pairs, because a pair
    // is compared as a whole.
    RunFieldCases(
        CheckField117,
        {
            {"valid", Field({{u'a', kValid117}}), {}},
            {"|| refused at 0-1",
             Field({{u'a', Put(kValid117, 0, u"||")}}),
             {Refused(u"||", pair01Tail)}},
            {"fg refused at 2-3",
             Field({{u'a', Put(kValid117, 2, u"fg")}}),
             {Refused(u"fg",
                      u"' в поз.2-3 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af "
                      u"ag ah ba ca da db dc dd de df ea eb fa fb fc fd ga ha ia uv vv zz'")}},
            {"fill head 2 with fill after it", Field({{u'a', Put(kValid117, 2, u"||||||")}}), {}},
            {"fill head 2 with codes after it",
             Field({{u'a', Put(kValid117, 2, u"| aa")}}),
             {u"В поз.3,4,5,6 и 7 подполя '$a' должен стоять символ '|', так как этот символ "
              u"стоит в поз.2"}},
            {"9 fill characters",
             Field({{u'a', Text(9, u'|')}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              Refused(u"||", pair01Tail)}},
            {"position 8",
             Field({{u'a', Put(kValid117, 8, u"q")}}),
             {Refused(u"q", u"' в поз.8 недопустимо. Допустимы следующие значения: 'abcduvxz|'")}},
        });
}

// Thirteen positions: single codes at 0-3, a blank group at 4-6 governed by 3, pairs at 7-8 and
// 9-10, and a blank pair at 11-12 governed by 9.
const Text kValid120 = u"aaaa   aaaa  ";

// Two heads work side by side: 3 governs 4-6 and 9 governs 10-12. The second one starts inside a
// pair, so position 10 is both the second letter of the code at 9-10 and subject to the fill rule.
TEST_F(CodedFieldsTest, Field120) {
    // Holds bq where alphabetical order would suggest bg. The rows below fix exactly that: bg is
    // refused and bq passes, so tidying the list would break them.
    const Text pair910Tail =
        u"' в поз.9-10 недопустимо. Допустимы следующие значения: 'aa ab ac ad ae af ag ah ai aj "
        u"ak al am an ao ap aq ar as at ba bb bc bd be bf bq bh bi bj bk bl bm bn bo bp bq br uu "
        u"zz'";
    // A refused head does not stop its group: 'lq' at 3 gives a line for l and another for q at 4.
    // Partial fill is not enough, since '|| |' leaves a blank at 5 and draws the line for 4-6. The
    // remark about Cyrillic belongs to the value being shown, so Cyrillic 'аа' at 7-8 carries it
    // while the Latin qq next to it gets the plain text. A blank at 3 passes though the quoted
    // list does not show it.
    RunFieldCases(
        CheckField120,
        {
            {"valid", Field({{u'a', kValid120}}), {}},
            {"13 fill characters",
             Field({{u'a', Text(13, u'|')}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями"}},
            {"blank at 3", Field({{u'a', Put(kValid120, 3, u" ")}}), {}},
            {"l at 3, and the group is still examined",
             Field({{u'a', Put(kValid120, 3, u"lq")}}),
             {Refused(u"l",
                      u"' в поз.3 недопустимо. Допустимы следующие значения: 'abcdefghijkxz'"),
              u"Значения кода 'q' в поз.4-6 недопустимы. Допустимы следующие значения: "
              u"'abcdefghijkxz| '"}},
            {"fill head 3",
             Field({{u'a', Put(kValid120, 3, u"|| |")}}),
             {u"В поз.4,5 и 6 подполя '$a' должен стоять символ '|', так как этот символ стоит в "
              u"поз.3"}},
            {"bg refused at 9-10",
             Field({{u'a', Put(kValid120, 9, u"bg")}}),
             {Refused(u"bg", pair910Tail)}},
            {"bq passes at 9-10", Field({{u'a', Put(kValid120, 9, u"bq")}}), {}},
            {"the variant is chosen on the value shown",
             Field({{u'a', Put(kValid120, 7, u"ааqq")}}),
             {u"Значение кода 'аа' в поз.7-8 недопустимо (использован символ кириллицы). "
              u"Допустимы следующие значения: 'aa ab ac ad ae af ag au az ba bb bc bd be bf bg bh "
              u"bi bj bk bl bm bu bz ca cb cc cd ce cf cg ch cp cu cz da db dc dd de dg dh di uu "
              u"xx zz ||'",
              Refused(u"qq", pair910Tail)}},
            {"fill head 9",
             Field({{u'a', Put(kValid120, 9, u"|||a")}}),
             {u"В поз.10,11 и 12 подполя '$a' должен стоять символ '|', так как этот символ стоит "
              u"в поз.9"}},
            {"fill after head 9",
             Field({{u'a', Put(kValid120, 11, u"||")}}),
             {u"В поз.10,11 и 12 подполя '$a' не должен стоять символ '|', так как этот символ не "
              u"стоит в поз.9"}},
            {"dependent pair 11-12",
             Field({{u'a', Put(kValid120, 11, u"qq")}}),
             {u"Значения кода 'qq' в поз.11-12 недопустимы. Допустимы следующие значения: 'aa ab "
              u"ac ad ae af ag ah ai aj ak al am an ao ap aq ar as at ba bb bc bd be bf bq bh bi "
              u"bj "
              u"bk bl bm bn bo bp bq br uu zz ||   '"}},
            {"own holdings: -- at 11-12 and - at 4 to 6",
             Field({{u'a', Put(Put(kValid120, 11, u"--"), 4, u"---")}}),
             {},
             1},
            {"own holdings: - refused at 0",
             Field({{u'a', Put(kValid120, 0, u"-")}}),
             {Refused(u"-", u"' в поз.0 недопустимо. Допустимы следующие значения: 'ab|'")},
             1},
        });
}

// Nine positions, of which 1 governs the use of fill at 2.
const Text kValid121a = u"aaaaaaaaa";
// Eight positions: the number 07 at 2-3, then single codes a, 1, 1 and c at 4-7.
const Text kValid121b = u"aa07a11c";

// An empty b still adds a $b, and the rows that give $a alone expect no line about it.
Text Field121(TextView a, TextView b = {}) {
    return Field({{u'a', Text(a)}, {u'b', Text(b)}});
}

// Covers a fill rule between just two positions, 1 and 2, and a pair in $b that is a number
// instead of a listed code.
TEST_F(CodedFieldsTest, Field121) {
    // The wording describes three forms in place of a list: two digits, xx or ||. The forms cannot
    // be mixed, so x7, |x and a digit followed by a blank are refused.
    const Text pair23Tail =
        u"' в поз.2-3 подполя '$b' недопустимо. Допустимы следующие значения: 'цифры (число от 0 "
        u"до 99), символы 'xx' или символы-заполнители '||'";
    // Fill at 2 is blamed on position 1 only when 1 holds an admitted code: 'c|' gives the
    // dependency line, 'f|' only the refusal of f. In $b of 'aa' the pair 2-3 is read as empty and
    // refused, while the missing single positions 4 to 7 add nothing to the length line. A
    // Cyrillic letter at $b 5 or 6 gets the plain text without the remark used elsewhere. Own
    // holdings admit '-' at $a 2 but not at 5.
    RunFieldCases(
        CheckField121,
        {
            {"valid", Field121(kValid121a, kValid121b), {}},
            {"nine fill characters",
             Field121(Text(9, u'|')),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями"}},
            {"fill after an admitted 1",
             Field121(Put(kValid121a, 1, u"c|")),
             {u"В поз.2 не должен стоять символ '|', так как этот символ не стоит в поз.1"}},
            {"fill after a refused 1",
             Field121(Put(kValid121a, 1, u"f|")),
             {Refused(u"f",
                      u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcde'")}},
            {"fill 1 and a code after it",
             Field121(Put(kValid121a, 1, u"|a")),
             {u"В поз.2 должен стоять символ '|', так как этот симовол стоит в поз.1"}},
            {"- at 2 in an ordinary record",
             Field121(Put(kValid121a, 2, u"-")),
             {Refused(u"-",
                      u"' в поз.2 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcde| '")}},
            {"- at 2 in own holdings", Field121(Put(kValid121a, 2, u"-")), {}, 1},
            {"- at 5 in own holdings",
             Field121(Put(kValid121a, 5, u"-")),
             {Refused(u"-",
                      u"' в поз.5 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcduyz|'")},
             1},
            {"$b 99", Field121(kValid121a, Put(kValid121b, 2, u"99")), {}},
            {"$b xx", Field121(kValid121a, Put(kValid121b, 2, u"xx")), {}},
            {"$b ||", Field121(kValid121a, Put(kValid121b, 2, u"||")), {}},
            {"$b x7",
             Field121(kValid121a, Put(kValid121b, 2, u"x7")),
             {Refused(u"x7", pair23Tail)}},
            {"$b |x",
             Field121(kValid121a, Put(kValid121b, 2, u"|x")),
             {Refused(u"|x", pair23Tail)}},
            {"$b 1 and a blank",
             Field121(kValid121a, Put(kValid121b, 2, u"1 ")),
             {Refused(u"1 ", pair23Tail)}},
            {"$b too short for 2-3",
             Field121(kValid121a, u"aa"),
             {u"Длина подполя '$b' должна быть равна 8 байтам", Refused(u"", pair23Tail)}},
            {"Cyrillic at $b 5 and 6: plain tails",
             Field121(kValid121a, Put(kValid121b, 5, u"дд")),
             {Refused(u"д",
                      u"' в поз.5 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'12345678|'"),
              Refused(u"д",
                      u"' в поз.6 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'-123456789+x|'")}},
            {"wrong $a and wrong $b",
             Field121(Put(kValid121a, 0, u"x"), u"aa07a11"),
             {Refused(u"x",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'ab|'"),
              u"Длина подполя '$b' должна быть равна 8 байтам"}},
        });
}

// The value is a code, c or d, followed by a date of growing precision: year, month, day and hour.
// Its length may therefore vary, and 5 is the code with a year, 11 the code with a full date down
// to the hour.
TEST_F(CodedFieldsTest, Field122) {
    // Shared by the rows that are too short and too long; a wrong length does not keep the date
    // from being judged.
    const Text lengthMessage = u"Длина подполя '$a' должна быть не менее 5 и не более 11 байтов";
    // In 'c201' the year has three digits, so the length line is followed by the year line. In
    // 'c20171307' the digits after the year are 13, hence the month line, and 25 at the end of
    // 'c2017090725' is reported as an hour. A field without $a gives nothing.
    RunFieldCases(
        CheckField122,
        {
            {"a year", Field({{u'a', u"c2017"}}), {}},
            {"a day", Field({{u'a', u"d20170907"}}), {}},
            {"an hour", Field({{u'a', u"d2017090723"}}), {}},
            {"code e",
             Field({{u'a', u"e2017"}}),
             {Refused(u"e",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'cd'")}},
            {"month 13", Field({{u'a', u"c20171307"}}), {u"В дате некорректно указан месяц"}},
            {"hour 25", Field({{u'a', u"c2017090725"}}), {u"В дате некорректно указан час"}},
            {"too short for a year",
             Field({{u'a', u"c201"}}),
             {lengthMessage, u"В дате некорректно указан год"}},
            {"no $a", Field({{u'b', u"x"}}), {}},
            // Beyond the ten positions of the date nothing is examined but the length.
            {"14 characters", Field({{u'a', u"c2017090712345"}}), {lengthMessage}},
            {"14 characters with a wrong month",
             Field({{u'a', u"c2017130712x45"}}),
             {lengthMessage, u"В дате некорректно указан месяц"}},
        });
}

}  // namespace
}  // namespace vorlane
