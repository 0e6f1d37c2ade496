/*
 * Drives RenderRecord over small files built in memory and checks both the text it returns and the
 * global state it leaves. A rendering reads one record at the current file position, checks its
 * raw structure, decodes it, sets the globals for its values and then produces a card, a field
 * layout, an error list or nothing, depending on the mode. The tests cover failures at each of
 * these steps, the switches that decorate the output and the rule that picks a card builder. Many
 * expected texts come from calling the inner functions directly, which read the same globals, so
 * the record length must be set before such a call.
 */
#include "display/render_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cardtext/subject_tracings.h"
#include "cardtext/tracing.h"
#include "checks/check_report.h"
#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "display/render_test_support.h"
#include "record/field_layout.h"
#include "record/record_decoding.h"
#include "record/shown_record.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::FixtureEncoding;
using testing::kCrLf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;
using testing::Sub;

// Texts are compared as UTF-8 so that a mismatch is printed as readable letters.
std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

// A record with an identifier and a title, and field 100 declaring code page 1251.
RecordBuilder Book(TextView id, TextView title = u"Заглавие") {
    RecordBuilder b;
    // No leader is given here, so tests about sets, volumes or parts add one with LeaderWith.
    // Fields chained later follow the 200, which the tests that drop or damage a field by its
    // index depend on.
    b.Control("001", id)
        .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}});
    return b;
}

// Adds nothing to the base fixture. It groups the tests below and is itself the base of the
// fixtures for builder choice and real records.
class RenderRecordTest : public testing::RenderTest {};

// ---------------------------------------------------------------------------------
// Reading the record.

TEST_F(RenderRecordTest, EndOfDataLeavesTheOutputTheRecordAndTheLevelAsTheyWere) {
    // An empty file and one holding only a line break both contain no record. Every value is set
    // to something recognisable first, so that untouched can be told from reset.
    for (const std::string& bytes : {std::string(), std::string("\r\n")}) {
        LoadedInput input(bytes);
        g_currentRecord = u"earlier";
        g_recordHasErrors = 1;
        g_recordEndWithoutFieldEnd = 1;
        Text out = u"kept";
        int level = 7;
        g_inputFile.Seek(0);
        RenderRecord(out, g_inputFile, DisplayMode::Card, 0, 0, 0, 0, 1, level);
        EXPECT_EQ(out, u"kept");
        EXPECT_EQ(g_currentRecord, u"earlier");
        EXPECT_EQ(level, 7);
        // The two flags are the exception to leaving things alone: they are cleared even when no
        // record follows, so an error of the record before cannot be taken for one of this call.
        EXPECT_EQ(g_recordHasErrors, 0);
        EXPECT_EQ(g_recordEndWithoutFieldEnd, 0);
    }
}

// Without its terminator the record is treated like the end of the data: text and level keep their
// old values, and no error text is written.
TEST_F(RenderRecordTest, ARecordCutOffBeforeItsTerminatorRendersNothing) {
    const std::string bytes = Book(u"A").DropRecordEnd().BuildBytes(FixtureEncoding::kCp1251);
    LoadedInput input(bytes);
    Text out = u"kept";
    int level = 7;
    g_inputFile.Seek(0);
    RenderRecord(out, g_inputFile, DisplayMode::RusmarcFields, 0, 0, 0, 0, 1, level);
    EXPECT_EQ(out, u"kept");
    EXPECT_EQ(level, 7);
}

TEST_F(RenderRecordTest, LeavesTheDecodedRecordItsLengthAndItsLeaderValues) {
    const Text record = RecordBuilder()
                            .Leader(LeaderWith(u'm', u'2'))
                            .Control("001", u"A")
                            .Field("200", u"1 ", {{'a', u"Том"}})
                            .BuildText();
    // The record under test is second, so the values checked below cannot simply be those of the
    // start of the file.
    LoadedInput input(FileOf({Book(u"first").BuildText(), record}));
    int level = -1;
    input.Show(2, DisplayMode::RusmarcFields, &level);
    EXPECT_EQ(g_currentRecord, record);
    // The length left behind is that of the decoded text. Later steps read it from the global,
    // which is why tests that call those steps directly set it the same way.
    EXPECT_EQ(g_recordLength, static_cast<int>(record.size()));
    EXPECT_EQ(g_recordTypeCode, u'a');
    EXPECT_EQ(level, 2);
    EXPECT_EQ(g_recordEndWithoutFieldEnd, 0);
}

TEST_F(RenderRecordTest, HierarchicalLevelFollowsLeaderPositionEight) {
    // Only the characters 1 and 2 give a level of their own. A blank and an unexpected letter both
    // fall back to 0 and are not reported as a failure. The level starts at -1 so that a 0 has to
    // be written.
    const std::pair<char16_t, int> cases[] = {
        {u'0', 0}, {u'1', 1}, {u'2', 2}, {u' ', 0}, {u'x', 0}};
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(Narrow(Text(1, code)));
        LoadedInput input(FileOf(
            {RecordBuilder().Leader(LeaderWith(u'm', code)).Control("001", u"A").BuildText()}));
        int level = -1;
        // Blank mode gives no text, yet the leader is still read, so the level is available to
        // callers who want only that.
        input.Show(1, DisplayMode::Blank, &level);
        EXPECT_EQ(level, expected);
    }
}

