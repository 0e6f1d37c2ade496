/*
 * Runs CheckRecord, mostly on small built records, and pins the whole report: which sections
 * appear, in what order, under which headings and with which empty lines, besides the counters,
 * the record list and the link lists left behind. The fixture's Check feeds the profile strings,
 * switches and flags that stand in globals at the moment of the call, so a test sets the globals
 * first and checks afterwards. Much of the expected text comes from running one section's check
 * alone on the same record, so those tests pin how sections are put together and not their
 * wording. Tests on links first fill an index and point links_ at it; record numbers there follow
 * the order of adding, from 1.
 */
#include "checks/record_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/check_state.h"
#include "checks/driver_test_support.h"
#include "checks/field_presence.h"
#include "checks/leader_check.h"
#include "checks/record_structure.h"
#include "record/error_line.h"
#include "record/shown_record.h"
#include "record/text_lines.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::RecordBuilder;
using testing::driver::Numbered;
using testing::driver::ReportLines;
using testing::driver::U8;
using Lines = std::vector<std::string>;

// Besides ending lines, this makes the empty lines between sections, so its count in an expected
// text matters: some sections start with one of their own and others do not.
const Text kCrLf = u"\r\n";

const char kIsbnLine[] =
    "Неправильно заполнен ISBN! Возможны только цифры в группах или знак дефис между группами";

// Gives back a builder by value with the leader and 001 already in place, so 001 is the first
// directory entry and a test can go on adding fields. It holds no 200 or other data field, so with
// the mandatory field check on, the bare record has findings.
RecordBuilder Rec(char16_t level, char16_t hierarchy, TextView id) {
    RecordBuilder b;
    b.Leader(testing::LeaderWith(level, hierarchy)).Control("001", id);
    return b;
}

// A short record with a leader wrong at every position and every mandatory field missing.
Text WrongEverywhere() {
    // The leader has to stay as given: a leader put right while building would lose the faults the
    // long reports of the tests rest on.
    return RecordBuilder()
        .Leader(u"qqqqqqqqqqqqqqqqqqqqqqqq")
        .KeepLeaderAsGiven()
        .Control("001", u"1")
        .BuildText();
}

// The texts the record-level checks give for a record, as the record check meets them
// (with g_recordLength the record's length, as the record check is given it).
void SetLength(TextView record) {
    // The section checks get no length argument, so it goes through the global. Each helper below
    // sets it anew, as the record checked before may have had another length.
    g_recordLength = static_cast<int>(record.size());
}
// Gives the section's lines alone, without the empty line the record check puts before them and
// with the subfield delimiters still raw. A test has to add both before comparing with a report.
Text LineBreakText(TextView record) {
    SetLength(record);
    Text out;
    int found = 0;
    CheckLineBreak(record, 0, out, found);
    return out;
}
// The lines come without the section's heading. The state the check hands back is dropped here;
// whether later sections still run is seen from the report of Check instead.
Text DirectoryText(TextView record) {
    SetLength(record);
    Text out;
    int state = 0;
    CheckDirectory(record, 0, out, 0, 0, 0, state);
    return out;
}
Text NonPrintingText(TextView record) {
    SetLength(record);
    Text out;
    int found = 0;
    CheckNonPrintingChars(record, 0, out, found);
    return out;
}
// Reads g_mandatoryFields when called, so it has to run under the same list as the Check it is
// compared with.
Text MandatoryText(TextView record) {
    SetLength(record);
    Text out;
    CheckMandatoryFields(record, g_mandatoryFields, out);
    return out;
}
Text NonRepeatableText(TextView record) {
    SetLength(record);
    Text out;
    CheckNonRepeatableFields(record, g_nonRepeatableFields, out);
    return out;
}
// Gives the lines that stand under "000:" in a report; the heading itself belongs to the record
// check.
Text LeaderText(TextView record) {
    SetLength(record);
    Text out;
    CheckLeader(record, 0, out);
    return out;
}
// One character replaces one character, so the length of a section stays the same and a test may
// cut a report by the size of the text before the change.
Text WithDollars(Text text) {
    ReplaceChar(text, kSubfieldMarker, u'$');
    return text;
}

class RecordCheckTest : public testing::driver::CheckSettingsTest {
  protected:
    // Checks the record as record 7 of the file, with g_recordLength its length and links_
    // the link index of its file.
    Text Check(TextView record, int countFlag = 0, int markFlag = 0, Text report = {}) {
        // CheckRecord reads the length from this global, so it has to be set before the call. The
        // other record globals, g_inputEncoding and g_recordEndWithoutFieldEnd, are left as they
        // are: a test that sets one keeps it for its later checks until it sets it back.
        g_recordLength = static_cast<int>(record.size());
        // Starts at a value other than the expected 0, so the expectation below also fails when
        // CheckRecord leaves the status unwritten.
        int status = -1;
        // The profile strings are read from the globals at each call, so a test may change one
        // between two checks of the same record.
        CheckRecord(links_, record, 7, g_mandatoryFields, g_nonRepeatableFields, g_ind1Values,
                    g_ind2Values, g_allowedSubfields, g_mandatorySubfields,
                    g_nonRepeatableSubfields, report, countFlag, markFlag, status);
        EXPECT_EQ(status, 0);
        return report;
    }
    // Adds up both counter tables. A total of 0 shows that neither was touched, and a total equal
    // to the sum of the expected entries shows that no other entry was raised.
    static int CountersTotal() {
        int total = 0;
        for (int n : g_errorRecordsByCheckKind) {
            total += n;
        }
        for (int n : g_errorRecordsByTag) {
            total += n;
        }
        return total;
    }

