/*
 * Checks the commands that write shown or listed records to text files, by rendering the expected
 * text separately and comparing it with what is read back. A test loads records, lets a view
 * session choose the record and the display mode, runs an export, and reads the UTF-16LE file from
 * its scratch folder. Commands, session and expected renderings meet in globals: the loaded file,
 * the input file's position, the record length, the display mode and the error counters. Order
 * therefore matters: the session must hear of a load before an export, and a summary must be
 * formatted while the counters of its pass still stand.
 */
#include "shell/text_exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checks/check_report.h"
#include "display/export_render.h"
#include "display/render_record.h"
#include "display/render_state.h"
#include "record/input_session.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/navigation.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

using testing::BookRecord;
using testing::FixtureEncoding;
using testing::RecordBuilder;
using testing::U8;

// The bytes are encoded in code page 1251 because BookRecord's default charset "89" makes field
// 100 declare just that; the two must change together or the Cyrillic titles would be decoded
// wrongly.
std::string Book(TextView id, TextView title) {
    return BookRecord(id, title).BuildBytes(FixtureEncoding::kCp1251);
}
// A record whose directory gives its 100 a length that runs past its terminator.
std::string Broken(TextView id) {
    // Entry 1 is the 100, since entries count from 0 and the 001 comes first. The 100 really takes
    // 41 bytes: 2 indicators, a 2-byte subfield mark, 36 characters and the terminator. A length
    // of 50 thus reaches 9 bytes into the 200.
    return BookRecord(id, u"Заглавие")
        .OverrideLength(1, "0050")
        .BuildBytes(FixtureEncoding::kCp1251);
}

// A loaded file shown in the window's session, as the export commands find it.
class TextExportsTest : public testing::LoadedFileTest {
  protected:
    void Load(const std::vector<std::string>& records) {
        LoadRecords(records);
        // The session outlives a load, so it is told of each new file before a command asks for
        // the record shown.
        session_.OnFileLoaded();
    }

    // What Save As and Add write for record k in mode: its export rendering and three
    // line feeds.
    static Text ExportOf(int k, DisplayMode mode) {
        // RenderRecordForExport gets no record number, so the file position and g_recordLength
        // have to name record k before the call. The scope object is created before the length is
        // changed and lives until the return, covering the whole rendering.
        const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(k);
        const RenderStateScope keep;
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        Text text;
        EXPECT_TRUE(RenderRecordForExport(g_inputFile, mode, text));
        return text + u"\n\n\n";
    }

    // What the view shows of record k in the mode in force.
    Text ShownText(int k) {
        // Goes the way a user does, entering the number and then going to it, so the session stays
        // on record k afterwards. Callers that depend on the record shown must run their export
        // first.
        session_.OnChangeGotoNumber(FromAscii(std::to_string(k)));
        session_.OnGotoRecord();
        return session_.viewText();
    }

    // Only builds the path; nothing is created, which lets tests check that a command left no
    // file.
    std::filesystem::path File(const std::string& name) const { return scratch_ / name; }

    RecordViewSession session_;
};

TEST_F(TextExportsTest, SaveAsWritesTheRecordShownAndAddAppendsInTheModeOfTheMoment) {
    Load({Book(u"id1", u"Первая"), Book(u"id2", u"Вторая")});
    const std::filesystem::path path = File("out.txt");
    const ExportOutcome saved = SaveShownRecordAs(path);
    ASSERT_TRUE(saved.written()) << U8(saved.message);
    EXPECT_EQ(g_outputFileOpen, 1);
    EXPECT_EQ(SaveAsFilePath(), path);
    const Text first = ExportOf(1, DisplayMode::Card);
    // Makes sure the expected text really holds the title, so that the comparison below cannot
    // pass on two empty renderings.
    EXPECT_NE(first.find(u"Первая"), Text::npos);
    EXPECT_EQ(U8(ReadTextFile(path)), U8(first));

    // Both the record and the mode change between the two commands, so the appended part shows
    // that Add takes them at its own call and not from the Save As.
    session_.OnNextRecord();
    session_.OnShowRusmarcFields();
    ASSERT_TRUE(AddShownRecord().written());
    // ReadTextFile strips only the mark at the start. A second byte-order mark written by Add
    // would be read as a character between the two records and break the equality.
    EXPECT_EQ(U8(ReadTextFile(path)), U8(first + ExportOf(2, DisplayMode::RusmarcFields)));
}

