/*
 * Checks the list of faulty records: a head that names the enabled checks and the tags, a line for
 * each record with a finding, and the totals. The fixture cuts the checks down to one mandatory
 * field, so a record built without a title is a faulty one. The tests load records, build the list
 * and compare its text, the globals of the record shown, the progress calls or the saved file. The
 * checks are steered through global settings, so a test changes them before it builds the list.
 */
#include "shell/faulty_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "checks/check_report.h"
#include "record/input_session.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings_summary.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

using testing::BookRecord;
using testing::FixtureEncoding;
using testing::RecordBuilder;
using testing::U8;

// A record that lacks the field the settings below make mandatory.
std::string WithoutTitle(TextView id) {
    return RecordBuilder().Control("001", id).BuildBytes(FixtureEncoding::kCp1251);
}
std::string WithTitle(TextView id) {
    return BookRecord(id, u"Заглавие").BuildBytes(FixtureEncoding::kCp1251);
}

// Only the check of mandatory fields, with 200 the one mandatory field.
class FaultyRecordsTest : public testing::LoadedFileTest {
  protected:
    // The narrowing comes after the base set-up, so that it has the last word on which checks run.
    void SetUp() override {
        LoadedFileTest::SetUp();
        OnlyMandatoryTitle();
    }
    static void OnlyMandatoryTitle() {
        g_checkKinds.fill(0);
        g_checkKinds[CheckKind::MandatoryFields] = 1;
        g_mandatoryFields = u"200";
    }
    // Describes the settings in force at the moment of the call, so a test that changes the checks
    // must do so before it calls this.
    static Text Head() {
        Text kinds;
        DescribeEnabledChecks(kinds);
        Text tags;
        DescribeCheckedTags(tags);
        return u"Вид проверки: " + kinds + u"\n\nПроверяемые теги полей: " + tags + u"\n\n";
    }
};

TEST_F(FaultyRecordsTest, ListsEachFaultyRecordOnceBetweenTheSettingsAndTheTotals) {
    // Record 2 has two findings (no 200, two 001): it is listed once.
    g_checkKinds[CheckKind::NonRepeatableFields] = 1;
    g_nonRepeatableFields = u"001";
    LoadRecords({WithTitle(u"id1"),
                 RecordBuilder()
                     .Control("001", u"id2")
                     .Control("001", u"again")
                     .BuildBytes(FixtureEncoding::kCp1251),
                 WithTitle(u"id3"), WithoutTitle(u"id4")});
    // The number fills ten columns, "2" and nine blanks, and the identifier follows. Of the two
    // 001 of record 2 the first is shown, and the total counts records, not findings: 2, though
    // there are three.
    EXPECT_EQ(U8(BuildErrorRecordNumberList()),
              U8(Head() + u"2         id2\n"
                          u"4         id4\n"
                          u"\n"
                          u"Всего записей - 4\n"
                          u"Ошибка этого типа обнаружена в 2 записях"));
}

TEST_F(FaultyRecordsTest, ASecondRunGivesTheSameListAlsoWithOneFaultyRecord) {
    LoadRecords({WithTitle(u"id1"), WithoutTitle(u"id2"), WithTitle(u"id3")});
    const Text first = BuildErrorRecordNumberList();
    // The second line end is the blank line before the totals, so this also proves that record 2
    // is the last one listed.
    EXPECT_NE(first.find(u"2         id2\n\n"), Text::npos);
    EXPECT_NE(first.find(u"в 1 записях"), Text::npos);
    // Nothing may be carried over from the first run, such as a count that would make the total 2.
    EXPECT_EQ(U8(BuildErrorRecordNumberList()), U8(first));
}

TEST_F(FaultyRecordsTest, AnEmptyFileGivesTheHeadAndTotalsOfNothing) {
    LoadBytes("");
    // The blank line before the totals stays even where no record line precedes it.
    EXPECT_EQ(U8(BuildErrorRecordNumberList()),
              U8(Head() + u"\nВсего записей - 0\nОшибка этого типа обнаружена в 0 записях"));
}

TEST_F(FaultyRecordsTest, EachRecordIsReadByItsOwnEncodingUnlessTheUserChoseOne) {
    LoadRecords({RecordBuilder().Control("001", u"дос").BuildBytes(FixtureEncoding::kCp866),
                 RecordBuilder().Control("001", u"виндовс").BuildBytes(FixtureEncoding::kCp1251)});
    // Neither record declares its set in a 100: give record 1 the code page 866 it has.
    g_loadedFile->index->SetEncodingOf(1, kEncodingCp866);
    EXPECT_NE(BuildErrorRecordNumberList().find(u"1         дос\n2         виндовс\n"), Text::npos);

    // The chosen set now overrides the one kept for each record: the 866 bytes of record 1 are
    // read as 1251 and no longer give its identifier, while record 2 is in 1251 anyway and reads
    // as before.
    g_displayEncodingChosen = true;
    g_displayEncoding = DisplayEncoding::Win1251;
    const Text chosen = BuildErrorRecordNumberList();
    EXPECT_EQ(chosen.find(u"дос\n"), Text::npos);
    EXPECT_NE(chosen.find(u"2         виндовс\n"), Text::npos);
}

