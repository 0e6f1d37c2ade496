/*
 * Feeds the checks of coded fields 101 to 110 with small field texts and states the message lines
 * each text must give. A row holds a label, the field data, the expected lines in order and
 * sometimes a final 1, which the labels tie to own holdings. Many rows for 105 and 110 take a
 * passing value and overwrite a few positions with Put, so that an expected line can be traced to
 * that one change. Checks that need more parameters are wrapped in lambdas that fit the table
 * runner.
 */
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "checks/coded_fields.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Field;
using testing::Put;
using testing::RecordBuilder;
using testing::Refused;
using testing::RunFieldCases;

using CodedFieldsTest = CheckTest;

// The rows fix how many lines one subfield may cause. 'RUS' has the right length, so it gets a
// line for its case and another because the code list does not hold it in capitals. 'ru' gets the
// length line alone. Absent and empty subfields give nothing.
TEST_F(CodedFieldsTest, Field101HandsEverySubfieldToTheLanguageCheck) {
    RunFieldCases(CheckField101,
                  {
                      {"valid", Field({{u'a', u"rus"}, {u'c', u"eng"}}), {}},
                      {"$c too short",
                       Field({{u'a', u"rus"}, {u'c', u"xx"}}),
                       {u"В подполе '$c' длина кода языка должна быть равна 3 байтам"}},
                      {"two faulty subfields in their order",
                       Field({{u'a', u"RUS"}, {u'd', u"ru"}}),
                       {u"В подполе '$a' символы кода дожны быть в нижнем регистре",
                        u"В подполе $a код языка 'RUS' не соответствует RUSMARC",
                        u"В подполе '$d' длина кода языка должна быть равна 3 байтам"}},
                      {"no subfield", u"  ", {}},
                      {"an empty subfield", Field({{u'a', u""}}), {}},
                  });
}

// The check looks at $a only, but at each occurrence: the second $a, 'ru', is reported for its
// case and for missing from the list, although the first $a passed. The contents of $b and $2
// bring no line.
TEST_F(CodedFieldsTest, Field102ChecksEveryCountryInA) {
    RunFieldCases(CheckField102,
                  {
                      {"valid", Field({{u'a', u"RU"}}), {}},
                      {"$a only: $b and $2 pass",
                       Field({{u'a', u"RU"}, {u'b', u"RU-MOW"}, {u'2', u"iso"}, {u'a', u"ru"}}),
                       {u"В подполе '$a' символы кода дожны быть в верхнем регистре",
                        u"В подполе $a код страны 'ru' не соответствует RUSMARC"}},
                      {"no subfield", u"  ", {}},
                  });
}

// Unlike its neighbours, this check also reads the whole record, because code s is accepted only
// where field 856 or 337 exists. The same $a is therefore run against three records: one with
// neither field, one with 856 and one with 337.
TEST_F(CodedFieldsTest, Field106) {
    const Text withAccess = RecordBuilder().Field("856", u"4 ", {{u'u', u"http://x"}}).BuildText();
    const Text without = RecordBuilder().BuildText();
    const Text needsAccess =
        u"При значение кода в 106 поле в подполе 'a', равном 's', необходимо наличие поля 856 "
        u"или 337";
    const Text refusedTail = u" в подполе недопустимо. Допустимы следующие значения: 'defghijrstz'";
    // Binds a record to the check so that it has the four parameters the table runner calls. The
    // record is captured by reference, so the text passed in must outlive the returned lambda; the
    // named locals here do.
    const auto in = [](const Text& record) {
        return [&record](TextView fieldData, int errNo, int& errNoOut, Text& out) {
            CheckField106(record, fieldData, errNo, errNoOut, out);
        };
    };
    // The value is matched as a run of the listed letters: 'st' occurs in 'defghijrstz' and
    // passes, while 'sx' does not and is refused. Both still draw the access line, so that rule is
    // applied whether or not the list accepted the value.
    RunFieldCases(
        in(without),
        {
            {"r", Field({{u'a', u"r"}}), {}},
            {"x is shown unquoted", Field({{u'a', u"x"}}), {u"Значение кода x" + refusedTail}},
            {"Cyrillic",
             Field({{u'a', u"г"}}),
             {u"Значение кода г в подполе недопустимо (использован символ кириллицы). "
              u"Допустимы следующие значения: 'defghijrstz'"}},
            {"fill", Field({{u'a', u"|"}}), {u"Значение кода |" + refusedTail}},
            {"s without 856 and 337", Field({{u'a', u"s"}}), {needsAccess}},
            {"st is a run of the list and still needs access",
             Field({{u'a', u"st"}}),
             {needsAccess}},
            {"sx", Field({{u'a', u"sx"}}), {u"Значение кода sx" + refusedTail, needsAccess}},
            {"no $a", Field({{u'b', u"s"}}), {}},
        });
    RunFieldCases(in(withAccess), {{"s with 856", Field({{u'a', u"s"}}), {}}});
    const Text with337 = RecordBuilder().Field("337", u"  ", {{u'a', u"PC"}}).BuildText();
    RunFieldCases(in(with337), {{"s with 337", Field({{u'a', u"s"}}), {}}});
}