TEST_F(TextExportsTest, AddNeedsTheFileOfASaveAsSinceTheLastLoad) {
    Load({Book(u"id1", u"Первая")});
    EXPECT_EQ(AddShownRecord().status, ExportStatus::kNotRun);
    ASSERT_TRUE(SaveShownRecordAs(File("out.txt")).written());
    const Text saved = ReadTextFile(File("out.txt"));
    // The second load alone must end the pairing with out.txt: the flag drops to 0, Add does not
    // run, and the file keeps its text.
    Load({Book(u"id9", u"Другая")});
    EXPECT_EQ(g_outputFileOpen, 0);
    EXPECT_EQ(AddShownRecord().status, ExportStatus::kNotRun);
    EXPECT_EQ(ReadTextFile(File("out.txt")), saved);
}

TEST_F(TextExportsTest, AFailedSaveAsIsReportedAndLeavesNoFileForAdd) {
    Load({Book(u"id1", u"Первая")});
    // A successful save comes first so that the flag is 1; finding it 0 later proves that the
    // failed save cleared it.
    ASSERT_TRUE(SaveShownRecordAs(File("first.txt")).written());
    // The parent folder does not exist, so the file cannot be created.
    const std::filesystem::path nowhere = File("missing") / "out.txt";
    const ExportOutcome failed = SaveShownRecordAs(nowhere);
    EXPECT_EQ(failed.status, ExportStatus::kFailed);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_EQ(g_outputFileOpen, 0);
    EXPECT_EQ(AddShownRecord().status, ExportStatus::kNotRun);
    // The earlier file is left as it was.
    EXPECT_EQ(U8(ReadTextFile(File("first.txt"))), U8(ExportOf(1, DisplayMode::Card)));
}

TEST_F(TextExportsTest, AnAddThatCannotReachItsFileIsReported) {
    Load({Book(u"id1", u"Первая")});
    ASSERT_TRUE(SaveShownRecordAs(File("out.txt")).written());
    // The flag still says a file is open, but the file is gone. Add has to report kFailed, as
    // opposed to kNotRun, and must not create the file anew with only the added record in it.
    std::filesystem::remove(File("out.txt"));
    const ExportOutcome failed = AddShownRecord();
    EXPECT_EQ(failed.status, ExportStatus::kFailed);
    EXPECT_FALSE(failed.message.empty());
    EXPECT_FALSE(std::filesystem::exists(File("out.txt")));
}

TEST_F(TextExportsTest, TheModeFiveSaveAsWritesOnlyAStructureError) {
    Load({Book(u"id1", u"Первая"), Broken(u"id2")});
    ASSERT_TRUE(SaveShownRecordAsMode5(File("sound.txt")).written());
    EXPECT_EQ(U8(ReadTextFile(File("sound.txt"))), U8(ExportOf(1, DisplayMode::NoText)));
    // The command renders in NoText for its own output only; the mode of the view stays Card.
    EXPECT_EQ(g_displayMode, DisplayMode::Card);
    EXPECT_EQ(g_outputFileOpen, 1);
}

TEST_F(TextExportsTest, WithoutRecordsTheFilesHoldTheByteOrderMarkOnly) {
    Load({});
    EXPECT_EQ(g_cardViewShown, 1);
    // Both commands write to the same path, and the size is 2 bytes, the UTF-16LE mark alone,
    // after the second as well.
    for (const auto& save : {SaveShownRecordAs, SaveShownRecordAsMode5}) {
        ASSERT_TRUE(save(File("one.txt")).written());
        EXPECT_EQ(std::filesystem::file_size(File("one.txt")), 2u);
    }
    ASSERT_TRUE(SaveAllRecordsAs(File("all.txt")).written());
    EXPECT_EQ(std::filesystem::file_size(File("all.txt")), 2u);
    // The error list normally ends with a summary; with no records there are no counts, so even
    // its headings are left out.
    g_displayMode = DisplayMode::ErrorList;
    ASSERT_TRUE(SaveAllRecordsAs(File("errors.txt")).written());
    EXPECT_EQ(std::filesystem::file_size(File("errors.txt")), 2u);
    ASSERT_TRUE(SaveAllRecordsAsMode5(File("five.txt")).written());
    EXPECT_EQ(std::filesystem::file_size(File("five.txt")), 2u);
}

