/*
 * Holds the checks of fields 123 to 128, 130 and 131 to the exact Russian text of their findings.
 * Each test gives RunFieldCases one check function and a table of cases: a label, a field built by
 * Field and the lines expected, where an empty list means that the value passes. Some cases of
 * field 126 add a final 1 for what their labels call own holdings. Positions count from 0, and Put
 * overwrites a valid constant at such a position, so the layout of the constants must not shift.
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

// Builds the line for degrees out of range. The caller supplies the quotes round each subfield
// code and the function adds an outer pair, so the argument 'd', 'e' appears as ''d', 'e'' in the
// message.
Text Degrees(TextView list) {
    return u"Значение в градусах в поз.1-3 в подполях '" + Text(list) +
           u"' недопустимо. Допустимы следующие значения: число от 0 до 360";
}

// Coordinates have eight characters: a sign or hemisphere letter at 0, degrees at 1-3, minutes at
// 4-5 and seconds at 6-7. The times in $k and $m have six, two for each part. The maxima are
// inclusive, so w3606060 and 246060 pass.
TEST_F(CodedFieldsTest, Field123) {
    const Text length8 = u"Длина подполей 'd' должна быть равна 8 байтам";
    // The mixed case fixes the order: the length of $e comes first, then the lines for c, q and
    // абв as the subfields are met, and last one degrees line that gathers 361 from both $d and
    // $e. In x1805ж59 the Latin x gets the Cyrillic note because the whole value is searched, and
    // minutes 4-5 read 5ж and are refused too. The sign ж in $j gets no such note.
    RunFieldCases(
        CheckField123,
        {
            {"valid coordinates",
             Field({{u'a', u"a"}, {u'd', u"e1805959"}, {u'i', u"+0451000"}}),
             {}},
            {"23:59:59", Field({{u'k', u"235959"}}), {}},
            {"every maximum", Field({{u'd', u"w3606060"}, {u'k', u"246060"}}), {}},
            {"361 degrees", Field({{u'd', u"w3610000"}}), {Degrees(u"'d'")}},
            {"four characters: the missing parts pass", Field({{u'd', u"w180"}}), {length8}},
            {"two of nine",
             Field({{u'd', u"e18059590"}, {u'f', u"w18059590"}}),
             {u"Длина подполей 'd', 'f' должна быть равна 8 байтам"}},
            {"six for the right ascension",
             Field({{u'm', u"23595"}}),
             {u"Длина подполей 'm' должна быть равна 6 байтам"}},
            {"refused sign",
             Field({{u'i', u"*1805959"}}),
             {u"Значение кода '*' в поз.0 подполя 'i' недопустимо. Допустимы следующие значения: "
              u"'+-'"}},
            {"refused sign with a Cyrillic letter: no variant",
             Field({{u'j', u"ж1805959"}}),
             {u"Значение кода 'ж' в поз.0 подполя 'j' недопустимо. Допустимы следующие значения: "
              u"'+-'"}},
            {"the hemisphere's variant looks at the whole value",
             Field({{u'd', u"x1805ж59"}}),
             {u"Значение кода 'x' в поз.0 подполя 'd' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'wens'",
              u"Значение в минутах в поз.4-5 в подполях ''d'' недопустимо. Допустимы следующие "
              u"значения: число от 0 до 60"}},
            {"a letter among the degrees", Field({{u'g', u"w12a3040"}}), {Degrees(u"'g'")}},
            {"a blank among the minutes of the hours",
             Field({{u'k', u"23 959"}}),
             {u"Значение в минутах в поз.2-3 в подполях ''k'' недопустимо. Допустимы следующие "
              u"значения: число от 0 до 60"}},
            {"25 hours and 61 seconds",
             Field({{u'm', u"250061"}}),
             {u"Значение в часах в поз.0-1 в подполях ''m'' недопустимо. Допустимы следующие "
              u"значения: число от 0 до 24",
              u"Значение в секундах в поз.4-5 в подполях ''m'' недопустимо. Допустимы следующие "
              u"значения: число от 0 до 60"}},
            {"$a ab and an empty $a", Field({{u'a', u"ab"}, {u'a', u""}}), {}},
            {"lengths, then the immediate lines, then the numeric lines",
             Field({{u'd', u"w3610000"}, {u'a', u"c"}, {u'e', u"q361"}, {u'a', u"абв"}}),
             {u"Длина подполей 'e' должна быть равна 8 байтам",
              u"Значение кода 'c' в подполе 'a' недопустимо. Допустимы следующие значения: 'abz'",
              u"Значение кода 'q' в поз.0 подполя 'e' недопустимо. Допустимы следующие значения: "
              u"'wens'",
              u"Значение кода 'абв' в подполе 'a' недопустимо (использован символ кириллицы). "
              u"Допустимы следующие значения: 'abz'",
              Degrees(u"'d', 'e'")}},
            {"a repeated subfield is listed twice",
             Field({{u'd', u"w9990000"}, {u'd', u"e9990000"}}),
             {Degrees(u"'d', 'd'")}},
            {"only $b and $c", Field({{u'b', u"1"}, {u'c', u"2"}}), {}},
            {"no subfields", u"  ", {}},
        });
}

// Two ways of reporting meet here. A refused $a is reported where it is met, once per occurrence
// and with its code. $b to $g are judged after the walk over the field, with one line per subfield
// code.
TEST_F(CodedFieldsTest, Field124) {
    // This sentence does not name the refused code, so k and q in two $b occurrences share it. The
    // two blanks after "кода" belong to the expected text.
    const Text bLine =
        u"Значение кода  во вхождениях подполя '$b' недопустимо. Допустимы следующие значения: "
        u"'abcdefghijz'";
    // Lines follow the alphabet and not the field: g, d, e come out as d, e, g. Leading characters
    // decide, so cx in $d passes as c, while a single a in $c matches no two-letter code. One
    // Cyrillic к among the $b values is enough to put the note into their shared line.
    RunFieldCases(
        CheckField124,
        {
            {"valid", Field({{u'a', u"a"}, {u'b', u"j"}, {u'c', u"an"}, {u'f', u"gg"}}), {}},
            {"$b after the walk, plain", Field({{u'b', u"k"}, {u'g', u"aa"}}), {bLine}},
            {"$b Cyrillic",
             Field({{u'b', u"к"}, {u'b', u"k"}, {u'g', u"aa"}}),
             {u"Значение кода  во вхождениях подполя '$b' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'abcdefghijz'"}},
            {"$a at once and each time, $b once",
             Field({{u'b', u"k"}, {u'a', u"x"}, {u'b', u"q"}, {u'a', u"y"}}),
             {Refused(u"x", u"' в подполе '$a' недопустимо. Допустимы следующие значения: 'abc'"),
              Refused(u"y", u"' в подполе '$a' недопустимо. Допустимы следующие значения: 'abc'"),
              bLine}},
            {"$c of one character",
             Field({{u'c', u"a"}}),
             {u"Значение кода  во вхождениях подполя '$c' недопустимо. Допустимы следующие "
              u"значения: 'aa ab ac ad ae af ag ah ai aj ak am ao ap aq ar as da db dc dd'"}},
            {"the codes in the order b to g",
             Field({{u'g', u"zz"}, {u'd', u"z"}, {u'e', u"z"}}),
             {u"Значение кода  во вхождениях подполя '$d' недопустимо. Допустимы следующие "
              u"значения: 'abc'",
              u"Значение кода  во вхождениях подполя '$e' недопустимо. Допустимы следующие "
              u"значения: 'abc'",
              u"Значение кода  во вхождениях подполя '$g' недопустимо. Допустимы следующие "
              u"значения: 'aa ab ac ad av da dv ga gb gc'"}},
            {"only the first characters count", Field({{u'f', u"gaxyz"}, {u'd', u"cx"}}), {}},
            {"only $h and $z", Field({{u'h', u"x"}, {u'z', u"y"}}), {}},
        });
}

TEST_F(CodedFieldsTest, Field125) {
    // Expected when $c is present and $a does not start with m. A missing $a breaks the rule just
    // as au does.
    const Text needsM =
        u"Если в записи есть подполе '$c', то в подполе '$a' в поз.0 должет стоять код 'm'";
    // Findings do not suppress one another. In $b the value || gets the fill line and a refusal at
    // position 1, whose list lacks the fill character. The one-character q in $a is reported for
    // its length and for position 0, but the absent position 1 adds nothing. From aqy in $c, only
    // q and y are listed.
    RunFieldCases(
        CheckField125,
        {
            {"valid", Field({{u'a', u"mu"}, {u'b', u"a "}, {u'c', u"abc"}}), {}},
            {"$a of fill characters",
             Field({{u'a', u"||"}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями"}},
            {"$b of fill characters",
             Field({{u'b', u"||"}}),
             {u"Подполе '$b' не должно быть заполнено только символами-заполнителями",
              Refused(u"|",
                      u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghijklmnopqrstz '")}},
            {"$c beside au", Field({{u'a', u"au"}, {u'c', u"abc"}}), {needsM}},
            {"$c without $a", Field({{u'c', u"abc"}}), {needsM}},
            {"refused codes of $c",
             Field({{u'a', u"mu"}, {u'c', u"aqy"}}),
             {u"Значение кодов ''q', 'y' в подполе '$c' недопустимо. Допустимы следующие "
              u"значения: 'abcdefghijklnouxz'"}},
            {"both findings of $c",
             Field({{u'a', u"au"}, {u'c', u"y"}}),
             {needsM,
              u"Значение кодов ''y' в подполе '$c' недопустимо. Допустимы следующие значения: "
              u"'abcdefghijklnouxz'"}},
            {"Cyrillic in $c",
             Field({{u'a', u"mu"}, {u'c', u"aж"}}),
             {u"Значение кодов ''ж' в подполе '$c' недопустимо (использован символ кириллицы). "
              u"Допустимы следующие значения: 'abcdefghijklnouxz'"}},
            {"wrong $a and wrong $b",
             Field({{u'a', u"q"}, {u'b', u"abc"}}),
             {u"Длина подполя '$a' должна быть равна 2 байтам",
              Refused(u"q",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdegmuxz|'"),
              u"Длина подполя '$b' должна быть равна 2 байтам"}},
        });
}

const Text kValid126a = u"aaaaaaaa     aa";

// Position 7 governs 8-12: if it is the fill character, those five must be fill too, and if it is
// another admitted code, none of them may be. The list for 8-12 admits the fill character, so a
// misplaced one gets only the line about position 7.
TEST_F(CodedFieldsTest, Field126) {
    // The five blanks at 8-12 are easy to miscount and the offsets below depend on them, so a
    // wrong length stops the test here.
    ASSERT_EQ(kValid126a.size(), 15u);
    // In the value cut to 10 characters, 7-9 are fill and 10-12 are absent; absent counts as not
    // filled, so the rule for 7 is reported after the length. The refused y at 9 and w at 12 are
    // joined in one line for the group. The final 1 admits a hyphen at 11 but not at 13.
    RunFieldCases(
        CheckField126,
        {
            {"valid", Field({{u'a', kValid126a}, {u'b', u"aaa"}}), {}},
            {"fill in the stretch after an admitted 7",
             Field({{u'a', Put(kValid126a, 10, u"|")}}),
             {u"В поз.8,9,10,11 и 12 подполя '$a' не должен стоять символ '|', так как этот символ "
              u"не стоит в поз.7"}},
            {"fill at 7 and a code after it",
             Field({{u'a', Put(kValid126a, 7, u"||a")}}),
             {u"В поз.8,9,10,11 и 12 подполя '$a' должен стоять символ '|', так как этот символ "
              u"стоит в поз.7"}},
            {"fill at 7 in a value of 10",
             Field({{u'a', Put(kValid126a, 7, u"|||").substr(0, 10)}}),
             {u"Длина подполя '$a' должна быть равна 15 байтам",
              u"В поз.8,9,10,11 и 12 подполя '$a' должен стоять символ '|', так как этот символ "
              u"стоит в поз.7"}},
            {"one group line",
             Field({{u'a', Put(Put(kValid126a, 9, u"y"), 12, u"w")}}),
             {Refused(u"y, w",
                      u"' в поз.8-12 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghijklrsz| '")}},
            {"- at 11 in an ordinary record",
             Field({{u'a', Put(kValid126a, 11, u"-")}}),
             {Refused(u"-",
                      u"' в поз.8-12 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghijklrsz| '")}},
            {"- at 11 in own holdings", Field({{u'a', Put(kValid126a, 11, u"-")}}), {}, 1},
            {"- at 13 in own holdings",
             Field({{u'a', Put(kValid126a, 13, u"-")}}),
             {Refused(u"-",
                      u"' в поз.13 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcuz|'")},
             1},
            {"wrong $a and wrong $b",
             Field({{u'a', Put(kValid126a, 0, u"q")}, {u'b', u"aa"}}),
             {Refused(u"q",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghz|'"),
              u"Длина подполя '$b' должна быть равна 3 байтам"}},
            {"$b of fill characters",
             Field({{u'b', u"|||"}}),
             {u"Подполе '$b' не должно быть заполнено только символами-заполнителями"}},
        });
}

const Text kValid130 = u"aaaa123aaaa";

// The stretch 4-6 is read from left to right and can end early: after a u the rest is not
// examined, so u1x passes although 12x is refused for its x.
TEST_F(CodedFieldsTest, Field130) {
    const Text runTail =
        u"' в поз.4-6 подполя '$a' недопустимо. Допустимы следующие значения: 'Цифры, символ 'u' "
        u"или пробел'";
    // One refused character is reported for 4-6, so eleven fill characters show a single | there.
    // In aaaa1 position 4 is a valid digit and position 5 is absent, which is reported as an empty
    // code after the length line.
    RunFieldCases(
        CheckField130,
        {
            {"123", Field({{u'a', kValid130}}), {}},
            {"uuu", Field({{u'a', Put(kValid130, 4, u"uuu")}}), {}},
            {"three blanks", Field({{u'a', Put(kValid130, 4, u"   ")}}), {}},
            {"12x", Field({{u'a', Put(kValid130, 4, u"12x")}}), {Refused(u"x", runTail)}},
            {"u1x: the run ends at the u", Field({{u'a', Put(kValid130, 4, u"u1x")}}), {}},
            {"five characters",
             Field({{u'a', u"aaaa1"}}),
             {u"Длина подполя '$a' должна быть равна 11 байтам", Refused(u"", runTail)}},
            {"Cyrillic at 5: plain tail",
             Field({{u'a', Put(kValid130, 5, u"б")}}),
             {Refused(u"б", runTail)}},
            {"all fill",
             Field({{u'a', Text(11, u'|')}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              Refused(u"|", runTail)}},
        });
}

TEST_F(CodedFieldsTest, Field127) {
    // A time is six characters with the hour first. 013000 passes, while 0130 draws two lines, one
    // for its length and one for positions 2-5, where only 30 is present. A later $a is examined
    // after a filled first one, but when the first is empty the 99 behind it goes unreported.
    RunFieldCases(
        CheckField127,
        {
            {"one and a half hours, then four digits",
             Field({{u'a', u"013000"}, {u'b', u"x"}, {u'a', u"0130"}}),
             {u"'Время' в подполе должно занимать 6 байтов",
              u"В позициях 2-5 могут стоять только цифры или пробелы"}},
            {"25 hours",
             Field({{u'a', u"250000"}}),
             {u"В позициях 'время' некорректно указан час"}},
            {"an empty first $a keeps the later ones out", Field({{u'a', u""}, {u'a', u"99"}}), {}},
            {"no $a", Field({{u'b', u"99"}}), {}},
        });
}

TEST_F(CodedFieldsTest, Field128) {
    // Both ends belong to the range: 13 passes, 00 and 14 do not. A lone 7 passes without a
    // leading zero.
    const Text range = u"Цифровой код в подполе '$d' должен быть в диапазоне от '01' до '13'";
    const Text dLength = u"Длина подполя '$d' должна быть в диапазоне от 1 до 3 байтам";
    // Length and range are separate findings, and the range goes by the first two characters: 1234
    // reads 12 and gets only the length line, 1434 reads 14 and gets both. x4 is no number, so the
    // range does not apply to it.
    RunFieldCases(CheckField128, {
                                     {"valid", Field({{u'a', u"sym"}, {u'd', u"07"}}), {}},
                                     {"a digit in $a",
                                      Field({{u'a', u"ab1"}}),
                                      {u"Код в подполе '$a' не должен содержать цифру"}},
                                     {"a1",
                                      Field({{u'a', u"a1"}}),
                                      {u"Длина подполя '$a' должна быть равна 3 байтам",
                                       u"Код в подполе '$a' не должен содержать цифру"}},
                                     {"$d 13", Field({{u'd', u"13"}}), {}},
                                     {"$d 00", Field({{u'd', u"00"}}), {range}},
                                     {"$d 14", Field({{u'd', u"14"}}), {range}},
                                     {"$d 7", Field({{u'd', u"7"}}), {}},
                                     {"$d 1234", Field({{u'd', u"1234"}}), {dLength}},
                                     {"$d 1434", Field({{u'd', u"1434"}}), {dLength, range}},
                                     {"$d x4", Field({{u'd', u"x4"}}), {}},
                                 });
}

TEST_F(CodedFieldsTest, Field131) {
    // Subfields are grouped by required length, and the offenders of a group share one line in
    // field order, repeats included. Hence $a, $b, $a gives a line for 'a', 'a' and then one for
    // 'b'. An empty $h is refused with the same sentence as a five-character $k. $m and $z are in
    // no group, so even empty ones pass.
    RunFieldCases(CheckField131,
                  {
                      {"valid", Field({{u'a', u"ab"}, {u'b', u"abc"}, {u'h', u"1234"}}), {}},
                      {"two lists",
                       Field({{u'a', u"abc"}, {u'b', u"ab"}, {u'a', u"x"}}),
                       {u"Длина подполей 'a', 'a' должна быть равна 2 байтам",
                        u"Длина подполей 'b' должна быть равна 3 байтам"}},
                      {"an empty $h",
                       Field({{u'h', u""}, {u'k', u"12345"}}),
                       {u"Длина подполей 'h', 'k' должна быть не более 4 байтов"}},
                      {"only $m and $z", Field({{u'm', u""}, {u'z', u""}}), {}},
                  });
}

}  // namespace
}  // namespace vorlane
