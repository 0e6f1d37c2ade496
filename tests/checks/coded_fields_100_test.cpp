/*
 * Runs the check of field 100 over tables of field data, built largely by overwriting positions of
 * one valid 36-character $a, so that the messages expected come from what a case changes. The
 * fixture binds a record to the check and passes the cases to RunFieldCases, which runs each with
 * two starting numbers. Further tests compare the date of entry with field 801, hold the parsed
 * forms of the checks of 100, 105 and 801 against their text forms, and change the source of the
 * current year between two calls.
 */
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "checks/coded_fields.h"
#include "record/parsed_record.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Field;
using testing::FieldCase;
using testing::Put;
using testing::RecordBuilder;
using testing::Refused;
using testing::RunFieldCases;
using testing::Sub;

// Entered 15 January 2020, type d with 2019 and four blanks, a valid rest.
const Text kValid100 = u"20200115d2019    k  y0rusy50      ca";

// Follows the refused character, which stands between kTypeHead and this text. Messages are
// compared character for character, so a change of wording in the check has to be repeated here.
const Text kTypeTail = u"' - недопустимо. Допустимы следующие значения: 'abcdefghijk'";
const Text kTypeHead = u"Значение кода 'тип даты публикации' - '";
// Expected when positions 26-27 hold 50 and the next pair is filled: the cases put '01' or '--' in
// front of it.
const Text kAfterUnicodeTail =
    u"' -  недопустимо (если в поз. 26-27 стоит код 50 - Unicod). Допустимы следующие "
    u"значения: '  '";

// The piece replaces as many characters as it has, so the length stays 36 as long as it ends
// within the base: With(26, u"12") changes positions 26 and 27 only.
Text With(size_t pos, TextView piece) {
    return Put(kValid100, pos, piece);
}

Text Field100(TextView a) {
    return Field({{u'a', Text(a)}});
}

// The type goes to position 8, date 1 to 9-12 and date 2 to 13-16; the rest stays valid. Pass four
// characters for each date: a shorter one would leave the tail of the base's 2019 or of its blanks
// in place.
Text Dates(char16_t type, TextView date1, TextView date2) {
    Text a = Put(kValid100, 8, Text(1, type));
    a = Put(a, 9, date1);
    return Field100(Put(a, 13, date2));
}

class Field100Test : public CheckTest {
  protected:
    // One record serves all the cases of a call, since a FieldCase carries field data only; the
    // lambda supplies it to CheckField100 and fits that check to the FieldCheck signature.
    void Run(const Text& record, const std::vector<FieldCase>& cases) {
        RunFieldCases([&](TextView fieldData, int errNo, int& errNoOut,
                          Text& out) { CheckField100(record, fieldData, errNo, errNoOut, out); },
                      cases);
    }
    // An empty record has no 801, so the compare of entry dates adds no line to the tables that
    // use it.
    const Text noRecord_;
};

