/*
 * Runs the checks of fields 181, 182 and 801 on small hand-built fields and compares the refusals
 * word for word, then goes through the dispatcher that picks a check by tag. A check takes the
 * number of the last error line so far and gives back the new last number and the text of its
 * lines, so reports of successive checks can be numbered on. The current year and the own-holdings
 * flag are globals the checks consult, so a test sets them before the call. The closing tests
 * cover wrapping and malformed fields.
 */
#include <gtest/gtest.h>

#include "check_test_support.h"
#include "checks/check_kinds_access.h"
#include "checks/coded_fields.h"
#include "record/error_line.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Field;
using testing::Messages;
using testing::RecordBuilder;
using testing::Refused;
using testing::RunFieldCases;

using CodedFieldsTest = CheckTest;

// A position past the end of a subfield is not refused: the one-character '|' gives just the
// length line, and "dc4f" gives the length line plus four refusals, none for positions 4 and 5.
// '|' is admitted at $a 0 although the message does not list it. The trailing 1 of a case marks an
// own-holdings record, where '-' passes at $a 1 and in $b but still not at $a 0.
TEST_F(CodedFieldsTest, Field181) {
    RunFieldCases(
        CheckField181,
        {
            {"valid", Field({{u'a', u"i1"}, {u'b', u"ab2abc"}}), {}},
            {"a fill character alone",
             Field({{u'a', u"|"}}),
             {u"Длина подполя '$a' должна быть равна 2 байтам"}},
            {"5 at 1",
             Field({{u'a', u"a5"}}),
             {Refused(u"5",
                      u"' в поз.1 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'01234 '")}},
            {"Cyrillic at 0",
             Field({{u'a', u"а1"}}),
             {u"Значение кода 'а' в поз.0 подполя '$a' недопустимо (использован символ "
              u"кириллицы). Допустимы следующие значения: 'abcdefghimz'"}},
            {"own holdings: - at $a 1 and in $b", Field({{u'a', u"a-"}, {u'b', u"------"}}), {}, 1},
            {"own holdings: - refused at $a 0",
             Field({{u'a', u"-1"}}),
             {Refused(u"-",
                      u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: "
                      u"'abcdefghimz'")},
             1},
            {"only the first $b", Field({{u'b', u"abxaaa"}, {u'b', u"qqqqqq"}}), {}},
            {"$b positions",
             Field({{u'b', u"dc4f"}}),
             {u"Длина подполя '$b' должна быть равна 6 байтам",
              Refused(u"d",
                      u"' в поз.0 подполя '$b' недопустимо. Допустимы следующие значения: 'abcx '"),
              Refused(u"c",
                      u"' в поз.1 подполя '$b' недопустимо. Допустимы следующие значения: 'abx '"),
              Refused(u"4",
                      u"' в поз.2 подполя '$b' недопустимо. Допустимы следующие значения: '23x '"),
              Refused(u"f",
                      u"' в поз.3 подполя '$b' недопустимо. Допустимы следующие значения: "
                      u"'abcde '")}},
        });
}

TEST_F(CodedFieldsTest, Field182) {
    // Starts with the closing quote because the refused value is put in front of it.
    const Text tail =
        u"' в поз.0 подполя '$a' недопустимо. Допустимы следующие значения: 'abcdefgmnz'";
    // Unlike $a of 181, '|' is refused here, and no length is demanded: "nz" passes on its 'n'
    // alone.
    RunFieldCases(CheckField182, {
                                     {"k", Field({{u'a', u"k"}}), {Refused(u"k", tail)}},
                                     {"nz: the first character only", Field({{u'a', u"nz"}}), {}},
                                     {"a blank", Field({{u'a', u" "}}), {Refused(u" ", tail)}},
                                     {"fill", Field({{u'a', u"|"}}), {Refused(u"|", tail)}},
                                     {"no $a", Field({{u'b', u"k"}}), {}},
                                 });
}

// The cases count 2024 as the current year. An empty $c passes like a missing one, while seven
// digits are a length error.
TEST_F(CodedFieldsTest, Field801AdmitsYearsUpToTheCurrentOne) {
    const Text year = u"В дате некорректно указан год";
    RunFieldCases(
        CheckField801,
        {
            {"31 December 1949", Field({{u'c', u"19491231"}}), {year}},
            {"1 January of the current year", Field({{u'c', u"20240101"}}), {}},
            {"the year after the current one", Field({{u'c', u"20250101"}}), {year}},
            {"seven digits", Field({{u'c', u"2024010"}}), {u"Дата должна занимать 8 байтов"}},
            {"only the first $c", Field({{u'c', u"20240101"}, {u'c', u"x"}}), {}},
            {"no $c", Field({{u'a', u"RU"}}), {}},
            {"an empty $c", Field({{u'c', u""}}), {}},
        });
}

// The same date is checked twice while the year source drops from 2030 to 2028. A year kept from
// the first call would wrongly let 2029 pass the second time.
TEST_F(CodedFieldsTest, Field801ReadsTheClockAtEveryCall) {
    int last = 0;
    Text out;
    g_currentYearSource = [] { return 2030; };
    CheckField801(Field({{u'c', u"20290101"}}), 0, last, out);
    EXPECT_EQ(out, u"");
    g_currentYearSource = [] { return 2028; };
    CheckField801(Field({{u'c', u"20290101"}}), 0, last, out);
    EXPECT_EQ(Messages(out), std::vector<std::string>{"В дате некорректно указан год"});
}