TEST_F(RenderRecordTest, NulBytesInsideARecordAreReadAsBlanks) {
    std::string bytes = Book(u"A", u"Ab").BuildBytes(FixtureEncoding::kCp1251);
    const size_t at = bytes.find("Ab");
    ASSERT_NE(at, std::string::npos);
    // Overwrites the "b" of the title in place. The byte count stays the same, so the lengths in
    // the directory and leader still fit and only the NUL is unusual. It becomes a blank instead
    // of being dropped, which would shift the fields behind it.
    bytes[at + 1] = '\0';
    LoadedInput input(bytes);
    input.Show(1, DisplayMode::RusmarcFields);
    EXPECT_NE(g_currentRecord.find(u"A "), Text::npos);
    EXPECT_EQ(g_currentRecord.find(u'\0'), Text::npos);
}

TEST_F(RenderRecordTest, ARecordWhoseLastFieldHasNoTerminatorRendersAndIsReported) {
    RecordBuilder b = Book(u"A");
    // Removes the terminator of the 200, the last field of the record. This is a finding but does
    // not break the record: the layout still shows the title, and the flag and the error list
    // carry the report.
    b.DropFieldEnd(b.FieldCount() - 1);
    LoadedInput input(b.BuildBytes(FixtureEncoding::kCp1251));
    const Text layout = input.Show(1, DisplayMode::RusmarcFields);
    EXPECT_EQ(g_recordEndWithoutFieldEnd, 1);
    EXPECT_NE(layout.find(u"200: 1 $aЗаглавие"), Text::npos);
    EXPECT_NE(input.Show(1, DisplayMode::ErrorList).find(kRecordEndWithoutFieldEndLine),
              Text::npos);
    EXPECT_EQ(g_recordHasErrors, 1);
}

TEST_F(RenderRecordTest, CollectiveHeadingTagIs740WhenTheRecordHasA740) {
    // The default is "710", even for a record that has neither field. The mere presence of a 740
    // switches it, as the empty one in the last case shows.
    const std::pair<Text, TextView> cases[] = {
        {Book(u"A").BuildText(), u"710"},
        {Book(u"B").Field("740", u"02", {{'a', u"Совещание"}}).BuildText(), u"740"},
        // The field counts even when it holds nothing.
        {Book(u"C").Raw("740", u"").BuildText(), u"740"},
    };
    for (const auto& [record, expected] : cases) {
        LoadedInput input(FileOf({record}));
        // A value that no record gives proves that the tag is written each time, including when
        // the result is the default.
        g_collectiveHeadingTag = u"xxx";
        input.Show(1, DisplayMode::Blank);
        EXPECT_EQ(g_collectiveHeadingTag, expected);
    }
}

// ---------------------------------------------------------------------------------
// Encoding.

TEST_F(RenderRecordTest, EachRecordIsDecodedByItsOwnEncoding) {
    // The file joins two records in different encodings, each declaring its own in field 100.
    // Decoding must therefore happen record by record, not once for the file.
    const Text cp1251 = Book(u"A", u"Первая").BuildText();
    const std::string utf8 =
        RecordBuilder()
            .Control("001", u"B")
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy5050    ca"}})
            .Field("200", u"1 ", {{'a', u"Вторая"}})
            .BuildBytes(FixtureEncoding::kUtf8);
    LoadedInput input(testing::EncodeAs(FixtureEncoding::kCp1251, cp1251) + utf8);
    ASSERT_EQ(input.count(), 2);

    // The second record is shown before the first, so the UTF-8 setting is in force when the 1251
    // record is read. Its title comes out right only if the encoding is worked out again.
    EXPECT_NE(input.Show(2, DisplayMode::RusmarcFields).find(u"200: 1 $aВторая"), Text::npos);
    EXPECT_EQ(g_inputEncoding, kEncodingUtf8);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Utf8);
    EXPECT_NE(input.Show(1, DisplayMode::RusmarcFields).find(u"200: 1 $aПервая"), Text::npos);
    EXPECT_EQ(g_inputEncoding, kEncodingCp1251);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Win1251);
}

TEST_F(RenderRecordTest, TheEncodingTheUserChoseDecodesEveryRecord) {
    const std::string bytes = Book(u"A", u"Первая").BuildBytes(FixtureEncoding::kCp1251);
    LoadedInput input(bytes);
    g_displayEncoding = DisplayEncoding::Dos;
    // This flag makes the chosen encoding win over what the record declares. The record is in code
    // page 1251 and is deliberately read as 866, so the expected text is the same bytes decoded
    // with 866, not the original title.
    g_displayEncodingChosen = true;
    input.Show(1, DisplayMode::Blank);
    EXPECT_EQ(g_inputEncoding, kEncodingCp866);
    EXPECT_EQ(g_currentRecord, sys::DecodeCodePage(sys::CodePage::kCp866, bytes));
}

