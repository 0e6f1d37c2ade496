/*
 * Compares the findings for fields 135, 139, 140, 141, 145 and 146 with their exact Russian
 * wording. The field tests hand tables of cases to RunFieldCases, each case with a label, a field,
 * the expected lines and sometimes a final 1 for own holdings, under which a hyphen is admitted at
 * some positions. Long values start from a valid constant that Put overwrites at a zero-based
 * position. The last test calls a check directly to fix how findings are numbered and separated.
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

const Text kValid135 = u"aaaaa001aaaaa";

// Positions 5-7 must read as a number from 1 to 999 or be mmm, nnn or ---. Reading ends at the
// first character that cannot continue the number, so 1ж1 counts as 1 and passes, while ж11 yields
// no number and is refused.
TEST_F(CodedFieldsTest, Field135) {
    const Text numberTail =
        u"' в поз.5-7 подполя '$a' недопустимо. Допустимы следующие значения: Цифры (число в "
        u"диапазоне от 1 до 999), символы 'mmm', 'nnn' или '---'";
    // Kept in a vector because the passing values are appended below. In aaaaa00 only two of the
    // three characters at 5-7 exist, and the code is then quoted as empty, not as 00. Thirteen
    // fill characters draw the fill line and the number line, but none for the other positions.
    std::vector<testing::FieldCase> cases = {
        {"000 reads 0", Field({{u'a', Put(kValid135, 5, u"000")}}), {Refused(u"000", numberTail)}},
        {"||| reads 0", Field({{u'a', Put(kValid135, 5, u"|||")}}), {Refused(u"|||", numberTail)}},
        {"-05 reads -5", Field({{u'a', Put(kValid135, 5, u"-05")}}), {Refused(u"-05", numberTail)}},
        {"a letter after a digit ends the number", Field({{u'a', Put(kValid135, 5, u"1ж1")}}), {}},
        {"Cyrillic letter: plain tail",
         Field({{u'a', Put(kValid135, 5, u"ж11")}}),
         {Refused(u"ж11", numberTail)}},
        {"too short for 5-7",
         Field({{u'a', u"aaaaa00"}}),
         {u"Длина подполя '$a' должна быть равна 13 байтам", Refused(u"", numberTail)}},
        {"- at 4 in an ordinary record",
         Field({{u'a', Put(kValid135, 4, u"-")}}),
         {Refused(u"-",
                  u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: 'au| '")}},
        {"- at 4 in own holdings", Field({{u'a', Put(kValid135, 4, u"-")}}), {}, 1},
        {"13 fill characters",
         Field({{u'a', Text(13, u'|')}}),
         {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
          Refused(u"|||", numberTail)}},
    };
    // 001 and 999 are the ends of the range. 12x and the 12 with a leading blank both read as 12.
    for (TextView passing : {u"001", u"999", u"mmm", u"nnn", u"---", u"12x", u" 12"}) {
        cases.push_back(
            {"passes: " + testing::U8(passing), Field({{u'a', Put(kValid135, 5, passing)}}), {}});
    }
    RunFieldCases(CheckField135, cases);
}

const Text kValid139 = u"aaaa|||";

// Position 2 governs position 3: fill at 2 demands fill at 3, and another admitted code at 2
// forbids it. Positions 4-6 are compared as one string with |||.
TEST_F(CodedFieldsTest, Field139) {
    const Text fixedTail =
        u"' в поз.4-6 подполя '$a' недопустимо. Допустимы следующие значения: '|||'";
    // A field without $a is treated like an empty $a: it gets the length line and an empty code
    // for 4-6, but nothing for 0-3. Seven fill characters are right at 4-6 and admitted at 2 and
    // 3, so only positions 0 and 1 are refused after the fill line.
    RunFieldCases(
        CheckField139,
        {
            {"valid", Field({{u'a', kValid139}}), {}},
            {"no $a",
             Field({{u'b', u"x"}}),
             {u"Длина подполя '$a' должна быть равна 7 байтам", Refused(u"", fixedTail)}},
            {"seven fill characters",
             Field({{u'a', Text(7, u'|')}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              Refused(u"|",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdegijkluz'"),
              Refused(u"|",
                      u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdz '")}},
            {"fill after an admitted 2",
             Field({{u'a', Put(kValid139, 3, u"|")}}),
             {u"В поз.3 не должен стоять символ '|', так как этот символ не стоит в поз.2"}},
            {"fill 2 and a code after it",
             Field({{u'a', Put(kValid139, 2, u"|a")}}),
             {u"В поз.3 должен стоять символ '|', так как этот символ стоит в поз.2"}},
            {"- at 3 in an ordinary record",
             Field({{u'a', Put(kValid139, 3, u"-")}}),
             {Refused(u"-",
                      u"' в поз.3 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghijklmnopqrstvwz| '")}},
            {"- at 3 in own holdings", Field({{u'a', Put(kValid139, 3, u"-")}}), {}, 1},
            {"4-6 must be fill",
             Field({{u'a', Put(kValid139, 4, u"|| ")}}),
             {Refused(u"|| ", fixedTail)}},
        });
}

// Codes stand at 0, 4, 8 and 19-21, pairs at 9-10 and 17-18, zeros at 22-25. The blanks fill 1-3,
// 5-7, 11-16 and 26-27.
const Text kValid140 = u"a   a   aaa      aaaaa0000  ";

// Wraps the value in a field with a single $a. Sharing a name with the test below is no clash,
// because TEST_F generates the class CodedFieldsTest_Field140_Test.
Text Field140(TextView a) {
    return Field({{u'a', Text(a)}});
}

// Three leaders govern the fill characters behind them: 0 governs 1-3, 4 governs 5-7, and the pair
// 9-10 governs 11-16. A leader of fill demands fill throughout its stretch, and an admitted code
// forbids it there.
TEST_F(CodedFieldsTest, Field140) {
    ASSERT_EQ(kValid140.size(), 28u);
    const auto flag = [](int pos, TextView shown) {
        return Refused(shown, u"' в поз." + FromAscii(std::to_string(pos)) +
                                  u" подполя '$a' недопустимо. Допустимы следующие значения: '01'");
    };
    const Text blanksTail =
        u"' в поз.26-27 подполя '$a' недопустимо. Допустимы следующие значения: '  '";
    // The list for 9-10 with the fill pair and blanks added. One line covers the three pairs at
    // 11-12, 13-14 and 15-16.
    const Text pairsTail =
        u"' в поз.11-16 подполя '$a' недопустимо. Допустимы следующие значения: 'aa ab ad ae ba bb "
        u"ca da db ea fa fb fc fe ff fg ga ha ia ja ka kb kc la ma na zz ||  '";
    // A refused leader switches its rule off: ac at 9-10 is reported, but the fill at 11-12 draws
    // no line. Seven fill characters from 9 reach only 15, so the blank at 16 breaks the rule; an
    // eighth makes the value pass. From qqaarr the refused qq and rr are joined and the admitted
    // aa is left out. The final 1 admits -- at 11-12 but not - at 22. A Cyrillic letter gets the
    // note at 19 and the plain line at 23.
    RunFieldCases(
        CheckField140,
        {
            {"valid", Field140(kValid140), {}},
            {"twenty-eight fill characters",
             Field140(Text(28, u'|')),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              flag(22, u"|"), flag(23, u"|"), flag(24, u"|"), flag(25, u"|"),
              Refused(u"||", blanksTail)}},
            {"fill after an admitted 0",
             Field140(Put(kValid140, 2, u"|")),
             {u"В поз.1,2 и 3 подполя '$a' не должен стоять символ '|', так как этот символ не "
              u"стоит в поз.0"}},
            {"fill 0 and a code after it",
             Field140(Put(kValid140, 0, u"|a||")),
             {u"В поз.1,2 и 3 подполя '$a' должен стоять символ '|', так как этот символ стоит в "
              u"поз.0"}},
            {"one group line for 1-3",
             Field140(Put(kValid140, 1, u"x w")),
             {Refused(u"x, w",
                      u"' в поз.1-3 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghijklmnoyz| '")}},
            {"fill 4 and blanks after it",
             Field140(Put(kValid140, 4, u"|")),
             {u"В поз.5,6 и 7 подполя '$a' должен стоять символ '|', так как этот символ стоит в "
              u"поз.4"}},
            {"fill in 13-14 after ca",
             Field140(Put(Put(kValid140, 9, u"ca"), 13, u"||")),
             {u"В поз.11-16 подполя '$a' не должен стоять символ '|', так как этот символ не "
              u"стоит в поз.9-10"}},
            {"refused ac and fill at 11-12",
             Field140(Put(kValid140, 9, u"ac||")),
             {Refused(u"ac",
                      u"' в поз.9-10 подполя '$a' недопустимо. Допустимы следующие значения: 'aa "
                      u"ab ad ae ba bb ca da db ea fa fb fc fe ff fg ga ha ia ja ka kb kc la ma na "
                      u"zz'")}},
            {"fill 9 and a blank at 16",
             Field140(Put(kValid140, 9, u"||||||| ")),
             {u"В поз.10-16 подполя '$a' должен стоять символ '|', так как этот символ стоит в "
              u"поз.9-10"}},
            {"fill 9 and fill to 16", Field140(Put(kValid140, 9, u"||||||||")), {}},
            {"refused dependent pairs",
             Field140(Put(kValid140, 11, u"qqaarr")),
             {Refused(u"qq, rr", pairsTail)}},
            {"-- at 11-12 in an ordinary record",
             Field140(Put(kValid140, 11, u"--")),
             {Refused(u"--", pairsTail)}},
            {"-- at 11-12 in own holdings", Field140(Put(kValid140, 11, u"--")), {}, 1},
            {"- at 22 in own holdings", Field140(Put(kValid140, 22, u"-")), {flag(22, u"-")}, 1},
            {"Cyrillic at 23: plain tail", Field140(Put(kValid140, 23, u"о")), {flag(23, u"о")}},
            {"Cyrillic at 19",
             Field140(Put(kValid140, 19, u"а")),
             {u"Значение кода 'а' в поз.19 подполя '$a' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'abcdyz|'"}},
            {"17-18",
             Field140(Put(kValid140, 17, u"ak")),
             {Refused(u"ak",
                      u"' в поз.17-18 подполя '$a' недопустимо. Допустимы следующие значения: 'aa "
                      u"ab ca da ea eb ec ed ef eg eh ei ej fa ga ha ia ja la lb lc ld le lf lg lh "
                      u"li ma yy zz ||'")}},
            {"26 characters",
             Field140(kValid140.substr(0, 26)),
             {u"Длина подполя '$a' должна быть равна 28 байтам", Refused(u"", blanksTail)}},
        });
}

Text Field141(std::initializer_list<testing::Sub> subs) {
    return Field(subs);
}

// Builds the line for a refused pair in $b, naming the $a code whose list was applied. The list
// must be passed exactly as shown, trailing blanks included. The Cyrillic note goes before the
// condition on $a.
Text PairMessage(TextView pair, TextView positions, char16_t code, TextView quoted,
                 bool cyrillic = false) {
    return u"Значение кода '" + Text(pair) + u"' в поз." + Text(positions) +
           u" подполя '$b' недопустимо" + (cyrillic ? u" (использован символ кириллицы)" : u"") +
           u" при значении кода '" + Text(1, code) +
           u"' в поз.0-2 подполя '$a'. Допустимы следующие значения: '" + Text(quoted) + u"'";
}

// A code at 0-2 of $a chooses a class, and the class decides which pairs $b may hold at 0-1 and
// 2-3. In these cases a leading u is passed over and the next code decides: udaa0aaa is judged by
// d although an a follows. The message quotes the code that chose, so class 1 reached through b
// shows b.
TEST_F(CodedFieldsTest, Field141) {
    const Text a = u"eeee0eee";
    // At 2-3 the list gains a blank pair, quoted as three blanks: a separator and the pair. So es
    // followed by blanks passes, but the two-character ep is refused at 2-3, because an absent
    // pair is not a blank one. Without $a, or with a Cyrillic е before uu, no class is chosen and
    // the pairs go unjudged. uc is too short, yet its c still selects a class. The final 1 admits
    // -- at 2-3 but not at 0-1, and - in $a but not at 4.
    RunFieldCases(
        CheckField141,
        {
            {"class 4 passes", Field141({{u'a', a}, {u'b', u"esepaaaa"}}), {}},
            {"the quoted sentence",
             Field141({{u'a', a}, {u'b', u"xxesaaaa"}}),
             {u"Значение кода 'xx' в поз.0-1 подполя '$b' недопустимо при значении кода 'e' в "
              u"поз.0-2 подполя '$a'. Допустимы следующие значения: 'ep es'"}},
            {"refused pair at 2-3",
             Field141({{u'a', a}, {u'b', u"esxxaaaa"}}),
             {PairMessage(u"xx", u"2-3", u'e', u"ep es   ")}},
            {"a short $b",
             Field141({{u'a', a}, {u'b', u"ep"}}),
             {u"Длина подполя '$b' должна быть равна 8 байтам",
              PairMessage(u"", u"2-3", u'e', u"ep es   ")}},
            {"no $a: no pair rules", Field141({{u'b', u"zzzzzzzz"}}), {}},
            {"blanks at 2-3", Field141({{u'a', a}, {u'b', u"es  aaaa"}}), {}},
            {"own holdings: -- at 2-3", Field141({{u'a', a}, {u'b', u"es--aaaa"}}), {}, 1},
            {"own holdings: -- refused at 0-1",
             Field141({{u'a', a}, {u'b', u"--esaaaa"}}),
             {PairMessage(u"--", u"0-1", u'e', u"ep es")},
             1},
            {"own holdings: - refused at $a 4",
             Field141({{u'a', u"eeee-eee"}}),
             {Refused(u"-",
                      u"' в поз.4 подполя '$a' недопустимо. Допустимы следующие значения: '01'")},
             1},
            {"own holdings: - passes elsewhere", Field141({{u'a', u"----0---"}}), {}, 1},
            {"$c: its first character only",
             Field141({{u'c', u"xa"}}),
             {Refused(u"x",
                      u"' в подполе '$c' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghiuz '")}},
            {"$c ab", Field141({{u'c', u"ab"}}), {}},
            {"$c empty", Field141({{u'c', u""}}), {}},
            {"$e position 5",
             Field141({{u'e', u"aaaaaq"}}),
             {Refused(u"q",
                      u"' в поз.5 подполя '$e' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghu '")}},
            {"$f aja", Field141({{u'f', u"aja"}}), {}},
            {"$d of four",
             Field141({{u'd', u"aaam"}}),
             {u"Длина подполя '$d' должна быть равна 3 байтам"}},
            {"a Cyrillic е chooses no class",
             Field141({{u'a', u"еuua0uuu"}, {u'b', u"xxxxaaaa"}}),
             {u"Значение кода 'е' в поз.0 подполя '$a' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'abcdefghuz '"}},
            {"a Cyrillic pair",
             Field141({{u'a', a}, {u'b', u"еsepaaaa"}}),
             {PairMessage(u"еs", u"0-1", u'e', u"ep es", true)}},
            {"$a of two: two class codes",
             Field141({{u'a', u"uc"}, {u'b', u"eaaaaaaa"}}),
             {u"Длина подполя '$a' должна быть равна 8 байтам",
              PairMessage(u"ea", u"0-1", u'c', u"ca cb cc cd"),
              PairMessage(u"aa", u"2-3", u'c', u"ca cb cc cd   ")}},
            {"class 1 by a", Field141({{u'a', u"abaa0aaa"}, {u'b', u"aabiaaaa"}}), {}},
            {"class 1 by b",
             Field141({{u'a', u"ubaa0aaa"}, {u'b', u"caaaaaaa"}}),
             {PairMessage(u"ca", u"0-1", u'b',
                          u"aa ab ac ad ae af ag ah ai aj al am an ao ap aq ar as bi bm bt bz")}},
            {"class 3 by d, after a u",
             Field141({{u'a', u"udaa0aaa"}, {u'b', u"dwaaaaaa"}}),
             {PairMessage(u"aa", u"2-3", u'd', u"da db dc dd de df dg dh dj dl dm dw   ")}},
            {"class 5 by z", Field141({{u'a', u"zaaa0aaa"}, {u'b', u"ttzzaaaa"}}), {}},
        });
}

// Three length classes: one character for $a, eight for $b, $c and $d, four for $e and $f. Codes
// outside them, such as $h or an upper-case $B, are ignored.
TEST_F(CodedFieldsTest, Field145) {
    // Offenders of one class share a line whether too short or too long, and a repeated $b is
    // listed twice. Lines follow the classes and not the field, so $a is reported before an $e
    // that precedes it. An empty $e counts as a wrong length.
    RunFieldCases(CheckField145, {
                                     {"valid",
                                      Field({{u'a', u"a"},
                                             {u'b', u"12345678"},
                                             {u'c', u"12345678"},
                                             {u'd', u"12345678"},
                                             {u'e', u"1234"},
                                             {u'f', u"1234"}}),
                                      {}},
                                     {"7 and 9",
                                      Field({{u'b', u"1234567"}, {u'd', u"123456789"}}),
                                      {u"Длина подполей 'b', 'd' должна быть равна 8 байтам"}},
                                     {"two $b",
                                      Field({{u'b', u"123456"}, {u'b', u"123456"}}),
                                      {u"Длина подполей 'b', 'b' должна быть равна 8 байтам"}},
                                     {"the classes in their order",
                                      Field({{u'e', u""}, {u'a', u"ab"}}),
                                      {u"Длина подполей 'a' должна быть равна 1 байту",
                                       u"Длина подполей 'e' должна быть равна 4 байтам"}},
                                     {"$h is not a code of 145", Field({{u'h', u"1"}}), {}},
                                     {"upper case is not examined", Field({{u'B', u"1"}}), {}},
                                 });
}

TEST_F(CodedFieldsTest, Field146) {
    // Here $b needs nine characters, so the eight that suit field 145 are refused. The correct $i
    // stays out of the line for its class, which lists only the short $h.
    RunFieldCases(CheckField146,
                  {
                      {"8 for 9",
                       Field({{u'b', u"12345678"}}),
                       {u"Длина подполей 'b' должна быть равна 9 байтам"}},
                      {"9", Field({{u'b', u"123456789"}}), {}},
                      {"$h short, $i right",
                       Field({{u'h', u"123"}, {u'i', u"1234"}}),
                       {u"Длина подполей 'h' должна быть равна 4 байтам"}},
                      {"$g and $2 are not codes of 146", Field({{u'g', u"1"}, {u'2', u""}}), {}},
                  });
}

TEST_F(CodedFieldsTest, TwoFindingsAreTwoLinesSeparatedByOneCrLf) {
    // Starts at 0 so that the 9 asserted at the end has to come from the check.
    int last = 0;
    Text out;
    // With 7 passed in, numbering continues at 8. $e stands first in the field, yet $a must be
    // reported first.
    CheckField145(Field({{u'e', u""}, {u'a', u"ab"}}), 7, last, out);
    // Five blanks precede each one-digit number. CR LF stands between the two findings and not
    // after the second.
    EXPECT_EQ(out,
              u"     8. Длина подполей 'a' должна быть равна 1 байту\r\n"
              u"     9. Длина подполей 'e' должна быть равна 4 байтам");
    // The value handed back is the number of the final finding, 7 + 2 = 9, and not the count of
    // findings from this call.
    EXPECT_EQ(last, 9);
}

}  // namespace
}  // namespace vorlane