    // Not owned. Null means checking without an index; a test on links points it at an index that
    // lives in the test's own body. The pointer is not used after that, as each test gets a new
    // fixture.
    const LinkIndex* links_ = nullptr;
};

// ---------------------------------------------------------------------------------
// Which records are checked.

TEST_F(RecordCheckTest, OutsideTheScopeNothingIsCheckedNorLinked) {
    testing::IndexedRecords files;
    links_ = &files.index();
    Text leader = testing::LeaderWith(u'm', u'1');
    // Position 17 alone decides here: with '3' the set falls outside the scope of full records,
    // and with a blank, further down, the same set is checked.
    leader[17] = u'3';
    const Text set = RecordBuilder().Leader(leader).Control("001", u"SET").BuildText();
    files.Add(set);
    // The volume names its set by the 001 embedded in its 461. Added second, it is record 2, the
    // number expected in the link list at the end.
    files.Add(Rec(u'm', u'2', u"V1").Field("461", u" 0", {Embedded("001", u"SET")}).BuildText());

    g_recordScope = kScopeFullRecordsOnly;
    // Set to 1 beforehand, so the 0 expected after the check shows that the flag is reset even for
    // a record that is skipped.
    g_ownHoldingsRecord = 1;
    // Counting is switched on and a text is passed in, so a skipped record has to leave both the
    // counters and the caller's text alone. This differs from a record that is checked, where the
    // passed text is replaced.
    EXPECT_EQ(Check(set, 1, 0, u"as passed"), u"as passed");
    EXPECT_EQ(g_ownHoldingsRecord, 0);
    EXPECT_TRUE(g_multiVolumeLinks.empty());
    EXPECT_EQ(CountersTotal(), 0);

    // A scope the program does not know checks no record at all.
    g_recordScope = 2;
    EXPECT_EQ(Check(Rec(u'm', u'0', u"X").BuildText(), 1, 0, u"as passed"), u"as passed");
    EXPECT_EQ(CountersTotal(), 0);

    // The same set at full level is checked and gets its volume.
    leader[17] = kBlank;
    g_recordScope = kScopeFullRecordsOnly;
    // The record has nothing but a leader and 001, so a report that is not empty is enough to show
    // that the checks ran.
    EXPECT_NE(Check(RecordBuilder().Leader(leader).Control("001", u"SET").BuildText()), u"");
    EXPECT_EQ(g_multiVolumeLinks, std::vector<int>{2});
}

TEST_F(RecordCheckTest, AuthorityAndClassificationTypesAreNotCheckedButLinked) {
    testing::IndexedRecords files;
    links_ = &files.index();
    Text leader = testing::LeaderWith(u'm', u'1');
    leader[6] = u'x';
    const Text set = RecordBuilder().Leader(leader).Control("001", u"SET").BuildText();
    files.Add(set);
    files.Add(Rec(u'm', u'2', u"V1").Field("461", u" 0", {Embedded("001", u"SET")}).BuildText());
    // The three checks run without clearing the lists between them, yet one 2 is expected at the
    // end and not three: checking a set again does not add its volume again.
    for (char16_t type : {u'x', u'y', u'z'}) {
        leader[6] = type;
        // No 200, no 100 and so on: a checked record would miss them.
        EXPECT_EQ(Check(RecordBuilder().Leader(leader).Control("001", u"SET").BuildText()), u"");
    }
    EXPECT_EQ(g_multiVolumeLinks, std::vector<int>{2});
}