// ---------------------------------------------------------------------------------
// Display modes.

TEST_F(RenderRecordTest, FieldModeGivesTheLayoutAndBlankModesNothing) {
    const Text record = Book(u"A").BuildText();
    LoadedInput input(FileOf({record}));
    // The expected text calls FormatFieldLayout directly, and the order in which the two sides of
    // the comparison are evaluated is not fixed. Setting the length beforehand makes it right in
    // either order.
    g_recordLength = static_cast<int>(record.size());
    EXPECT_EQ(Narrow(input.Show(1, DisplayMode::RusmarcFields)),
              Narrow(FormatFieldLayout(record, kEncodingCp1251)));
    // The value 9 is cast to the type to stand for a mode with no rendering of its own. It gives
    // an empty text like the others, while the record is still read and left in g_currentRecord.
    for (const DisplayMode mode : {DisplayMode::None, DisplayMode::Blank, DisplayMode::NoText,
                                   static_cast<DisplayMode>(9)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_EQ(input.Show(1, mode), u"");
        EXPECT_EQ(g_currentRecord, record);
    }
}

TEST_F(RenderRecordTest, AVolumeRendersNothingInTheFieldAndErrorModes) {
    LoadedInput input(FileOf({Book(u"A").BuildText()}));
    for (const DisplayMode mode : {DisplayMode::RusmarcFields, DisplayMode::ErrorList}) {
        g_inputFile.Seek(0);
        // The old text has to disappear here, unlike at the end of the data, where it is kept: a
        // record was read, and its rendering as a volume in these modes is empty.
        Text out = u"old";
        int level = 0;
        RenderRecord(out, g_inputFile, mode, 1, 0, 1, 1, 1, level);
        EXPECT_EQ(out, u"");
    }
}

// A record whose directory gives its first field a length that runs over the field's
// terminator: its raw structure is broken.
Text BrokenRecord() {
    // The 001 holds "BAD" and its terminator, four characters, while the directory says nine.
    // Leader and terminators are otherwise as built, so this length is the only thing wrong.
    return Book(u"BAD").OverrideLength(0, "0009").BuildText();
}

TEST_F(RenderRecordTest, ABrokenRecordIsTheStructureErrorTextInEveryMode) {
    // The sound record has a 740, so showing it first sets the tag to "740". That value must
    // survive the broken record, which has none.
    const Text good = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'0'))
                          .Control("001", u"GOOD")
                          .Field("740", u"02", {{'a', u"Совещание"}})
                          .BuildText();
    LoadedInput input(FileOf({good, BrokenRecord()}));
    int raw = 0;
    Text message;
    {
        // Calls the raw check directly to get the message the rendering should repeat, with the
        // record length taken from the index as for a real read. The assertion makes sure that the
        // damage is found as a length error before anything is compared.
        const RecordOffsetEntry entry = input.index().OffsetOf(2);
        const std::string bytes = FileOf({BrokenRecord()});
        g_recordLength = entry.length;
        CheckRawRecordStructure(&input.index(), bytes, 0, message, 2, 0, 0, raw);
        ASSERT_EQ(raw, kRawLengthError);
    }
    const Text expected = Text(kStructureErrorText) + kCrLf + message;
    for (const DisplayMode mode :
         {DisplayMode::Card, DisplayMode::RusmarcFields, DisplayMode::Blank, DisplayMode::ErrorList,
          DisplayMode::NoText}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The sound record is shown again for each mode so that every round starts from the same
        // state. The type code is then set to a letter neither record has.
        input.Show(1, DisplayMode::Blank);
        ASSERT_EQ(g_collectiveHeadingTag, u"740");
        g_recordTypeCode = u'q';
        int level = -1;
        EXPECT_EQ(Narrow(input.Show(2, mode, &level)), Narrow(expected));
        // The record shown is emptied, so nothing later can work on the text of a broken record or
        // on that of the one before. The level also goes back to 0, while the tag and the type
        // code stay.
        EXPECT_EQ(g_currentRecord, u"");
        EXPECT_EQ(g_recordHasErrors, 1);
        EXPECT_EQ(level, 0);
        // The values of the record read before stay.
        EXPECT_EQ(g_collectiveHeadingTag, u"740");
        EXPECT_EQ(g_recordTypeCode, u'q');
    }
    // The next record without findings clears the flag.
    g_recordScope = 2;  // no record is checked
    input.Show(1, DisplayMode::Card);
    EXPECT_EQ(g_recordHasErrors, 0);
}

