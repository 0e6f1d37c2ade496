/*
 * Tests the builder that composes a check's numbered report, along with the counters, the marking
 * of faulty records and the tag heading. A report is driven from a starting number through Add and
 * Join to Finish, which hands out the text and the last number used.
 */
#include "checks/check_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "check_test_support.h"
#include "checks/check_marks_fixture.h"
#include "record/error_line.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::CheckTest;
using testing::Messages;

using CheckReportBuilderTest = CheckTest;

TEST_F(CheckReportBuilderTest, NumbersOnFromErrNoAndJoinsWithOneCrLf) {
    CheckReportBuilder report(4);
    report.Add(u"первая");
    report.Add(u"вто", u"рая");
    int last = 0;
    Text out = u"old";
    report.Finish(last, out);
    // The number rises before each line is written, so a start of 4 gives 5 and 6. Finish replaces
    // the old text and puts CR LF between the lines, none after the last.
    EXPECT_EQ(out, u"     5. первая\r\n     6. вторая");
    EXPECT_EQ(last, 6);
}

TEST_F(CheckReportBuilderTest, NothingFoundGivesEmptyReportAndTheNumberPassedIn) {
    CheckReportBuilder report(3);
    int last = 0;
    Text out = u"old";
    report.Finish(last, out);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(last, 3);
}

TEST_F(CheckReportBuilderTest, JoinTakesOverLinesAndNumberOnlyWhenThereAreLines) {
    CheckReportBuilder report(0);
    report.Add(u"своя");
    report.Join(u"", 9);  // an empty report leaves the number alone
    EXPECT_EQ(report.Number(), 1);
    report.Join(u"     2. чужая", 2);
    // Join has set the number to 2, so this line becomes 3; Messages fails if the numbers do not
    // run 1, 2, 3.
    report.Add(u"ещё");
    int last = 0;
    Text out;
    report.Finish(last, out);
    EXPECT_EQ(Messages(out), (std::vector<std::string>{"своя", "чужая", "ещё"}));
    EXPECT_EQ(last, 3);
}

TEST(CheckReportLines, AreWrappedAtTheCardWidthWithIndentsFiveAndTen) {
    // A plain TEST has no fixture to set the width, so it is put in order here; at the 2000 of
    // CheckTest the message would stay on one line.
    ResetCardTextGlobals();
    const Text message =
        u"Длина подполя '$a' должна быть равна 13 байтам, и ещё немного текста сверх ширины";
    CheckReportBuilder report(0);
    report.Add(message);
    int last = 0;
    Text out;
    report.Finish(last, out);
    Text expected;
    ComposeNumberedLine(1, 0, message, u"", u"", u"", u"", u"", u"", 5, 10, expected);
    EXPECT_EQ(out, expected);
    EXPECT_NE(out.find(u"\r\n          "), Text::npos);  // the continuation at 10 blanks
}

TEST(CheckCounters, CountOnlyWithTheCountFlag) {
    ClearCheckCounters();
    CountCheckFinding(0, kCheckKindCodedFields);
    CountCheckFinding(1, kCheckKindCodedFields);
    CountCheckFinding(1, kCheckKindCodedFields);
    CountCheckFinding(1, kCheckKindCount);  // outside the table: ignored
    EXPECT_EQ(g_errorRecordsByCheckKind[kCheckKindCodedFields], 2);
    // Set directly, as the counting calls above are given no tag; one clear has to empty both
    // tables.
    g_errorRecordsByTag[105] = 4;
    ClearCheckCounters();
    EXPECT_EQ(g_errorRecordsByCheckKind[kCheckKindCodedFields], 0);
    EXPECT_EQ(g_errorRecordsByTag[105], 0);
}

using MarkErrorRecordTest = testing::FlagsCheckTest;

TEST_F(MarkErrorRecordTest, ListsTheRecordOnlyWithTheMarkFlag) {
    const Text record = testing::RecordBuilder().Control("001", u"RU\\12").BuildText();
    MarkErrorRecord(0, record, u"105", 12);
    EXPECT_TRUE(Listed().empty());
    MarkErrorRecord(1, record, u"105", 12);
    EXPECT_EQ(Listed(), std::vector<Text>{ListLine(12, u"RU\\12")});
}

TEST(FieldReportHeading, IsTheTagAndAColon) {
    EXPECT_EQ(FieldReportHeading(u"141"), u"141:");
}

}  // namespace
}  // namespace vorlane