// Position 17 decides what 18 and 19 may hold: '|' at 17 demands '|' in both, while the k of the
// base forbids it there. When 17 itself is refused, as with x, the '|' after it draws no second
// line. The character sets depend on each other too: with 50 at 26-27 a set at 28-29 is refused,
// while 01 there lets 02 and 79 follow.
TEST_F(Field100Test, Positions) {
    // The cases write by position, so a base of another length would shift or spoil them all; the
    // test stops here instead.
    ASSERT_EQ(kValid100.size(), 36u);
    // A wrong length is reported alone. In the 37-character value the added x moves everything by
    // one, leaving 5 at position 8 and x at 9, yet no line about the type or the dates is
    // expected. A missing or empty $a gives no line at all. A trailing 1 in a case makes the
    // record one of the own holdings, where dashes pass.
    Run(noRecord_,
        {
            {"valid", Field100(kValid100), {}},
            {"no $a", Field({{u'b', u"x"}}), {}},
            {"empty $a", Field100(u""), {}},
            {"35 characters: the length alone",
             Field100(kValid100.substr(1)),
             {u"Длина подполя '$a' должна быть равна 36 байтам"}},
            {"37 characters: the length alone",
             Field100(u"x" + With(8, u"x")),
             {u"Длина подполя '$a' должна быть равна 36 байтам"}},
            {"entered after the current year",
             Field100(With(0, u"2025")),
             {u"В дате некорректно указан год"}},
            {"entered before 1950",
             Field100(With(0, u"19491231")),
             {u"В дате некорректно указан год"}},
            {"entered in the current year", Field100(With(0, u"2024")), {}},
            {"fill at 17 with blanks after it",
             Field100(With(17, u"|")),
             {u"В поз. 18 и 19 должен стоять символ '|', так как этот симовол стоит в поз.17"}},
            {"fill after an admitted 17",
             Field100(With(18, u"|")),
             {u"В поз.18 и 19 не должен стоять символ '|', так как этот символ не стоит в "
              u"поз.17"}},
            {"refused 17 and a fill after it",
             Field100(With(17, u"x|")),
             {Refused(u"x",
                      u"' в поз. 17 недопустимо. Допустимы следующие значения: 'abcdekmu|'")}},
            {"refused 18 and 19",
             Field100(With(18, u"xq")),
             {Refused(u"x, q",
                      u"' в поз. 18-19 недопустимо. Допустимы следующие значения: 'abcdekmu| '")}},
            {"refused 20",
             Field100(With(20, u"x")),
             {Refused(u"x",
                      u"' в поз. 20 недопустимо. Допустимы следующие значения: 'abcdefghuyz'")}},
            {"Cyrillic 21 has no variant",
             Field100(With(21, u"д")),
             {Refused(u"д", u"' в поз. 21 недопустимо. Допустимы следующие значения: '01'")}},
            {"language of cataloguing",
             Field100(With(22, u"RUS")),
             {u"В подполе '$' символы кода дожны быть в нижнем регистре",
              u"В подполе $ код языка 'RUS' не соответствует RUSMARC"}},
            {"blank at 25 passes", Field100(With(25, u" ")), {}},
            {"refused 25",
             Field100(With(25, u"x")),
             {Refused(u"x", u"' в поз. 25 недопустимо. Допустимы следующие значения: 'abcy |'")}},
            {"basic set",
             Field100(With(26, u"12")),
             {u"Значение набора символов в поз. 26-27 -'12' - недопустимо. Допустимы следующие "
              u"значения: '01 02 03 04 05 06 07 08 09 10 11 50 79 89 99'"}},
            {"a second set beside Unicode",
             Field100(With(28, u"01")),
             {u"Значение набора символов в поз. 28-29 -'01" + kAfterUnicodeTail}},
            {"blank sets beside another basic set", Field100(With(26, u"01")), {}},
            {"additional sets beside another basic set", Field100(With(26, u"010279  ")), {}},
            {"refused additional set",
             Field100(With(26, u"01    x ")),
             {u"Значение набора символов в поз. 32-33 -'x ' - недопустимо. Допустимы следующие "
              u"значения: '01 02 03 04 05 06 07 08 09 10 11 50 79 89 99  '"}},
            {"fill pair of the title's script passes", Field100(With(34, u"||")), {}},
            {"refused script",
             Field100(With(34, u"xx")),
             {u"Значение набора символов в поз. 34-35 -'xx' - недопустимо. Допустимы следующие "
              u"значения: 'ba ca da db dc ea fa ga ha ia ja ka la ma zz'"}},
            {"own holdings: '-' at 18 and 19 and in the sets", Field100(With(18, u"--")), {}, 1},
            {"own holdings: dashes beside Unicode", Field100(With(28, u"--")), {}, 1},
            {"ordinary record: dashes beside Unicode",
             Field100(With(28, u"--")),
             {u"Значение набора символов в поз. 28-29 -'--" + kAfterUnicodeTail}},
        });
}