TEST_F(TextExportsTest, NothingRunsWhileNoFileIsLoaded) {
    CloseLoadedFile();
    // Without a loaded file the commands answer kNotRun, not kFailed, and stop before creating the
    // file.
    EXPECT_EQ(SaveShownRecordAs(File("a.txt")).status, ExportStatus::kNotRun);
    EXPECT_EQ(SaveShownRecordAsMode5(File("a.txt")).status, ExportStatus::kNotRun);
    EXPECT_EQ(SaveAllRecordsAs(File("a.txt")).status, ExportStatus::kNotRun);
    EXPECT_EQ(SaveAllRecordsAsMode5(File("a.txt")).status, ExportStatus::kNotRun);
    EXPECT_FALSE(std::filesystem::exists(File("a.txt")));
}

TEST_F(TextExportsTest, SaveAllInTheCardModeWritesEveryCardAndNoSummary) {
    Load({Book(u"id1", u"Первая"), Book(u"id2", u"Вторая"), Book(u"id3", u"Третья")});
    ASSERT_TRUE(SaveAllRecordsAs(File("all.txt")).written());
    // The file is read before the loop below moves the session. Comparing the whole text, and not
    // just its start, is what rules out a summary after the third card.
    const Text file = ReadTextFile(File("all.txt"));
    Text expected;
    for (int k = 1; k <= 3; ++k) {
        expected += ShownText(k) + u"\n\n\n";
    }
    EXPECT_EQ(U8(file), U8(expected));
}

TEST_F(TextExportsTest, TheRecordShownIsTheSameAfterSaveAll) {
    Load({Book(u"id1", u"Первая"), Book(u"id2", u"Вторая"), Book(u"id3", u"Третья")});
    // Record 2 is neither the first nor the last, so state left over from either end of the pass
    // over all records would be noticed.
    session_.OnNextRecord();
    // Copies are taken because the list commands render every record through these same globals
    // and have to put them back.
    const Text record = g_currentRecord;
    const int length = g_recordLength;
    const std::vector<int> analytic = g_analyticLinks;
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(SaveAllRecordsAs(File("all.txt")).written());
    EXPECT_EQ(g_currentRecord, record);
    EXPECT_EQ(g_recordLength, length);
    EXPECT_EQ(g_analyticLinks, analytic);
    ASSERT_TRUE(SaveAllRecordsAsMode5(File("five.txt")).written());
    EXPECT_EQ(g_currentRecord, record);
    EXPECT_EQ(g_recordLength, length);
    EXPECT_EQ(g_currentRecordNumber, 2);
}

TEST_F(TextExportsTest, SaveAllInModeFiveJoinsTheTextsOfTheBrokenRecords) {
    Load({Book(u"id1", u"Первая"), Broken(u"id2"), Book(u"id3", u"Третья"), Broken(u"id4")});
    ASSERT_TRUE(SaveAllRecordsAsMode5(File("five.txt")).written());
    const Text file = ReadTextFile(File("five.txt"));
    Text expected;
    // Only records 2 and 4 are broken; the sound ones add nothing. The texts are joined as they
    // are, without the three line feeds that the other lists put after a record.
    for (int k : {2, 4}) {
        const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(k);
        g_inputFile.Seek(entry.offset);
        Text text;
        int level = 0;
        RenderRecord(text, g_inputFile, DisplayMode::NoText, 1, 0, 0, 0, k, level);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        ASSERT_EQ(text.rfind(kStructureErrorText, 0), 0u);
        expected += text;
    }
    EXPECT_EQ(U8(file), U8(expected));
}