TEST_F(RecordCheckTest, OwnHoldingsByTheInstitutionCodeOf852Else899) {
    // A 852 with content decides alone, so a foreign code there outweighs QXB in 899. The 899 is
    // asked only when 852 is absent or empty. The code is compared with its case, and of several
    // $a the first one counts.
    const struct {
        const char* name;
        RecordBuilder record;
        int own;
    } cases[] = {
        {"852 QXB", Rec(u'm', u'0', u"1").Field("852", u"  ", {{'a', u"QXB"}}), 1},
        {"852 other, 899 QXB",
         Rec(u'm', u'0', u"1")
             .Field("852", u"  ", {{'a', u"NLR"}})
             .Field("899", u"  ", {{'a', u"QXB"}}),
         0},
        {"no 852, 899 QXB", Rec(u'm', u'0', u"1").Field("899", u"  ", {{'a', u"QXB"}}), 1},
        {"empty 852, 899 QXB",
         Rec(u'm', u'0', u"1").Raw("852", u"").Field("899", u"  ", {{'a', u"QXB"}}), 1},
        {"lower case", Rec(u'm', u'0', u"1").Field("852", u"  ", {{'a', u"qxb"}}), 0},
        {"first $a only",
         Rec(u'm', u'0', u"1").Field("852", u"  ", {{'b', u"QXB"}, {'a', u"NLR"}, {'a', u"QXB"}}),
         0},
        {"neither", Rec(u'm', u'0', u"1"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Text record = c.record.BuildText();
        EXPECT_EQ(IsOwnHoldingsRecord(record), c.own);
        // Seeded with the opposite of the expected value: a case expecting 0 starts at 1 and the
        // other way round, so a flag left unwritten fails either way.
        g_ownHoldingsRecord = 1 - c.own;
        Check(record);
        EXPECT_EQ(g_ownHoldingsRecord, c.own);
    }
}

TEST_F(RecordCheckTest, OwnHoldingsAreKnownToTheFieldChecks) {
    // Indicator 1 '9' of 200 is admitted in an own holdings record only.
    OnlyKinds({CheckKind::Indicators});
    // Field changes the builder it is called on, so each variant below works on its own copy;
    // otherwise the second record would carry both 852 fields and the first would decide.
    const RecordBuilder base = Rec(u'm', u'0', u"1").Field("200", u"9 ", {{'a', u"T"}});
    RecordBuilder own = base;
    EXPECT_EQ(Check(own.Field("852", u"  ", {{'a', u"QXB"}}).BuildText()), u"");
    RecordBuilder other = base;
    EXPECT_EQ(ReportLines(Check(other.Field("852", u"  ", {{'a', u"NLR"}}).BuildText())),
              (Lines{"200:", Numbered(1, "Первый индикатор должен иметь значения '01'")}));
}

// ---------------------------------------------------------------------------------
// The record-level sections.

TEST_F(RecordCheckTest, ALineBreakStopsEveryLaterCheck) {
    // The record has more to find than the line break: indicator '9' in 200 and missing mandatory
    // fields. That the report holds the line break alone shows that those checks did not run.
    const Text record = Rec(u'm', u'0', u"1").Field("200", u"9 ", {{'a', u"A\nB"}}).BuildText();
    // The quoted context keeps the subfield delimiter, shown as "$".
    const Text found = WithDollars(LineBreakText(record));
    ASSERT_NE(found, u"");
    EXPECT_EQ(Check(record), kCrLf + found);

    // This line is the exception to the stop: it still follows the line break's text, after an
    // empty line.
    g_recordEndWithoutFieldEnd = 1;
    EXPECT_EQ(Check(record),
              Text(kCrLf) + found + kCrLf + Text(kRecordEndWithoutFieldEndLine) + Text(kCrLf));
}

TEST_F(RecordCheckTest, AnOffsetErrorLeavesTheDirectorySectionAlone) {
    // The fields take 2 characters for 001 ("1" and its terminator) and 10 for 200, so the three
    // entries start at 00000, 00002 and 00012. The start 00003 fits none of them, whichever entry
    // gets it.
    const Text record = Rec(u'm', u'0', u"1")
                            .Field("200", u"9 ", {{'a', u"Title"}})
                            .Field("700", u"  ", {{'a', u"Name"}})
                            .OverrideStart(1, "00003")
                            .BuildText();
    const Text directory = DirectoryText(record);
    ASSERT_NE(directory, u"");
    const Text section = u"ПРОВЕРКА КОРРЕКТНОСТИ СПРАВОЧНИКА ЗАПИСИ:" + Text(kCrLf) + directory;
    // The whole report is compared, so the missing mandatory fields and the wrong indicator of 200
    // must stay unreported: with wrong offsets the fields cannot be cut out reliably. As the first
    // section it has no empty line before its heading.
    EXPECT_EQ(Check(record), section);
    g_recordEndWithoutFieldEnd = 1;
    EXPECT_EQ(Check(record),
              section + Text(kCrLf) + Text(kRecordEndWithoutFieldEndLine) + Text(kCrLf));
    // Without the record-structure and tag kinds the directory is not looked at.
    g_checkKinds[CheckKind::RecordStructure] = 0;
    g_checkKinds[CheckKind::TagsDefined] = 0;
    g_recordEndWithoutFieldEnd = 0;
    EXPECT_EQ(Check(record).find(u"ПРОВЕРКА КОРРЕКТНОСТИ СПРАВОЧНИКА"), Text::npos);
}

TEST_F(RecordCheckTest, UndefinedTagsAndShortFieldsLetTheLaterSectionsRun) {
    // The field itself is well formed and its offsets are right; the finding is about its tag, so
    // the fields can still be read and the later sections have something sound to work on.
    const Text undefined = Rec(u'm', u'0', u"1").Field("104", u"  ", {{'a', u"x"}}).BuildText();
    const Text directory = DirectoryText(undefined);
    ASSERT_NE(directory, u"");
    const Text report = Check(undefined);
    const Text section = u"ПРОВЕРКА КОРРЕКТНОСТИ СПРАВОЧНИКА ЗАПИСИ:" + Text(kCrLf) + directory;
    // Only the start of the report is compared, as the sections that follow depend on what else
    // the short record lacks.
    EXPECT_EQ(report.substr(0, section.size()), section);
    EXPECT_NE(report.find(u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:"), Text::npos);

    // The field is two indicators and nothing more, too short to hold a subfield.
    const Text shortField = Rec(u'm', u'0', u"1").Raw("200", u"1 ").BuildText();
    EXPECT_NE(DirectoryText(shortField), u"");
    EXPECT_NE(Check(shortField).find(u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:"), Text::npos);
}

TEST_F(RecordCheckTest, WithEverythingSwitchedOffOnlyTheUnswitchedSectionsRemain) {
    g_checkKinds.fill(0);
    g_tagSwitches.fill(0);
    // The wrong indicator '9' and the missing fields would show up if any switched check still
    // ran. The control character 0x07 is there for the one search that has no switch.
    const Text record =
        Rec(u'm', u'0', u"1").Field("200", u"9 ", {{'a', u"bell\x07"}, {'b', u"x"}}).BuildText();
    const Text nonPrinting = NonPrintingText(record);
    ASSERT_NE(nonPrinting, u"");
    // The field's text is quoted with its subfield delimiters, shown as "$".
    ASSERT_NE(nonPrinting.find(kSubfieldMarker), Text::npos);
    EXPECT_EQ(Check(record), kCrLf + WithDollars(nonPrinting));

    // The fixed line brings its own line end, so an empty line follows it.
    g_recordEndWithoutFieldEnd = 1;
    EXPECT_EQ(Check(record), Text(kRecordEndWithoutFieldEndLine) + Text(kCrLf) + Text(kCrLf) +
                                 WithDollars(nonPrinting));

    // Records read as UTF-8 are not searched for control characters.
    g_recordEndWithoutFieldEnd = 0;
    // The same record with its 0x07 now gives an empty report, so the encoding alone turns this
    // search off.
    g_inputEncoding = kRecordEncodingUtf8;
    EXPECT_EQ(Check(record), u"");
}

TEST_F(RecordCheckTest, SectionsFollowEachOtherUnderTheirHeadings) {
    // The kind for field contents is off, yet the wrong length of $4 in the first 700 is expected
    // below: the check of that code does not hang on it.
    OnlyKinds({CheckKind::MandatoryFields, CheckKind::NonRepeatableFields, CheckKind::Leader,
               CheckKind::Indicators});
    Text leader = testing::LeaderWith(u'm', u'0');
    leader[9] = u'x';
    // The tags stand as 700, 200, 200, 700, so the report has to sort them. The second 200 has
    // allowed indicators and gets no block, but it makes the tag a repeated one; the 700 with " 7"
    // fails on its second indicator.
    const Text record = RecordBuilder()
                            .Leader(leader)
                            .Control("001", u"1")
                            .Field("700", u" 1", {{'a', u"First"}, {'4', u"70"}})
                            .Field("200", u"5 ", {{'a', u"T"}})
                            .Field("200", u"1 ", {{'a', u"T"}})
                            .Field("700", u" 7", {{'a', u"Second"}})
                            .BuildText();
    const Text mandatory = MandatoryText(record);
    const Text repeated = NonRepeatableText(record);
    const Text leaderLines = LeaderText(record);
    ASSERT_NE(mandatory, u"");
    ASSERT_NE(repeated, u"");
    ASSERT_NE(leaderLines, u"");
    // The two list sections are parted by one line end after the lines of the first, while the
    // "000:" block has two before it. The last finding of the last field ends the report without a
    // line end.
    const Text expected =
        u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:" + Text(kCrLf) + mandatory + Text(kCrLf) +
        u"ПРОВЕРКА НА ОТСУТСТВИЕ ПОВТОРЕНИЙ НЕПОВТОРЯЮЩИХСЯ ПОЛЕЙ:" + Text(kCrLf) + repeated +
        Text(kCrLf) + Text(kCrLf) + u"000:" + Text(kCrLf) + leaderLines +
        // The fields by ascending tag, those of one tag in directory order.
        Text(kCrLf) + u"200:" + Text(kCrLf) + FromAscii("     1. ") +
        u"Первый индикатор должен иметь значения '01'" + Text(kCrLf) + u"700:" + Text(kCrLf) +
        FromAscii("     1. ") +
        u"Длина подполя с кодом вида ответственности должна быть равна 3 байтам" + Text(kCrLf) +
        u"700:" + Text(kCrLf) + FromAscii("     1. ") +
        u"Второй индикатор должен иметь значения '01'";
    EXPECT_EQ(U8(Check(record)), U8(expected));
}

TEST_F(RecordCheckTest, TheLeaderBlockStartsTheReportWithoutAnEmptyLine) {
    OnlyKinds({CheckKind::Leader});
    Text leader = testing::LeaderWith(u'm', u'0');
    leader[9] = u'x';
    const Text record = RecordBuilder().Leader(leader).Control("001", u"1").BuildText();
    // With no section before it the block drops the two line ends it has elsewhere, so these
    // depend on the report being already filled.
    EXPECT_EQ(Check(record), u"000:" + Text(kCrLf) + LeaderText(record));
}

// ---------------------------------------------------------------------------------
// The field loop.

TEST_F(RecordCheckTest, An010WithAWrongSubfieldAndALetterInItsIsbn) {
    OnlyKinds({CheckKind::SubfieldCodes, CheckKind::FieldContents});
    // The letter in $a is a fault of content and $c one of structure. The structure finding comes
    // first though $c stands last in the field, and the numbering runs on from it to the ISBN
    // line.
    const Text record = Rec(u'm', u'0', u"1")
                            .Field("010", u"  ", {{'a', u"5-02-A13456-X"}, {'c', u"в пер."}})
                            .BuildText();
    EXPECT_EQ(ReportLines(Check(record, 1)),
              (Lines{"010:",
                     Numbered(1,
                              "Идентификатор подполя 'c' недопустим для этого поля. "
                              "Допустимы следующие идентификаторы: '67abdz9'"),
                     Numbered(2, kIsbnLine)}));
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::FieldContents], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::SubfieldCodes], 1);
    // Two findings in the same field count once for the tag, while each of the two kinds above
    // gets its own count.
    EXPECT_EQ(g_errorRecordsByTag[10], 1);
}

// The fields of a tag are checked in the order the directory lists them, whether the
// directory lists its tags in order or not: each 010 gets its own finding, the first
// listed first.
TEST_F(RecordCheckTest, FieldsOfATagAreCheckedInTheirDirectoryOrder) {
    OnlyKinds({CheckKind::SubfieldCodes, CheckKind::FieldContents});
    // The lambdas capture nothing, which lets them turn into the plain function pointers the case
    // table holds.
    const auto isbnFault = [](RecordBuilder& builder) {
        builder.Field("010", u"  ", {{'a', u"5-A"}});
    };
    const auto codeFault = [](RecordBuilder& builder) {
        // The ISBN "5-02" has digits and a hyphen only, so this field gives the code finding and
        // no ISBN line. With the other field giving just the ISBN line, each block of a report
        // tells which field it came from.
        builder.Field("010", u"  ", {{'a', u"5-02"}, {'c', u"x"}});
    };
    const auto title = [](RecordBuilder& builder) { builder.Field("200", u"1 ", {{'a', u"T"}}); };
    const std::string isbnLine = Numbered(1, kIsbnLine);
    const std::string codeLine = Numbered(1,
                                          "Идентификатор подполя 'c' недопустим для этого поля. "
                                          "Допустимы следующие идентификаторы: '67abdz9'");
    using Add = void (*)(RecordBuilder&);
    // Sorting by tag must keep the order within a tag: in the last two cases 200 comes before or
    // between the 010 fields, and the 010 blocks still follow the directory.
    const struct {
        const char* name;
        std::vector<Add> fields;
        Lines expected;
    } cases[] = {
        {"in order", {isbnFault, codeFault, title}, {"010:", isbnLine, "010:", codeLine}},
        {"in order, the other first", {codeFault, isbnFault}, {"010:", codeLine, "010:", isbnLine}},
        {"out of order", {title, codeFault, isbnFault}, {"010:", codeLine, "010:", isbnLine}},
        {"out of order, apart",
         {isbnFault, title, codeFault},
         {"010:", isbnLine, "010:", codeLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBuilder builder = Rec(u'm', u'0', u"1");
        for (const Add add : c.fields) {
            add(builder);
        }
        EXPECT_EQ(ReportLines(Check(builder.BuildText(), 1)), c.expected);
    }
}

TEST_F(RecordCheckTest, FieldsOfTagsSwitchedOffAreSkipped) {
    OnlyKinds({CheckKind::FieldContents});
    const Text record = Rec(u'm', u'0', u"1").Field("010", u"  ", {{'a', u"5-A"}}).BuildText();
    // The switch is looked up by tag at each check, so turning it back on takes effect for the
    // same record at once.
    g_tagSwitches[10] = 0;
    EXPECT_EQ(Check(record), u"");
    g_tagSwitches[10] = 1;
    EXPECT_NE(Check(record), u"");
}

TEST_F(RecordCheckTest, CountersByTagPerBlockAndByKindOncePerRecord) {
    OnlyKinds({CheckKind::CodedFields, CheckKind::FieldContents});
    // The faults are spread so that both ways of counting show: 010 and 011 share one kind, 101
    // and 102 share another, and the two 700 fields share a tag but raise no kind.
    const Text record = Rec(u'm', u'0', u"1")
                            .Field("010", u"  ", {{'a', u"5-A"}})
                            .Field("011", u"  ", {{'a', u"1234-567X"}})
                            .Field("101", u"0 ", {{'a', u"RUS"}})
                            .Field("102", u"  ", {{'a', u"ru"}})
                            .Field("700", u" 1", {{'a', u"One"}, {'4', u"07a"}})
                            .Field("700", u" 1", {{'a', u"Two"}, {'4', u"7"}})
                            .BuildText();
    Check(record, 0);
    EXPECT_EQ(CountersTotal(), 0);

    Check(record, 1);
    EXPECT_EQ(g_errorRecordsByTag[700], 2);
    EXPECT_EQ(g_errorRecordsByTag[10], 1);
    EXPECT_EQ(g_errorRecordsByTag[11], 1);
    EXPECT_EQ(g_errorRecordsByTag[101], 1);
    EXPECT_EQ(g_errorRecordsByTag[102], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::CodedFields], 1);
    EXPECT_EQ(g_errorRecordsByCheckKind[CheckKind::FieldContents], 1);
    // The relator check sets no flag of the record.
    EXPECT_EQ(CountersTotal(), 8);
}

TEST_F(RecordCheckTest, MarkingListsTheRecordOnceAndGivesAnEmptyReport) {
    OnlyKinds({CheckKind::MandatoryFields, CheckKind::Leader, CheckKind::FieldContents});
    Text leader = testing::LeaderWith(u'm', u'0');
    leader[9] = u'x';
    const Text record = RecordBuilder()
                            .Leader(leader)
                            .Control("001", u"id-9")
                            .Field("010", u"  ", {{'a', u"5-A"}})
                            .BuildText();
    // First makes sure that there is something to list, then that a check without the mark flag
    // leaves the list empty; otherwise the single line below would prove little.
    ASSERT_NE(Check(record), u"");
    EXPECT_TRUE(ListedLines().empty());
    EXPECT_EQ(Check(record, 0, 1, u"as passed"), u"");
    // The 7 is the record number Check passes, followed by the 001 in a column of its own. Three
    // kinds have findings here, and still one line is written.
    EXPECT_EQ(ListedLines(), Lines{"7         id-9"});
    EXPECT_EQ(g_errorRecordListCount, 1);
}

TEST_F(RecordCheckTest, TheReportIsNotCutToTenTimesTheRecordLength) {
    // A short record with a leader wrong at every position and every mandatory field
    // missing: its report runs far beyond ten times its length, and all of it stays.
    const Text record = WrongEverywhere();
    const Text mandatory = MandatoryText(record);
    const Text leaderLines = LeaderText(record);
    // No heading for repeated fields is expected, as a section without findings leaves no trace in
    // the report.
    const Text expected = u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:" + Text(kCrLf) + mandatory +
                          Text(kCrLf) + Text(kCrLf) + u"000:" + Text(kCrLf) + leaderLines;
    const Text report = Check(record);
    EXPECT_GT(report.size(), 10 * record.size());
    EXPECT_EQ(U8(report), U8(expected));
}

// A caller that keeps its report text from record to record (the batch run) gets each
// record's report alone, whatever the text held and however long the reports before
// were, as a fresh text gets it.
TEST_F(RecordCheckTest, AReportTextKeptFromRecordToRecordGetsEachRecordsReportAlone) {
    const Text faulty = WrongEverywhere();
    RecordBuilder isbn = Rec(u'm', u'0', u"2");
    isbn.Field("010", u"  ", {{'a', u"5-A"}}).Field("200", u"1 ", {{'a', u"T"}});
    const Text wrongIsbn = isbn.BuildText();
    const Text sound = Rec(u'm', u'0', u"3").Field("200", u"1 ", {{'a', u"T"}}).BuildText();
    // The order takes the kept text from the longest report to shorter ones and back, and lets
    // each record appear twice after different neighbours, so leftovers of an earlier report would
    // show.
    const std::vector<Text> records = {faulty, wrongIsbn, sound, faulty, sound, wrongIsbn};
    // Each record's report with nothing kept from a record before (the run's kept texts
    // hold the findings of the records before when they are not emptied).
    std::vector<Text> expected;
    for (const Text& record : records) {
        // Without this reset the expected reports would themselves be made with kept texts, and a
        // leftover could appear on both sides of the comparison.
        g_checkState.caches.Reset();
        expected.push_back(Check(record));
    }
    ASSERT_NE(expected[0], expected[1]);
    ASSERT_NE(expected[0], expected[2]);
    // With 0 or 16 the text starts little larger than its first content and has to grow during the
    // run; with 100000 it starts with ample room. The reports must not depend on it.
    for (const size_t room : {size_t{0}, size_t{16}, size_t{100000}}) {
        Text kept = u"what the caller held";
        kept.reserve(room);
        for (size_t k = 0; k < records.size(); ++k) {
            // The text is moved in and the result assigned back, so what the previous record left,
            // content and room, is what the next check starts from.
            kept = Check(records[k], 0, 0, std::move(kept));
            EXPECT_EQ(U8(kept), U8(expected[k])) << "room " << room << " record " << k;
        }
    }
}

// A line end that holds the subfield delimiter shows it as "$" wherever the report has
// it: between the fields' findings and their parts as between the sections' lines.
TEST_F(RecordCheckTest, ALineEndHoldingTheDelimiterShowsItInEveryFieldsFindings) {
    // Saved as a whole and put back right after the check, since g_lineEndCr is part of this
    // shared state and a changed line end would reach the texts made later.
    const CardLines saved = g_cardLines;
    g_lineEndCr = Text(1, kSubfieldMarker);
    RecordBuilder builder = Rec(u'm', u'0', u"2");
    builder.Field("010", u"  ", {{'a', u"5-A"}})
        .Field("010", u"  ", {{'a', u"5-B"}})
        .Field("200", u"1 ", {{'a', u"T"}});
    const Text report = Check(builder.BuildText());
    g_cardLines = saved;
    EXPECT_EQ(report.find(kSubfieldMarker), Text::npos);
    // With the delimiter in place of the carriage return, each line end reads "$" and a line feed.
    // The text looked for has one before the heading and one after it, which covers both the join
    // between fields and the one inside a block.
    EXPECT_NE(report.find(u"$\n010:$\n"), Text::npos) << U8(report);
}

TEST_F(RecordCheckTest, ARecordWithoutFieldTerminatorHasNoFieldsToCheck) {
    // With no terminator the end of the directory cannot be told, so its digits are not taken for
    // entries. The report has the two sections that do without fields and no block for 001 or 200.
    const Text record = u"     nam0 22      i 450 00100020000010000200100 no terminator";
    const Text expected = u"ПРОВЕРКА НАЛИЧИЯ ОБЯЗАТЕЛЬНЫХ ПОЛЕЙ:" + Text(kCrLf) +
                          MandatoryText(record) + Text(kCrLf) + Text(kCrLf) + u"000:" +
                          Text(kCrLf) + LeaderText(record);
    EXPECT_EQ(U8(Check(record)), U8(expected));
}

TEST_F(RecordCheckTest, ARecordOfManyFieldsIsCheckedWhole) {
    // More directory entries than any fixed list would hold.
    OnlyKinds({CheckKind::FieldContents});
    // The 1200 fields with "9-9" give no finding, and the faulty one comes last, as entry 1202
    // after 001. Its block appears only when the loop reaches the end of the list.
    RecordBuilder builder = Rec(u'm', u'0', u"1");
    for (int i = 0; i < 1200; ++i) {
        builder.Field("010", u"  ", {{'a', u"9-9"}});
    }
    builder.Field("010", u"  ", {{'a', u"5-A"}});
    const Lines lines = ReportLines(Check(builder.BuildText()));
    EXPECT_EQ(lines, (Lines{"010:", Numbered(1, kIsbnLine)}));
}

// The link fields of a record read the list of fields that may occur only once as it
// stands when the record is checked: each of them, and in the next record the list
// changed since.
TEST_F(RecordCheckTest, EveryLinkFieldReadsTheNonRepeatableFieldsInForce) {
    OnlyKinds({CheckKind::NonRepeatableFields});
    // Each of the three link fields embeds 700 twice, so a list naming 700 gives three lines and a
    // list without it none. A count of 1 or 2 would mean that some link field read another list
    // than the rest.
    const Text record =
        Rec(u'm', u'0', u"1")
            .Field("461", u" 0",
                   {Embedded("700", u" 1", {{'a', u"A"}}), Embedded("700", u" 1", {{'a', u"B"}})})
            .Field("463", u" 0",
                   {Embedded("700", u" 1", {{'a', u"C"}}), Embedded("700", u" 1", {{'a', u"D"}})})
            .Field("488", u" 0",
                   {Embedded("700", u" 1", {{'a', u"E"}}), Embedded("700", u" 1", {{'a', u"F"}})})
            .BuildText();
    const auto repetitions = [&] {
        const Text report = Check(record);
        const Text line = u"встроенные неповторяемые поля: 700";
        int count = 0;
        // Goes on one character past the last match, so the search moves forward and ends when no
        // further line is found.
        for (size_t at = report.find(line); at != Text::npos; at = report.find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    // The lists are three-digit tags written together, "200700" naming 200 and 700. Expected
    // counts go 3, 0, 3, 0, so a list kept from the check before would give a wrong count at each
    // change.
    for (const auto& [list, expected] :
         {std::pair{u"200700", 3}, std::pair{u"200", 0}, std::pair{u"700", 3}, std::pair{u"", 0}}) {
        g_nonRepeatableFields = list;
        EXPECT_EQ(repetitions(), expected) << U8(list);
    }
}

// Subfield delimiters quoted anywhere in the report read as "$": in a section before the
// field loop, in a field's structure lines (here from a profile string that holds one)
// and in a link field's lines on its embedded fields.
TEST_F(RecordCheckTest, EveryQuotedDelimiterShowsAsADollar) {
    OnlyKinds({CheckKind::Indicators});
    g_tagSwitches.fill(1);
    // The delimiter gets into the report through the list of allowed values that the finding
    // quotes, and not through the record. Indicator '9' is not in that list, so both the 200 and
    // the one embedded in 461 fail and quote it.
    g_ind1Values[static_cast<size_t>(ProfileEntryOfTag(200))] = u"1\x1f";
    const Text record = Rec(u'm', u'0', u"1")
                            .Field("200", u"9 ", {{'a', u"bell\x07"}, {'b', u"x"}})
                            .Field("461", u" 0", {Embedded("200", u"9 ", {{'a', u"T"}})})
                            .BuildText();
    const Text nonPrinting = NonPrintingText(record);
    ASSERT_NE(nonPrinting.find(kSubfieldMarker), Text::npos);
    const Text report = Check(record);
    EXPECT_EQ(report.find(kSubfieldMarker), Text::npos) << U8(report);
    // The section before the fields, as it was written with its delimiters.
    EXPECT_EQ(report.substr(0, kCrLf.size() + nonPrinting.size()),
              kCrLf + WithDollars(nonPrinting));
    const Text quoted = u"Первый индикатор должен иметь значения '1$'";
    const size_t inField = report.find(u"200:" + kCrLf + u"     1. " + quoted);
    ASSERT_NE(inField, Text::npos) << U8(report);
    // Searching from the "461:" heading on passes over the same sentence in the block of 200.
    // Without that heading the search would start at npos and find nothing, which the expectation
    // below reports.
    const size_t inLink = report.find(quoted, report.find(u"461:"));
    EXPECT_NE(inLink, Text::npos) << U8(report);
    EXPECT_GT(inLink, inField);
}

// ---------------------------------------------------------------------------------
// Link lists.

TEST_F(RecordCheckTest, ASetGetsItsVolumesInTheOrderIndexed) {
    testing::IndexedRecords files;
    links_ = &files.index();
    // Added first, the set is record 1 and its volumes are 2, 3 and 4. Check passes 7 as the
    // number for whatever it checks, so the volumes are found by what the set's record holds and
    // not by its number.
    files.Add(Rec(u'm', u'1', u"SET").BuildText());
    for (TextView id : {u"V1", u"V2", u"V3"}) {
        files.Add(Rec(u'm', u'2', id).Field("461", u" 0", {Embedded("001", u"SET")}).BuildText());
    }
    Check(files.records()[0]);
    EXPECT_EQ(g_multiVolumeLinks, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(g_analyticLinks.empty());
}

TEST_F(RecordCheckTest, AnAnalyticGetsItsHost) {
    testing::IndexedRecords files;
    links_ = &files.index();
    files.Add(Rec(u'm', u'2', u"HOST").BuildText());
    const Text analytic =
        Rec(u'a', u'2', u"A1").Field("463", u" 0", {Embedded("001", u"HOST")}).BuildText();
    files.Add(analytic);
    const Text orphan =
        Rec(u'a', u'2', u"A2").Field("463", u" 0", {Embedded("001", u"ABSENT")}).BuildText();
    files.Add(orphan);
    Check(analytic);
    EXPECT_EQ(g_analyticLinks, std::vector<int>{1});
    // Drops the host found for the first analytic, so the empty list expected next speaks for the
    // orphan alone.
    ClearLinkLists();
    Check(orphan);
    EXPECT_TRUE(g_analyticLinks.empty());
}

// Where nothing reads the link lists (batch mode), the check gives the same report of
// every record of TEST1, sets, volumes and hosts among them, and leaves the lists as
// they were; once the scope has ended it fills them again.
TEST_F(RecordCheckTest, WhereNothingReadsTheLinkListsTheReportIsTheSameAndTheListsStay) {
    testing::IndexedRecords files;
    links_ = &files.index();
    const std::string bytes = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    // Cuts the file after each record terminator, 0x1D, keeping it as the last byte of its record;
    // bytes after the last one are left out. Cutting before decoding works because the code page
    // has one byte to a character.
    for (size_t at = 0, end = 0; (end = bytes.find('\x1D', at)) != std::string::npos;
         at = end + 1) {
        files.Add(sys::DecodeCodePage(sys::CodePage::kCp1251,
                                      std::string_view(bytes).substr(at, end - at + 1)));
    }
    ASSERT_EQ(files.records().size(), 81u);
    // Marks that no check could have written: record numbers count from 1, so a list with a 0 in
    // it can only be this one.
    const std::vector<int> untouched = {77, 0, 78};
    size_t longest = 0;
    for (const Text& record : files.records()) {
        ClearLinkLists();
        const Text report = Check(record);
        // A copy of the lists as this check filled them, taken before the marks overwrite them;
        // the last check of the loop has to fill them the same way.
        const ShownRecord filledBy = g_shown;
        longest = std::max(longest, g_multiVolumeLinks.size());
        g_multiVolumeLinks = g_analyticLinks = g_otherLinks = untouched;
        {
            // Works for as long as it lives, so the inner braces set how far the lists count as
            // unread, and the check after them runs with the lists in use again.
            const LinkListsUnreadScope noSelectors;
            EXPECT_FALSE(LinkListsRead());
            EXPECT_EQ(Check(record), report);
        }
        EXPECT_EQ(g_multiVolumeLinks, untouched);
        EXPECT_EQ(g_analyticLinks, untouched);
        EXPECT_EQ(g_otherLinks, untouched);
        // The marks have to go first, so that what the lists hold after the next check comes from
        // that check.
        ClearLinkLists();
        EXPECT_TRUE(LinkListsRead());
        Check(record);
        EXPECT_EQ(g_multiVolumeLinks, filledBy.multiVolumeLinks);
        EXPECT_EQ(g_analyticLinks, filledBy.analyticLinks);
        EXPECT_EQ(g_otherLinks, filledBy.otherLinks);
    }
    EXPECT_EQ(longest, 15u);  // the set of record 2 lists its volumes
}

TEST_F(RecordCheckTest, DefaultSettingsEntryChecksAnyText) {
    // An odd length that fits none of the longer texts below. It has to be the same after the
    // calls, so this entry must not leave the length of its own text in the global.
    g_recordLength = 5;
    // Goes from no text at all to one with a full leader and an entry for 200 of length 9999 and
    // start 99999, far past the end, with a stray digit after it. The calls only have to return;
    // what they report is left open.
    for (TextView record : {TextView(u""), TextView(u"\x1e"), TextView(u"\x1e\x1d"),
                            TextView(u"0123456789012345678901234\x1e"),
                            TextView(u"     nam0 22      i 450 2009999999999\x1e\x1f\x1e\x1d")}) {
        CheckRecordWithDefaultSettings(record);
    }
    EXPECT_EQ(g_recordLength, 5);
    const Text record = Rec(u'm', u'0', u"1").Field("010", u"  ", {{'a', u"5-A"}}).BuildText();
    // Shows that this entry does run the checks, since the loop above would also pass if it gave
    // back nothing.
    EXPECT_NE(CheckRecordWithDefaultSettings(record).find(u"ISBN"), Text::npos);
}

}  // namespace
}  // namespace vorlane