// Equal dates are the boundary that tells the types apart: 2019 with 2019 passes for b and e but
// fails for f and g, which need a first date strictly earlier. Type b refuses a first date later
// than the second, and e refuses one earlier.
TEST_F(Field100Test, DatesOfPublication) {
    // A faulty date gives one line however many of its positions are wrong: '----' twice under
    // type u gives one line for each date, then the line of the type itself.
    const Text date1Faulty = u"В поле 1-ой даты в одной из позиций обнаружена не цифра";
    const Text date2Faulty = u"В поле 2-ой даты в одной из позиций обнаружена не цифра";
    // Type j reads date 2 as month and day: 0732 is month 7 with day 32, and only the day is
    // refused. The day is not held against the length of the month, so 0231 passes. With 13 and
    // two blanks the month is refused, and the open day adds nothing.
    Run(noRecord_,
        {
            {"type l passes though its list omits it", Dates(u'l', u"2019", u"2019"), {}},
            {"refused type", Dates(u'x', u"2019", u"2019"), {kTypeHead + u"x" + kTypeTail}},
            {"Cyrillic type",
             Dates(u'а', u"2019", u"2019"),
             {kTypeHead + u"а' - недопустимо (использован символ кириллицы). Допустимы следующие "
                          u"значения: 'abcdefghijk'"}},
            {"b with equal dates", Dates(u'b', u"2019", u"2019"), {}},
            {"b with a later first date",
             Dates(u'b', u"2020", u"2019"),
             {u"При коде 'b' 2-я дата должна быть больше 1-ой"}},
            {"e with equal dates", Dates(u'e', u"2019", u"2019"), {}},
            {"e with an earlier first date",
             Dates(u'e', u"2018", u"2019"),
             {u"При коде 'e' 1-я дата должна быть больше или равна 2-ой"}},
            {"f with equal dates",
             Dates(u'f', u"2019", u"2019"),
             {u"При коде 'f' 1-я дата должна быть меньше 2-ой"}},
            {"g with equal dates",
             Dates(u'g', u"2019", u"2019"),
             {u"При коде 'g' 1-я дата должна быть меньше 2-ой"}},
            {"g in order", Dates(u'g', u"2018", u"2019"), {}},
            // The years are read as numbers, leading zeros and all.
            {"b across a thousand", Dates(u'b', u"0999", u"1000"), {}},
            {"b with 1000 before 0999",
             Dates(u'b', u"1000", u"0999"),
             {u"При коде 'b' 2-я дата должна быть больше 1-ой"}},
            {"f from 0000", Dates(u'f', u"0000", u"0001"), {}},
            // An accepted blank leaves the dates unordered: they are not both clean.
            {"e with an open first date", Dates(u'e', u"19  ", u"2019"), {}},
            {"b with an open second date", Dates(u'b', u"2019", u"20  "), {}},
            {"a with a blank second date",
             Dates(u'a', u"2019", u"    "),
             {date2Faulty, u"При коде 'a' 2-я дата должна быть числом 9999"}},
            {"a with 9999", Dates(u'a', u"2019", u"9999"), {}},
            {"c with a second date",
             Dates(u'c', u"2019", u"2020"),
             {u"При коде 'c' позиции для 2-ой даты должны быть заполнены пробелами"}},
            {"d with a second date",
             Dates(u'd', u"2019", u"2020"),
             {u"При коде 'd' позиции для 2-ой даты должны быть заполнены пробелами"}},
            {"d with dashes in own holdings", Dates(u'd', u"2019", u"----"), {}, 1},
            {"j with month 13 and an open day",
             Dates(u'j', u"2019", u"13  "),
             {u"При коде 'j' в поле даты некорректно указан месяц"}},
            {"j with 31 February", Dates(u'j', u"2019", u"0231"), {}},
            {"j with day 32",
             Dates(u'j', u"2019", u"0732"),
             {u"При коде 'j' в поле даты некорректно указан день"}},
            // The blank at 14 is faulty, but the accepted blanks after it decide the state.
            {"j with month '1 ' reads month 1", Dates(u'j', u"2019", u"1   "), {}},
            {"u with dashes in own holdings", Dates(u'u', u"----", u"----"), {}, 1},
            {"u with dashes elsewhere",
             Dates(u'u', u"----", u"----"),
             {date1Faulty, date2Faulty,
              u"При коде 'u' позиции для 1-ой и 2-ой даты должны быть заполнены пробелами"}},
            {"u with blanks", Dates(u'u', u"    ", u"    "), {}},
            {"a blank after a faulty character leaves date 1 accepted",
             Dates(u'b', u"1x  ", u"2019"),
             {}},
            {"'#' in date 2 for every type", Dates(u'h', u"2019", u"19##"), {}},
            {"faulty date 1 for type h", Dates(u'h', u"20x9", u"2019"), {date1Faulty}},
        });
}