// Where nothing reads the record shown (a batch run), a rendering leaves it as it was, but
// for the empty text of a broken record; the rendering itself and the values read from the
// record are the same, and the record is left again once the scope ends.
TEST_F(RenderRecordTest, WhereNothingReadsTheRecordShownTheRenderingLeavesItAsItWas) {
    const Text record = Book(u"A").BuildText();
    LoadedInput input(FileOf({record, BrokenRecord()}));
    for (const DisplayMode mode : {DisplayMode::Card, DisplayMode::RusmarcFields}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Both texts are first taken outside the scope. They are the reference that the renderings
        // inside it must match, so the scope may change only what is left in g_currentRecord.
        const Text shown = input.Show(1, mode);
        ASSERT_EQ(g_currentRecord, record);
        const Text broken = input.Show(2, mode);
        {
            // Works for as long as the object lives. Its end is the closing brace below, after
            // which the next rendering must store the record again.
            const RecordShownUnreadScope noPrinting;
            g_currentRecord = u"earlier";
            EXPECT_EQ(Narrow(input.Show(1, mode)), Narrow(shown));
            EXPECT_EQ(g_currentRecord, u"earlier");
            // The length is still set inside the scope, because the rendering steps read it. Only
            // the copy of the record for later readers is spared.
            EXPECT_EQ(g_recordLength, static_cast<int>(record.size()));
            EXPECT_EQ(Narrow(input.Show(2, mode)), Narrow(broken));
            EXPECT_EQ(g_currentRecord, u"");
        }
        input.Show(1, mode);
        EXPECT_EQ(g_currentRecord, record);
    }
}

TEST_F(RenderRecordTest, TheScansSoundStateSparesTheRawCheckOnlyForTheBytesItSaw) {
    const Text good = Book(u"GOOD").BuildText();
    LoadedInput input(FileOf({good, BrokenRecord()}));
    // Takes the position and the record number separately, so that a number can be paired with
    // bytes that belong to another record. The full checks are left out, but the raw structure is
    // still looked at, as the error text for the broken record shows.
    const auto render = [&](std::int64_t at, int number) {
        g_inputFile.Seek(at);
        Text out;
        RenderRecordWithoutChecks(out, g_inputFile, DisplayMode::RusmarcFields, number);
        return Narrow(out);
    };
    const std::int64_t goodAt = input.index().OffsetOf(1).offset;
    const std::int64_t brokenAt = input.index().OffsetOf(2).offset;
    const std::string goodAlone = render(goodAt, 1);
    const std::string brokenAlone = render(brokenAt, 2);
    ASSERT_NE(goodAlone.find("001"), std::string::npos);
    // A search backwards from position 0 can match only there, so this asserts that the text
    // begins with the structure error.
    ASSERT_EQ(brokenAlone.rfind(Narrow(kStructureErrorText), 0), 0u);

    // The states are listed by record number: the first entry belongs to record 1 and the second
    // to record 2.
    const std::vector<std::uint8_t> states = {kRawStructureSound, kRawLengthError};
    {
        const KnownRawStatesScope scanned(states);
        EXPECT_EQ(render(goodAt, 1), goodAlone);
        EXPECT_EQ(render(brokenAt, 2), brokenAlone);
        // Bytes read where the index does not place the record are checked again.
        EXPECT_EQ(render(brokenAt, 1), brokenAlone);
        // Calls the broken record sound as well. The two renderings under it must still show the
        // error: one has number 1 at the wrong position, the other has number 3 with only two
        // states present.
        const std::vector<std::uint8_t> allSound = {kRawStructureSound, kRawStructureSound};
        const KnownRawStatesScope inner(allSound);
        EXPECT_EQ(render(brokenAt, 1), brokenAlone);
        // A number beyond the states is checked.
        EXPECT_EQ(render(brokenAt, 3), brokenAlone);
    }
}

TEST_F(RenderRecordTest, ControlMarks88And89NeverReachTheRendering) {
    // The record is in UTF-8 because code page 1251 has no place for these two control characters,
    // so they could not be written to the file there.
    LoadedInput input(RecordBuilder()
                          .Control("001", u"A")
                          .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy5050    ca"}})
                          .Field("200", u"1 ", {{'a', u"\u0088Заглавие\u0089"}})
                          .BuildBytes(FixtureEncoding::kUtf8));
    const Text layout = input.Show(1, DisplayMode::RusmarcFields);
    EXPECT_NE(layout.find(u"200: 1 $aЗаглавие"), Text::npos);
    EXPECT_EQ(layout.find(u'\u0088'), Text::npos);
    EXPECT_EQ(layout.find(u'\u0089'), Text::npos);
    // The marks are removed only from what is shown. The stored record keeps them, so its length
    // and field positions still match what was read.
    EXPECT_NE(g_currentRecord.find(u"\u0088Заглавие\u0089"), Text::npos);
}