TEST_F(FaultyRecordsTest, TheRecordShownIsTheSameAfterTheList) {
    LoadRecords({WithTitle(u"id1"), WithoutTitle(u"id2")});
    // Marks the state with values of its own, such as an identifier that no record of the file
    // has, so that anything the list leaves behind shows up as a difference below.
    g_currentRecord = BookRecord(u"shown", u"Shown").BuildText();
    g_recordLength = 77;
    g_recordHasErrors = 1;
    g_inputEncoding = kEncodingCp866;
    g_multiVolumeLinks = {2, 0};
    g_otherLinks = {1};
    ASSERT_TRUE(g_inputFile.Seek(5));
    const Text shown = g_currentRecord;

    // The text is dropped: only what the call does to the shown record, its links and the file
    // position matters here.
    BuildErrorRecordNumberList();
    EXPECT_EQ(g_currentRecord, shown);
    EXPECT_EQ(g_recordLength, 77);
    EXPECT_EQ(g_recordHasErrors, 1);
    EXPECT_EQ(g_inputEncoding, kEncodingCp866);
    EXPECT_EQ(g_multiVolumeLinks, (std::vector<int>{2, 0}));
    EXPECT_TRUE(g_analyticLinks.empty());
    EXPECT_EQ(g_otherLinks, (std::vector<int>{1}));
    EXPECT_EQ(g_inputFile.Tell(), 5);
}

TEST_F(FaultyRecordsTest, TheChecksCountNothingWhileTheyList) {
    LoadRecords({WithoutTitle(u"id1")});
    // Starts the counter from nothing; the one record lacks its 200, so a check that counted while
    // listing would leave a 1.
    ClearCheckCounters();
    BuildErrorRecordNumberList();
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::MandatoryFields], 0);
}

TEST_F(FaultyRecordsTest, ProgressRunsToAHundredAndBackToNothing) {
    LoadRecords({WithTitle(u"1"), WithTitle(u"2"), WithTitle(u"3"), WithTitle(u"4")});
    std::vector<int> seen;
    BuildErrorRecordNumberList([&seen](int percent) { seen.push_back(percent); });
    // Record k of 4 reports k * 100 / 4, and a closing 0 follows the last one.
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100, 0}));
}

TEST_F(FaultyRecordsTest, SavesTheListAsAUtf16FileAndReportsAFailedWrite) {
    LoadRecords({WithoutTitle(u"id1")});
    const std::filesystem::path path = scratch_ / "list.txt";
    const ExportOutcome saved = SaveErrorRecordNumbers(path);
    ASSERT_EQ(saved.status, ExportStatus::kWritten) << U8(saved.message);
    EXPECT_EQ(U8(ReadTextFile(path)), U8(BuildErrorRecordNumberList()));

    // The folder "missing" is never made, so the file cannot be created; the outcome must then
    // carry a message.
    const std::filesystem::path nowhere = scratch_ / "missing" / "list.txt";
    const ExportOutcome failed = SaveErrorRecordNumbers(nowhere);
    EXPECT_EQ(failed.status, ExportStatus::kFailed);
    EXPECT_FALSE(failed.written());
    EXPECT_FALSE(failed.message.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(FaultyRecordsTest, DoesNothingWhileNoFileIsLoaded) {
    CloseLoadedFile();
    const std::filesystem::path path = scratch_ / "list.txt";
    // Having nothing to list is told apart from a failed write: kNotRun, not kFailed, and no file
    // is made.
    EXPECT_EQ(SaveErrorRecordNumbers(path).status, ExportStatus::kNotRun);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FaultyRecordsTest, ARealFileListsTheRecordsTheChecksFindFaultIn) {
    LoadShared("nlr/TEST1.ISO");
    // Undoes the narrowing done in SetUp, and has to come before both the list and Head(), which
    // must describe the same checks.
    ResetSettings();  // every check of the start-up
    const Text list = BuildErrorRecordNumberList();
    const Text head = Head();
    ASSERT_EQ(list.substr(0, head.size()), head);
    // The leading line end is the blank line after the last record line, so foot is the very place
    // where that line's successor would start, and the loop below ends there.
    const TextView total = u"\nВсего записей - 81\n";
    const size_t foot = list.find(total);
    ASSERT_NE(foot, Text::npos);
    // One line per listed record, in record order, each naming a record of the file.
    int lines = 0;
    int last = 0;
    for (size_t at = head.size(); at < foot; ++lines) {
        // Always found: foot itself points at a line end, and at is still before it.
        const size_t end = list.find(u'\n', at);
        const int number = ReadDecimal(TextView(list).substr(at, 10));
        // Starting from 0 and rising strictly, the numbers can neither repeat nor go back, so
        // counting lines counts records.
        EXPECT_GT(number, last);
        EXPECT_LE(number, 81);
        last = number;
        at = end + 1;
    }
    EXPECT_GT(lines, 0);
    // The total must equal the lines counted above, and nothing may follow it.
    EXPECT_EQ(U8(list.substr(foot + total.size())),
              "Ошибка этого типа обнаружена в " + std::to_string(lines) + " записях");
}

}  // namespace
}  // namespace vorlane