// Only an 801 whose second indicator is 1 is compared, and of two such fields the first decides. A
// record without one, or one without $c, gives no finding. All eight characters must agree, so
// 2020011 against 20200115 is a mismatch.
TEST_F(Field100Test, ComparesTheDateOfEntryWithThe801OfTheCataloguingAgency) {
    const Text mismatch =
        u"Дата ввода записи в файл (символы 0-7 в $a) не совпадает с датой составления в 801 "
        u"поле ($c при знач. 2-го индикатора, равном 1)";
    // The field is the same valid one in every case, entered on 20200115, so a finding can come
    // only from the record's 801 fields.
    const Text field = Field100(kValid100);
    struct Case {
        const char* name;
        Text record;
        std::vector<Text> expected;
    };
    const Case cases[] = {
        {"no 801", RecordBuilder().BuildText(), {}},
        {"801 of another agency only",
         RecordBuilder().Field("801", u" 0", {{u'c', u"19990101"}}).BuildText(),
         {}},
        {"the agency's 801 agrees",
         RecordBuilder()
             .Field("801", u" 0", {{u'c', u"19990101"}})
             .Field("801", u" 1", {{u'c', u"20200115"}})
             .BuildText(),
         {}},
        {"a digit short",
         RecordBuilder().Field("801", u" 1", {{u'c', u"2020011"}}).BuildText(),
         {mismatch}},
        {"the first of two counts",
         RecordBuilder()
             .Field("801", u" 1", {{u'c', u"20200115"}})
             .Field("801", u" 1", {{u'c', u"19990101"}})
             .BuildText(),
         {}},
        {"the agency's 801 without $c",
         RecordBuilder().Field("801", u" 1", {{u'a', u"RU"}}).BuildText(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This run must come before the scope is opened, so that the check works without a kept
        // parse.
        Run(c.record, {{c.name, field, c.expected}});
        // The same with the record in scope, as the record check has it: its 801 fields
        // are read from the parse.
        const RecordParseScope scope(c.record);
        // Without a parse in scope the second run would merely repeat the first and prove nothing
        // about the parsed path.
        ASSERT_NE(ScopedParseOf(c.record), nullptr);
        Run(c.record, {{c.name, field, c.expected}});
    }
}

// The record check hands 100, 105 and 801 the field's view from the parse: each reads its
// subfields from the parse's markers and writes what it writes from the field's text,
// on sound fields, faulty ones, repeated and missing subfields and a marker that ends the
// field.
TEST_F(Field100Test, TheParsedFieldGetsTheReportOfItsText) {
    // Used to place markers by hand: one at the very end with no code after it, and two in a row.
    const Text marker(1, testing::kSubfieldMark);
    // Every field goes under all three tags, so one that is sound for 100 also serves as a faulty
    // 105 or 801. No messages are written out, because the test asks only that both forms agree.
    const std::vector<Text> fields = {
        Field100(kValid100),
        Field100(With(8, u"x")),
        Field100(u"short"),
        Field({{u'a', u"2020"}, {u'a', kValid100}}),
        Field({{u'b', u"x"}}),
        Field({{u'9', u"zz"}, {u'a', u"y|||ac||||||b"}}),
        Field({{u'a', u"ba||ac|||||rb"}, {u'9', u"x1"}}),
        Field({{u'c', u"19991301"}}),
        Field({{u'c', u"20200115"}, {u'c', u"x"}}),
        u"  " + marker + u"a" + kValid100 + marker,
        u"  " + marker + marker + u"a20200115",
        u"  ",
    };
    for (const Text& fieldText : fields) {
        SCOPED_TRACE(::testing::PrintToString(fieldText));
        for (const char* tag : {"100", "105", "801"}) {
            // Under tag 801 the record holds two such fields, the tested one and the one added
            // here. Under 100 the added one supplies the date of entry to compare with.
            const Text record = RecordBuilder()
                                    .Raw(tag, fieldText)
                                    .Field("801", u" 1", {{u'c', u"20200115"}})
                                    .BuildText();
            const RecordParseScope scope(record);
            const ParsedRecord* parsed = ScopedParseOf(record);
            ASSERT_NE(parsed, nullptr);
            const FieldView view = parsed->Field(Text(tag, tag + 3));
            // Makes sure the view is of the tested field and not of the added 801, as otherwise
            // the two forms would be given different data.
            ASSERT_EQ(view.text(), fieldText);
            // Both forms start from the same old text and the same -1, so a form that alone fails
            // to replace them shows up as a difference.
            Text fromText = u"old";
            Text fromView = u"old";
            int lastText = -1;
            int lastView = -1;
            // The string_view makes this a compare of characters; two plain char pointers would be
            // compared by address.
            if (tag == std::string_view("100")) {
                CheckField100(record, fieldText, 2, lastText, fromText);
                CheckParsedField100(record, view, 2, lastView, fromView);
            } else if (tag == std::string_view("105")) {
                // Each level overwrites both texts, so they are compared inside the loop; the
                // compares after it see what level 1 left.
                for (int level : {0, 1}) {
                    CheckField105(fieldText, level, 2, lastText, fromText);
                    CheckParsedField105(view, level, 2, lastView, fromView);
                    EXPECT_EQ(fromView, fromText) << tag << " level " << level;
                }
            } else {
                CheckField801(fieldText, 2, lastText, fromText);
                CheckParsedField801(view, 2, lastView, fromView);
            }
            EXPECT_EQ(fromView, fromText) << tag;
            EXPECT_EQ(lastView, lastText) << tag;
        }
    }
}

TEST_F(Field100Test, ReadsTheYearAtEveryCall) {
    // The year 2025 lies one past the fixture's 2024, so the same field is refused first and
    // accepted once the source has moved on.
    const Text field = Field100(With(0, u"2025"));
    int last = 0;
    Text out;
    CheckField100(u"", field, 0, last, out);
    EXPECT_EQ(last, 1);
    // A lambda without captures converts to the plain function pointer kept here; TearDown puts
    // the saved source back.
    g_currentYearSource = [] { return 2025; };
    CheckField100(u"", field, 0, last, out);
    // The second call has to clear the line left by the first and bring the number back to the 0
    // passed in.
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 0);
}

}  // namespace
}  // namespace vorlane