TEST_F(RenderRecordTest, CardDecorationsStandInFrontAndTheLayoutAfterTheCard) {
    std::vector<Text> records;
    // Twelve records give the last one a number of two digits. Its identifier has blanks around
    // it, and the expected header "RU\\12" shows that they are trimmed.
    for (int k = 1; k <= 12; ++k) {
        records.push_back(Book(u"  RU\\" + FromAscii(std::to_string(k)) + u" ").BuildText());
    }
    LoadedInput input(FileOf(records));
    const Text& record = records[11];
    Text card;
    // The expected card and layout are made by direct calls, which read the length from this
    // global. It is set before either of them runs.
    g_recordLength = static_cast<int>(record.size());
    BuildRecordCard(record, card, 0, 0);
    ASSERT_FALSE(card.empty());
    const Text layout = FormatFieldLayout(record, kEncodingCp1251);

    // The order is fixed: number, identifier, card, layout. The number is followed by six blanks
    // and stays on the line of whatever comes next, the identifier or the card itself. A blank
    // line follows the identifier, and two blank lines stand before the layout.
    const struct {
        int number, id, layout;
        Text expected;
    } cases[] = {
        {0, 0, 0, card},
        {1, 0, 0, u"12      " + card},
        {0, 1, 0, u"RU\\12" + kCrLf + kCrLf + card},
        {0, 0, 1, card + kCrLf + kCrLf + kCrLf + layout},
        {1, 1, 1, u"12      RU\\12" + kCrLf + kCrLf + card + kCrLf + kCrLf + kCrLf + layout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number * 100 + c.id * 10 + c.layout);
        g_listOptions[ListOption::SequenceNumber] = c.number;
        g_listOptions[ListOption::RecordId] = c.id;
        g_listOptions[ListOption::CardWithFieldLayout] = c.layout;
        EXPECT_EQ(Narrow(input.Show(12, DisplayMode::Card)), Narrow(c.expected));
    }
}

// ---------------------------------------------------------------------------------
// The error list.

TEST_F(RenderRecordTest, ErrorListHeaderAndLayoutFollowTheHeaderSwitches) {
    const Text report = u"1. Ошибка";
    const Text layout = u"000: leader" + kCrLf;
    const Text head = u"12      Идентификатор RU\\12" + kCrLf + kCrLf;
    const Text list = kCrLf + u"      ПЕРЕЧЕНЬ ОШИБОК" + kCrLf;
    // Either switch brings the line with number and identifier and the title of the list. Only the
    // layout switch puts the field layout between them. With both off the report stands alone.
    const struct {
        int errorHeader, protocolLayout;
        Text expected;
    } cases[] = {
        {0, 0, report},
        {1, 0, head + list + report},
        {0, 1, head + layout + list + report},
        {1, 1, head + layout + list + report},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorHeader * 10 + c.protocolLayout);
        // One switch is a global and the other an argument, so the loop sets the first and passes
        // the second.
        g_protocolLayout = c.protocolLayout;
        EXPECT_EQ(Narrow(FormatErrorListText(report, 12, u"RU\\12", layout, c.errorHeader)),
                  Narrow(c.expected));
        // An empty report gives an empty text under every combination of switches, so a record
        // without findings never leaves a header standing alone.
        EXPECT_EQ(FormatErrorListText(u"", 12, u"RU\\12", layout, c.errorHeader), u"");
    }
}

TEST_F(RenderRecordTest, ErrorListModeShowsTheReportOfTheRecordCheck) {
    const Text record = Book(u"RU\\12").BuildText();
    // Eleven other records come first, so the one under test has number 12, as in the header of
    // the test above.
    std::vector<Text> records(11, Book(u"other").BuildText());
    records.push_back(record);
    LoadedInput input(FileOf(records));
    g_recordLength = static_cast<int>(record.size());
    Text report;
    int status = 0;
    CheckRecord(&input.index(), record, 12, ProfileInForce(), report, 0, 0, status);
    // The comparison needs a report with something in it. With an empty one the error list would
    // be empty for any switch, and the test would pass without proving anything.
    ASSERT_FALSE(report.empty());

    g_protocolLayout = 0;
    EXPECT_EQ(Narrow(input.Show(12, DisplayMode::ErrorList)), Narrow(report));
    EXPECT_EQ(g_recordHasErrors, 1);
    g_protocolLayout = 1;
    // The same report is wrapped in header and layout once the global switch is on. The last
    // argument is 0, so here the header comes from the layout switch alone.
    EXPECT_EQ(Narrow(input.Show(12, DisplayMode::ErrorList)),
              Narrow(FormatErrorListText(report, 12, u"RU\\12",
                                         FormatFieldLayout(record, kEncodingCp1251), 0)));
    // The flag follows the checks in every mode.
    g_recordHasErrors = 0;
    input.Show(12, DisplayMode::Card);
    EXPECT_EQ(g_recordHasErrors, 1);

    // A record the checks pass over renders as the empty text, without header.
    g_recordScope = 2;
    EXPECT_EQ(input.Show(12, DisplayMode::ErrorList), u"");
    EXPECT_EQ(g_recordHasErrors, 0);
}

TEST_F(RenderRecordTest, TheListExportCountsTheFindingsOnlyWhenAsked) {
    LoadedInput input(FileOf({Book(u"A").BuildText()}));
    // The mode gives no text in either round. What differs is whether the findings reach the
    // counters, which are set to zero first so that the second round starts like the first.
    for (const int count : {0, 1}) {
        g_errorRecordsByCheckKind.fill(0);
        g_inputFile.Seek(0);
        Text out;
        int level = 0;
        RenderRecord(out, g_inputFile, DisplayMode::NoText, 1, count, 0, 0, 1, level);
        EXPECT_EQ(out, u"");
        int counted = 0;
        for (const std::int32_t n : g_errorRecordsByCheckKind) {
            counted += n;
        }
        // Holds in both directions: counting switched on must find something, and switched off
        // must leave every counter at zero.
        EXPECT_EQ(counted > 0, count == 1) << count;
    }
}