// Thirteen positions: heads at 0 and 4, each followed by three blanks that depend on it, flags 0,
// 0, 1 at 8 to 10, then y and d. The offsets given to Put count from here.
const Text kValid105 = u"a   a   001yd";

// Leaves $9 out altogether when code9 is empty, so rows without it test $a alone.
Text Field105(TextView a, TextView code9 = {}) {
    Text field = Field({{u'a', Text(a)}});
    if (!code9.empty()) {
        field += Field({{u'9', Text(code9)}}, u"");
    }
    return field;
}

TEST_F(CodedFieldsTest, Field105) {
    // These tails open with the quote that closes the refused value; Refused puts the value in
    // front.
    const Text pos0Tail =
        u"' в поз. 0 недопустимо. Допустимы следующие значения: 'abcdefghijklmnoy|'";
    const Text pos4Tail =
        u"' в поз.4 недопустимо. Допустимы следующие значения: 'abcdefghijklmnopqrstz|'";
    // Fixes the second argument at 1, the ordinary case for this table. The test after it passes
    // 0, where a value made only of fill characters is allowed.
    const auto check = [](TextView fieldData, int errNo, int& errNoOut, Text& out) {
        CheckField105(fieldData, 1, errNo, errNoOut, out);
    };
    // Positions 1-3 depend on 0, and 5-7 on 4. The dependency line is given only if the head
    // itself was admitted: 'x|' at 0 yields the refusal of x and nothing about the fill. A group
    // reports its bad characters in one line, so 'x é' at 5 becomes 'x, é' with the blank passed
    // over. A $9 code must equal a whole entry: 'da' arises only where ad meets au. $9 is not
    // judged when $a is absent or empty.
    RunFieldCases(
        check,
        {
            {"valid", Field105(kValid105), {}},
            {"no $a", Field({{u'9', u"xx"}}), {}},
            {"13 fill characters",
             Field105(u"|||||||||||||"),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями"}},
            {"fill after an admitted head",
             Field105(Put(kValid105, 2, u"|")),
             {u"В поз.1,2 и 3 не должен стоять символ '|', так как этот символ не стоит в поз.0"}},
            {"fill after a refused head",
             Field105(Put(kValid105, 0, u"x|")),
             {Refused(u"x", pos0Tail)}},
            {"Cyrillic head",
             Field105(Put(kValid105, 0, u"а")),
             {u"Значение кода 'а' в поз. 0 недопустимо (использован символ кириллицы). Допустимы "
              u"следующие значения: 'abcdefghijklmnoy|'"}},
            {"fill head with a blank after it",
             Field105(Put(kValid105, 4, u"|")),
             {u"В поз.5,6 и 7 должен стоять символ '|', так как этот символ стоит в поз.4"}},
            {"a group collects in position order",
             Field105(Put(kValid105, 5, u"x é")),
             {Refused(u"x, é",
                      u"' в поз.5-7 недопустимы. Допустимы следующие значения: "
                      u"'abcdefghijklmnopqrstz| '")}},
            {"v and 7 pass at 4", Field105(Put(kValid105, 4, u"v")), {}},
            {"7 passes at 4", Field105(Put(kValid105, 4, u"7")), {}},
            {"blank refused at 4", Field105(Put(kValid105, 4, u" ")), {Refused(u" ", pos4Tail)}},
            {"flags",
             Field105(Put(kValid105, 8, u"2x2")),
             {Refused(u"2", u"' в поз.8 недопустимы. Допустимы следующие значения: '01|'"),
              Refused(u"x", u"' в поз.9 недопустимы. Допустимы следующие значения: '01|'"),
              Refused(u"2", u"' в поз.10 недопустимо. Допустимы следующие значения: '01|'")}},
            {"one character short: no line for the missing position",
             Field105(kValid105.substr(0, 12)),
             {u"Длина подполя '$a' должна быть равна 13 байтам"}},
            {"too long: the extra characters are not examined",
             Field105(kValid105 + u"xx"),
             {u"Длина подполя '$a' должна быть равна 13 байтам"}},
            {"$9 da stands in the list only across two codes",
             Field105(kValid105, u"da"),
             {u"Значение кода в подполе '$9' -'da' - недопустимо. Допустимы следующие значения: "
              u"'aa ab ac ad au ba ca zz'"}},
            {"$9 of three characters",
             Field105(kValid105, u"aab"),
             {u"Значение кода в подполе '$9' -'aab' - недопустимо. Допустимы следующие значения: "
              u"'aa ab ac ad au ba ca zz'"}},
            {"$9 ba", Field105(kValid105, u"ba"), {}},
            {"a faulty $9 beside an empty $a", Field({{u'a', u""}, {u'9', u"xx"}}), {}},
            {"own holdings: '-' everywhere in $a", Field105(u"-------------"), {}, 1},
            {"own holdings: not in $9",
             Field105(kValid105, u"--"),
             {u"Значение кода в подполе '$9' -'--' - недопустимо. Допустимы следующие значения: "
              u"'aa ab ac ad au ba ca zz'"},
             1},
            {"ordinary record: '-' at 12",
             Field105(Put(kValid105, 12, u"-")),
             {Refused(u"-", u"' в поз.12 недопустимо. Допустимы следующие значения: 'abcdy|'")}},
        });
}

// Calls the check directly because the table's lambda always passes 1. With nothing to report, the
// old text must be replaced and the number handed in, 4, must come back unchanged; the differing
// start values make an output left untouched show up.
TEST_F(CodedFieldsTest, Field105OfAWholeSetMayBeAllFill) {
    int last = 0;
    Text out = u"old";
    CheckField105(Field105(u"|||||||||||||"), 0, 4, last, out);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 4);
}