TEST_F(TextExportsTest, AFailedListIsReportedAndNoFileIsLeft) {
    Load({Book(u"id1", u"Первая")});
    const std::filesystem::path nowhere = File("missing") / "all.txt";
    EXPECT_EQ(SaveAllRecordsAs(nowhere).status, ExportStatus::kFailed);
    EXPECT_EQ(SaveAllRecordsAsMode5(nowhere).status, ExportStatus::kFailed);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(TextExportsTest, ProgressRunsToAHundredAndBackToNothing) {
    Load({Book(u"1", u"a"), Book(u"2", u"b"), Book(u"3", u"c")});
    std::vector<int> seen;
    ASSERT_TRUE(SaveAllRecordsAs(File("all.txt"), [&](int p) { seen.push_back(p); }).written());
    // The percentage is cut to a whole number after each record: 100/3 gives 33, 200/3 gives 66,
    // 300/3 gives 100. The closing 0 clears the indicator.
    EXPECT_EQ(seen, (std::vector<int>{33, 66, 100, 0}));
}

TEST_F(TextExportsTest, TheExchangeFundListLeavesOutWholeSetsButCountsThem) {
    // Both records lack their 200; the first describes a whole set.
    Load({RecordBuilder()
              .Leader(u"     nam1 22      i 450 ")
              .Control("001", u"set")
              .BuildBytes(FixtureEncoding::kCp1251),
          RecordBuilder().Control("001", u"book").BuildBytes(FixtureEncoding::kCp1251)});
    // One check with one mandatory tag is left on, so the missing 200 is the only error either
    // record can have.
    g_checkKinds.fill(0);
    g_checkKinds[CheckKind::MandatoryFields] = 1;
    g_mandatoryFields = u"200";
    session_.OnShowErrors();
    ASSERT_TRUE(SaveAllRecordsAs(File("all.txt")).written());
    g_listOptions[ListOption::ExchangeFundForm] = 1;
    ASSERT_TRUE(SaveAllRecordsAs(File("fund.txt")).written());
    const Text all = ReadTextFile(File("all.txt"));
    const Text fund = ReadTextFile(File("fund.txt"));
    // Formatted from the counters left by the second export. That the first file ends with the
    // same text shows that the left-out set was counted in both passes.
    const Text summary = FormatQualitySummary(2, 2);
    EXPECT_NE(summary.find(u"Всего записей - 2,  из них записей с ошибками - 2\n"), Text::npos);
    ASSERT_NE(all.find(u"Идентификатор set"), Text::npos);
    EXPECT_EQ(fund.find(u"Идентификатор set"), Text::npos);
    EXPECT_NE(fund.find(u"Идентификатор book"), Text::npos);
    EXPECT_EQ(U8(fund.substr(fund.size() - summary.size())), U8(summary));
    EXPECT_EQ(U8(all.substr(all.size() - summary.size())), U8(summary));
}

// The counters as a counting pass leaves them.
class QualitySummaryTest : public TextExportsTest {
  protected:
    void SetUp() override {
        TextExportsTest::SetUp();
        // The counters are globals that outlive a test, so they are cleared on both sides: earlier
        // exports must not add to the numbers set here, nor these leak into later tests.
        ClearCheckCounters();
    }
    void TearDown() override {
        ClearCheckCounters();
        TextExportsTest::TearDown();
    }
};

TEST_F(QualitySummaryTest, ListsTheCountsOfKindsFromColumn62AndThoseOfTags) {
    g_errorRecordsByCheckKind[CheckKind::Leader] = 3;
    g_errorRecordsByCheckKind[CheckKind::LinkSubfields] = 12;
    g_errorRecordsByTag[1] = 2;
    g_errorRecordsByTag[200] = 5;
    // The padding puts counts in column 62: 5 blanks, the 16 letters of the first name, the colon
    // and 55 - 16 = 39 blanks make 61 characters. Tags are written with three digits, 1 as 001,
    // and their counts are not aligned.
    EXPECT_EQ(
        U8(FormatQualitySummary(81, 7)),
        U8(u"\n"
           u"          ОБЩИЙ РЕЗУЛЬТАТ ПРОВЕРКИ КАЧЕСТВА ЗАПИСЕЙ\n\n"
           u"Всего записей - 81,  из них записей с ошибками - 7\n\n\n"
           u"1. Количество записей с ошибками по выбранным видам проверки:\n\n\n"
           u"     Проверка маркера:" +
           Text(55 - 16, u' ') + u"3\n" + u"     " + g_checkKindNames[CheckKind::LinkSubfields] +
           u":" + Text(55 - g_checkKindNames[CheckKind::LinkSubfields].size(), u' ') +
           u"12\n"
           u"\n\n2. Количество записей с ошибками по тегам полей:\n\n"
           u"     001:  2\n"
           u"     200:  5\n"));
}

TEST_F(QualitySummaryTest, EveryKindsCountStartsInColumn62) {
    for (int k = 0; k < kCheckKindCount; ++k) {
        // Each kind gets a different number, so a count printed on another kind's line is caught.
        g_errorRecordsByCheckKind[k] = 1000 + k;
    }
    const Text summary = FormatQualitySummary(1, 1);
    int lines = 0;
    for (int k = 0; k < kCheckKindCount; ++k) {
        const Text count = FromAscii(std::to_string(1000 + k)) + u"\n";
        const Text head = u"     " + g_checkKindNames[k] + u":";
        // The line feed ties the match to the start of a line, so a name that also ends a longer
        // one is not found inside it; the line itself starts one character further on.
        const size_t at = summary.find(u"\n" + head);
        ASSERT_NE(at, Text::npos) << U8(g_checkKindNames[k]);
        const size_t lineStart = at + 1;
        // Offset 61 is column 62. A name may have at most 55 characters, since 5 + 55 + 1 fills
        // the 61 before it. The line feed in count also checks that nothing follows the number.
        EXPECT_EQ(summary.substr(lineStart + 61, count.size()), count) << U8(g_checkKindNames[k]);
        ++lines;
    }
    EXPECT_EQ(lines, kCheckKindCount);
}

TEST_F(QualitySummaryTest, OnlyTheTablesWithCountsHaveTheirPart) {
    // With all counters at zero there is no text at all, not even the line with the 5 records.
    EXPECT_EQ(U8(FormatQualitySummary(5, 0)), "");
    // A count by tag alone brings only the second part, which keeps its number 2 and comes without
    // the title and totals.
    g_errorRecordsByTag[700] = 1;
    EXPECT_EQ(U8(FormatQualitySummary(5, 1)),
              "\n\n2. Количество записей с ошибками по тегам полей:\n\n     700:  1\n");
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

// The list exports over a real file, with every check of the start-up.
class RealFileListTest : public TextExportsTest {
  protected:
    void SetUp() override {
        TextExportsTest::SetUp();
        // Follows the same two steps as Load, after the base class has reset the settings and the
        // mode.
        LoadShared("nlr/TEST1.ISO");
        session_.OnFileLoaded();
    }
    // The error list of record k as the list writes it: with its header.
    static Text ListedErrors(int k, int& level) {
        const RenderStateScope keep;
        const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(k);
        g_inputFile.Seek(entry.offset);
        Text text;
        // Record k is passed by number here, and the text stays empty when it has no errors, which
        // the caller uses to count the faulty ones.
        RenderRecord(text, g_inputFile, DisplayMode::ErrorList, 1, 0, 0, 0, k, level);
        return text;
    }
};

TEST_F(RealFileListTest, TheErrorListModeEndsWithTheSummaryOfTheSamePass) {
    session_.OnShowErrors();
    int faulty = 0;
    Text records;
    for (int k = 1; k <= 81; ++k) {
        int level = 0;
        const Text text = ListedErrors(k, level);
        // A sound record leaves no trace in the list, not even the line feeds.
        if (!text.empty()) {
            ++faulty;
            records += text + u"\n\n\n";
        }
    }
    // Without a faulty record the comparisons below would prove nothing.
    ASSERT_GT(faulty, 0);
    ASSERT_TRUE(SaveAllRecordsAs(File("errors.txt")).written());
    const Text file = ReadTextFile(File("errors.txt"));
    // Has to stop the test on a mismatch: it also ensures that the file is long enough for the
    // substr that follows.
    ASSERT_EQ(U8(file.substr(0, records.size())), U8(records));
    const Text summary = file.substr(records.size());
    // The expected lists were rendered before the export, so the counters read here are those its
    // pass left.
    EXPECT_EQ(U8(summary), U8(FormatQualitySummary(81, faulty)));
    EXPECT_NE(summary.find(u"Всего записей - 81,  из них записей с ошибками - " +
                           FromAscii(std::to_string(faulty)) + u"\n"),
              Text::npos);

    // The counters start from nothing at every pass.
    ASSERT_TRUE(SaveAllRecordsAs(File("again.txt")).written());
    EXPECT_EQ(ReadTextFile(File("again.txt")), file);
}

}  // namespace
}  // namespace vorlane