TEST_F(RenderRecordTest, AVolumeIsNotCheckedButAShortFieldStillMarksIt) {
    // 215 holds two characters: a raw finding that does not stop the record.
    // Each has a shelf mark, which a volume inside its set's card does not show.
    const Text volume = Book(u"V")
                            .Raw("215", u"  ")
                            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж1"}})
                            .BuildText();
    const Text sound =
        Book(u"W").Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж2"}}).BuildText();
    LoadedInput input(FileOf({volume, sound}));
    // Pairs a record number with the flag expected afterwards. The first has a 215 of only two
    // characters and sets the flag; the second is sound and leaves the 0 set before the call.
    for (const auto& [number, faulty] : {std::pair{1, 1}, std::pair{2, 0}}) {
        SCOPED_TRACE(number);
        g_recordHasErrors = 0;
        g_inputFile.Seek(input.index().OffsetOf(number).offset);
        Text out;
        int level = 0;
        RenderRecord(out, g_inputFile, DisplayMode::Card, 0, 0, 1, 1, number, level);
        // The volume's own card inside its set: no decorations, no set part.
        ASSERT_FALSE(out.empty());
        // The expected card is the one for a volume inside its set. The next line compares it with
        // the form outside a set, which the shelf mark in the record makes different.
        EXPECT_EQ(Narrow(out), Narrow(testing::MultiVolumeCard(g_currentRecord, 1, 0)));
        EXPECT_NE(out, testing::MultiVolumeCard(g_currentRecord, 0, 0));
        EXPECT_EQ(g_recordHasErrors, faulty);
    }
    // A volume never clears the flag of its set.
    g_recordHasErrors = 1;
    // The sound volume is rendered with the flag already set. Clearing it would lose an error
    // found earlier in the set or in another volume, so a volume may only raise it.
    g_inputFile.Seek(input.index().OffsetOf(2).offset);
    Text out;
    int level = 0;
    RenderRecord(out, g_inputFile, DisplayMode::Card, 0, 0, 1, 1, 2, level);
    EXPECT_EQ(g_recordHasErrors, 1);
}

// ---------------------------------------------------------------------------------
// The card builder of a record.

class CardChoiceTest : public RenderRecordTest {
  protected:
    // The choice of builder looks up linked records, so the records of the cases must be added
    // here before the first choice is made.
    testing::LoadedIndexedRecords files_;
};

TEST_F(CardChoiceTest, TheFirstRuleThatFitsChoosesTheBuilder) {
    const Text set =
        RecordBuilder().Leader(LeaderWith(u'm', u'1')).Control("001", u"SET").BuildText();
    // Counts as a volume because its 461 names the set, which is among the loaded records. Its
    // embedded 200 has no $v, so no volume number is reported.
    const Text indexedVolume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("461", u" 0",
                   {Embedded("001", u"SET"), Embedded("200", u"1 ", {{'a', u"Т. 1"}})})
            .BuildText();
    // Has no identifier of a set at all. The $v in its 461 is the only sign of a volume, and the
    // choice reports this by setting hasVolumeNumber.
    const Text numberedVolume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V2")
            .Field("461", u" 0", {Embedded("200", u"1 ", {{'a', u"Собр."}, {'v', u"Т. 2"}})})
            .BuildText();
    // The $v is there as well, but the embedded 200 has first indicator 9, and the record comes
    // out as an ordinary card.
    const Text volumeOfIndicator9 =
        RecordBuilder()
            .Control("001", u"V3")
            .Field("461", u" 0", {Embedded("200", u"9 ", {{'a', u"Собр."}, {'v', u"Т. 3"}})})
            .BuildText();
    const Text analytic = RecordBuilder()
                              .Leader(LeaderWith(u'a', u'2'))
                              .Control("001", u"AN")
                              .Field("463", u" 0", {Embedded("001", u"HOST")})
                              .BuildText();
    const Text analyticWith423 = RecordBuilder()
                                     .Leader(LeaderWith(u'a', u'2'))
                                     .Control("001", u"AN2")
                                     .Field("423", u" 0", {Embedded("001", u"OTHER")})
                                     .BuildText();
    // The hosts named by the two analytics are not among these records. They are still recognised
    // as analytics, so that choice does not need the host to be present.
    for (const Text* r : {&set, &indexedVolume, &numberedVolume, &volumeOfIndicator9, &analytic,
                          &analyticWith423}) {
        files_.Add(*r);
    }
    using K = CardKind;
    const AnalyticDisplayMode with = AnalyticDisplayMode::WithCommonTitle;
    const AnalyticDisplayMode without = AnalyticDisplayMode::WithoutCommonTitle;
    // Being asked for as a volume outranks everything, even for a set or an analytic. A 423 gives
    // the card without a common title although the mode asks for one. The mode decides only for an
    // analytic linked by its 463.
    const struct {
        const char* what;
        const Text* record;
        int asVolume;
        AnalyticDisplayMode analyticMode;
        K kind;
        int hasVolumeNumber;
    } cases[] = {
        {"set record", &set, 0, with, K::Ordinary, 0},
        {"set record as a volume", &set, 1, with, K::MultiVolume, 0},
        {"indexed volume", &indexedVolume, 0, with, K::MultiVolume, 0},
        {"volume known by its $v", &numberedVolume, 0, with, K::MultiVolume, 1},
        {"$v under indicator 9", &volumeOfIndicator9, 0, with, K::Ordinary, 0},
        {"analytic", &analytic, 0, with, K::AnalyticWithCommonTitle, 0},
        {"analytic, other mode", &analytic, 0, without, K::AnalyticWithoutCommonTitle, 0},
        {"analytic with 423", &analyticWith423, 0, with, K::AnalyticWithoutCommonTitle, 0},
        {"analytic as a volume", &analytic, 1, with, K::MultiVolume, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_analyticDisplayMode = c.analyticMode;
        const CardChoice choice = ChooseCardBuilder(*c.record, c.asVolume);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.hasVolumeNumber, c.hasVolumeNumber);
    }
}