// Uses no fixture and reads the real clock, hence a wide range instead of an exact year.
TEST(SystemClockUtcYear, IsAPlausibleYear) {
    const int year = SystemClockUtcYear();
    EXPECT_GE(year, 2024);
    EXPECT_LT(year, 2200);
}

TEST_F(CodedFieldsTest, DispatchByTag) {
    const Text allFill105 = Field({{u'a', u"|||||||||||||"}});
    // The two leaders differ only in position 8, '1' against '2'. That alone decides whether a 105
    // $a made up of fill characters is accepted.
    const Text setRecord = RecordBuilder().Leader(u"     nam1 22        450 ").BuildText();
    const Text volumeRecord = RecordBuilder().Leader(u"     nam2 22        450 ").BuildText();
    // Stale values on purpose: the call must overwrite both, even when it finds nothing to report.
    int last = -1;
    Text out = u"old";

    EXPECT_TRUE(CheckCodedField(u"105", setRecord, allFill105, 2, last, out));
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(CheckCodedField(u"105", volumeRecord, allFill105, 2, last, out));
    EXPECT_EQ(Messages(out, 3),
              std::vector<std::string>{
                  "Подполе '$a' не должно быть заполнено только символами-заполнителями"});
    EXPECT_EQ(last, 3);

    // 106 and 100 read the record they are given.
    const Text withAccess = RecordBuilder().Field("856", u"4 ", {{u'u', u"http://x"}}).BuildText();
    EXPECT_TRUE(CheckCodedField(u"106", withAccess, Field({{u'a', u"s"}}), 0, last, out));
    EXPECT_EQ(out, u"");
    // This record has no 856, so the same $a "s" that passed above now costs one line.
    EXPECT_TRUE(CheckCodedField(u"106", volumeRecord, Field({{u'a', u"s"}}), 0, last, out));
    EXPECT_EQ(last, 1);

    // "1949" is both too short and too early, yet the number rises only to 1: the year is not
    // judged once the length is wrong.
    EXPECT_TRUE(CheckCodedField(u"801", u"", Field({{u'c', u"1949"}}), 0, last, out));
    EXPECT_EQ(last, 1);

    // For a tag without a check the outputs are still set: the text is cleared and the number
    // passed in comes back, so a caller can carry on with them.
    out = u"old";
    EXPECT_FALSE(CheckCodedField(u"150", volumeRecord, Field({{u'a', u"x"}}), 4, last, out));
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 4);
    EXPECT_FALSE(HasCodedFieldCheck(u"183"));
    EXPECT_TRUE(HasCodedFieldCheck(u"141"));
}

// 801 yields -1 although the dispatcher does check it, so -1 must not be read as "no check for
// this tag".
TEST(CodedFieldCheckKind, BlockOneUnderTheCodedFieldsSwitchAnd801Always) {
    EXPECT_EQ(CodedFieldCheckKind(u"100"), kCheckKindCodedFields);
    EXPECT_EQ(CodedFieldCheckKind(u"182"), kCheckKindCodedFields);
    EXPECT_EQ(CodedFieldCheckKind(u"801"), -1);
    EXPECT_EQ(CodedFieldCheckKind(u"200"), -1);
}

TEST_F(CodedFieldsTest, LongLinesAreWrappedToTheCardWidth) {
    // Must stay alive until the end of the test, so that the check and the expected line are
    // composed at the same width.
    CardWidthScope width(kViewCardWidth);
    int last = 0;
    Text out;
    CheckField182(Field({{u'a', u"k"}}), 0, last, out);
    Text expected;
    ComposeNumberedLine(1, 0,
                        u"Значение кода 'k' в поз.0 подполя '$a' недопустимо. Допустимы "
                        u"следующие значения: 'abcdefgmnz'",
                        u"", u"", u"", u"", u"", u"", 5, 10, expected);
    EXPECT_EQ(out, expected);
    // Equality alone would also hold if neither text were wrapped.
    EXPECT_NE(out.find(u"\r\n"), Text::npos);
}

TEST_F(CodedFieldsTest, EveryCheckRunsOnAnyFieldText) {
    const Text record = RecordBuilder()
                            .Field("801", u" 1", {{u'c', u"20200115"}})
                            .Field("856", u"4 ", {{u'u', u"x"}})
                            .BuildText();
    // Set here so that the last expectation shows what the run leaves behind.
    g_ownHoldingsRecord = 0;
    // From nothing at all, through bare indicators and a subfield mark without a code, to overlong
    // values, subfields out of order and field and record terminators inside $a.
    const Text fields[] = {
        u"",
        u"  ",
        Text(1, u'\x1F'),
        u"  \x1F",
        Field({{u'a', u"20200115d2019    k  y0rusy50      ca"}}),
        Field({{u'a', Text(40, u'|')}, {u'b', Text(3, u'-')}, {u'c', u"ж"}, {u'9', u""}}),
        Field({{u'd', u"w"}, {u'k', u"9"}, {u'a', u"\x1E\x1D"}}),
    };
    for (const Text& field : fields) {
        const Text all = RunEveryCodedFieldCheck(record, field);
        EXPECT_FALSE(all.empty());
    }
    EXPECT_EQ(g_ownHoldingsRecord, 0);  // given back
}

}  // namespace
}  // namespace vorlane