// Eleven positions: a at 0 is the periodical case, f at 1 its frequency, and 5-6 are blanks
// governed by the a at 4.
const Text kValid110 = u"afaaa  0aa0";

// Whether '|' may stand at position 1 depends on position 0: after a or c it is refused, after b
// it passes. The eleven fill characters therefore give a line for position 0 but none for position
// 1. The accepted codes are wider than the quoted lists, since p at 1 and h at 0 pass without
// being named there; do not derive one from the other.
TEST_F(CodedFieldsTest, Field110) {
    const Text pos1Tail =
        u"' в поз.1 недопустимо. Допустимы следующие значения: 'abcdefghijklmnouyz'";
    RunFieldCases(
        CheckField110,
        {
            {"valid", Field({{u'a', kValid110}}), {}},
            {"a periodical's frequency must be given",
             Field({{u'a', Put(kValid110, 0, u"a|")}}),
             {Refused(u"|", pos1Tail)}},
            {"a newspaper's too",
             Field({{u'a', Put(kValid110, 0, u"c|")}}),
             {Refused(u"|", pos1Tail)}},
            {"a series may leave it open", Field({{u'a', Put(kValid110, 0, u"b|")}}), {}},
            {"p passes though the list omits it", Field({{u'a', Put(kValid110, 1, u"p")}}), {}},
            {"h passes at 0", Field({{u'a', Put(kValid110, 0, u"h")}}), {}},
            {"d refused at 0",
             Field({{u'a', Put(kValid110, 0, u"d")}}),
             {Refused(u"d", u"' в поз.0 недопустимо. Допустимы следующие значения: 'abcefgz'")}},
            {"all fill",
             Field({{u'a', u"|||||||||||"}}),
             {u"Подполе '$a' не должно быть заполнено только символами-заполнителями",
              Refused(u"|", u"' в поз.0 недопустимо. Допустимы следующие значения: 'abcefgz'")}},
            {"10 characters: no line for position 10",
             Field({{u'a', kValid110.substr(0, 10)}}),
             {u"Длина подполя '$a' должна быть равна 11 байтам"}},
            {"group 5 and 6",
             Field({{u'a', Put(kValid110, 5, u"-x")}}),
             {Refused(u"-, x",
                      u"' в поз.5 и 6 недопустимы. Допустимы следующие значения: "
                      u"'abcdefghijklmnoprtz| '")}},
            {"own holdings admit '-' in 5 and 6", Field({{u'a', Put(kValid110, 5, u"--")}}), {}, 1},
            {"fill head 4",
             Field({{u'a', Put(kValid110, 4, u"|| ")}}),
             {u"В поз.5 и 6 должен стоять символ '|', так как этот символ стоит в поз.4"}},
            {"fill after head 4",
             Field({{u'a', Put(kValid110, 6, u"|")}}),
             {u"В поз.5 и 6 не должен стоять символ '|', так как этот символ не стоит в поз.4"}},
        });
}

}  // namespace
}  // namespace vorlane