TEST_F(RenderRecordTest, SetMembersAndAnalyticsAreNeverShownAsOrdinaryCards) {
    const Text host = Book(u"HOST", u"Сборник")
                          .Leader(LeaderWith(u'm', u'1'))
                          .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                          .BuildText();
    const Text analytic = Book(u"AN", u"Статья")
                              .Leader(LeaderWith(u'a', u'2'))
                              .Field("463", u" 1", {Embedded("001", u"HOST")})
                              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж1"}})
                              .BuildText();
    // A host that is also a set would not be described as the analytic's host: the
    // volumes have a set of their own.
    const Text set = Book(u"SET", u"Собрание сочинений").Leader(LeaderWith(u'm', u'1')).BuildText();
    const Text indexedVolume = Book(u"VOL", u"Том")
                                   .Leader(LeaderWith(u'm', u'2'))
                                   .Field("461", u" 1", {Embedded("001", u"SET")})
                                   .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж2"}})
                                   .BuildText();
    // Known as a volume only by the $v of the 200 in its 461, which describes its set.
    const Text numberedVolume =
        Book(u"VOL2", u"Том")
            .Leader(LeaderWith(u'm', u'2'))
            .Field("461", u" 1", {Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', u"Т. 2"}})})
            .BuildText();
    // The indexed volume is number 3 and its set number 4, so the set has to be found through the
    // index and not from records read before. The numbered volume comes last and names no set by
    // identifier.
    LoadedInput input(FileOf({host, analytic, indexedVolume, set, numberedVolume}));
    // Switches the number on so that the decoration is seen to be added to the cards of these
    // builders as well as to ordinary ones.
    g_listOptions[ListOption::SequenceNumber] = 1;
    const struct {
        const char* what;
        int number;
        Text card;
        std::vector<Text> otherwise;  // the other builders or arguments
    } cases[] = {
        {"analytic under its collection",
         2,
         testing::CommonTitleCard(analytic, 0),
         {testing::OrdinaryCard(analytic), testing::PartAndHostCard(analytic, 0),
          testing::CommonTitleCard(analytic, 1)}},
        {"indexed volume with its set",
         3,
         testing::MultiVolumeCard(indexedVolume, 0, 0),
         {testing::OrdinaryCard(indexedVolume), testing::MultiVolumeCard(indexedVolume, 1, 0)}},
        {"volume with its set described from its 461",
         5,
         testing::MultiVolumeCard(numberedVolume, 0, 1),
         {testing::OrdinaryCard(numberedVolume), testing::MultiVolumeCard(numberedVolume, 0, 0),
          testing::MultiVolumeCard(numberedVolume, 1, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the other builders and arguments give different texts for the same
        // record. Only then does the equality below show which one was used.
        for (const Text& other : c.otherwise) {
            ASSERT_NE(Narrow(c.card), Narrow(other));
        }
        EXPECT_EQ(Narrow(input.Show(c.number, DisplayMode::Card)),
                  Narrow(FromAscii(std::to_string(c.number)) + u"      " + c.card));
    }
}

TEST_F(RenderRecordTest, AnAnalyticWithBoth423And463TakesItsHostFromThe423) {
    const auto host = [](TextView id, TextView title) {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'1'))
            .Control("001", id)
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
            .BuildText();
    };
    const Text host423 = host(u"H423", u"Другой сборник");
    const Text host463 = host(u"H463", u"Сборник");
    const Text analytic = RecordBuilder()
                              .Leader(LeaderWith(u'a', u'2'))
                              .Control("001", u"AN")
                              .Field("200", u"1 ", {{'a', u"Статья"}})
                              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж1"}})
                              .Field("463", u" 0", {Embedded("001", u"H463")})
                              .Field("423", u" 0", {Embedded("001", u"H423")})
                              .BuildText();
    // The record names H463 before H423, and H463 also comes first in the file. The expected link,
    // number 2, is therefore due to the preference for the 423 and not to either order.
    LoadedInput input(FileOf({host463, host423, analytic}));
    input.Show(3, DisplayMode::RusmarcFields);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{2}));

    // Whatever the analytic display mode, such a record gets the " // " card.
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    const Text shown = input.Show(3, DisplayMode::Card);
    const Text partAndHost = testing::PartAndHostCard(analytic, 0);
    EXPECT_EQ(Narrow(shown), Narrow(partAndHost));
    EXPECT_NE(partAndHost, testing::CommonTitleCard(analytic, 0));
    EXPECT_NE(partAndHost, testing::PartAndHostCard(analytic, 1));
}

// ---------------------------------------------------------------------------------
// Real records.

class RealFileRenderTest : public RenderRecordTest {
  protected:
    // The file is loaded after the base class has prepared its state. A plain member would be
    // constructed before SetUp runs, hence the pointer.
    void SetUp() override {
        RenderRecordTest::SetUp();
        input_ = std::make_unique<LoadedInput>(
            testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    }
    // Undoes SetUp in reverse: the input goes first, while the state of the base class is still in
    // place.
    void TearDown() override {
        input_.reset();
        RenderRecordTest::TearDown();
    }
    std::unique_ptr<LoadedInput> input_;
};

TEST_F(RealFileRenderTest, FieldModeShowsTheLayoutOfTheRecord) {
    ASSERT_EQ(input_->count(), 81);
    const Text expected = testing::WithCrLf(sys::DecodeUtf8(testing::ReadFileBytes(
        std::string(VORLANE_TEST_DATA) + "/field_layout/test1_record06_monograph.txt")));
    // The stored layout has plain line feeds in UTF-8 and is converted before the comparison. The
    // record itself is in code page 1251, as the next line confirms.
    EXPECT_EQ(Narrow(input_->Show(6, DisplayMode::RusmarcFields)), Narrow(expected));
    EXPECT_EQ(g_inputEncoding, kEncodingCp1251);
}

TEST_F(RealFileRenderTest, ARenderingWrittenOverTheOneBeforeIsAsIntoAnEmptyText) {
    // A batch run renders every record into the text of the one before, and every card
    // into the room of the text it replaces: what it gives is what a fresh text takes.
    for (const DisplayMode mode :
         {DisplayMode::Card, DisplayMode::ErrorList, DisplayMode::RusmarcFields}) {
        // The tracing counters run on from record to record. They start from zero before both
        // passes, so a difference between the passes can come only from the reused text.
        g_tracingNumber = 0;
        g_subjectTracingNumber = 0;
        std::vector<Text> fresh;
        for (int n = 1; n <= input_->count(); ++n) {
            fresh.push_back(input_->Show(n, mode));
        }
        g_tracingNumber = 0;
        g_subjectTracingNumber = 0;
        // Longer than anything the file gives, so the first rendering already has old characters
        // behind its end. From then on each one is written over the text of the record before,
        // which may be longer or shorter.
        Text reused = Text(20000, u'x') + u" longer than any rendering";
        for (int n = 1; n <= input_->count(); ++n) {
            const RecordOffsetEntry entry = input_->index().OffsetOf(n);
            // Prepares by hand what a rendering starts from: the position and length from the
            // index, empty link lists and volume order, and the current number. A list left from
            // the record before could otherwise show up in a card.
            g_inputFile.Seek(entry.offset);
            g_recordLength = entry.length;
            ClearLinkLists();
            g_setVolumeOrder.clear();
            g_currentRecordNumber = n;
            int level = -1;
            RenderRecord(reused, g_inputFile, mode, 0, 0, 0, 0, n, level);
            // Stops at the first difference, since the same text is carried into the next
            // rendering and later mismatches could be only a consequence.
            ASSERT_EQ(Narrow(reused), Narrow(fresh[static_cast<size_t>(n - 1)]))
                << "record " << n << ", mode " << static_cast<int>(mode);
        }
    }
}

TEST_F(RealFileRenderTest, ASetRecordListsItsVolumesInTheOrderOfTheSetLinks) {
    // The volumes of record 2 (RU\NLR\bibl\5996) are the records whose 461 names it, as
    // the scan met them.
    std::vector<int> volumes;
    const Text setId = u"RU\\NLR\\bibl\\5996";
    for (int n = 1; n <= input_->count(); ++n) {
        // Blank mode makes no text but leaves the decoded record in g_currentRecord, which is all
        // that the search for its 461 links needs.
        input_->Show(n, DisplayMode::Blank);
        for (const Text& id : LinkIdentifiers(g_currentRecord, u"461")) {
            if (id == setId) {
                volumes.push_back(n);
            }
        }
    }
    // With few volumes the comparison of order would say little, so at least ten are required
    // before it is made.
    ASSERT_GE(volumes.size(), 10u);
    input_->Show(2, DisplayMode::RusmarcFields);
    EXPECT_EQ(OwnIdentifier(g_currentRecord), setId);
    // In field mode the volumes stay in file order. The card tests of sets expect the same list
    // sorted by designation, so the order depends on which rendering filled it last.
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), volumes);
}

}  // namespace
}  // namespace vorlane
