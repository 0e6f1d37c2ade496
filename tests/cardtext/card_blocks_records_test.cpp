// Every card block of linked records, short entries and extra cards over records with
// the common fields of a monograph, of a volume of a set and of an analytic, with the
// set and the host fetched through the link index as the card builders fetch them.
#include <gtest/gtest.h>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/extra_blocks.h"
#include "cardtext/form_marks.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/short_entry.h"
#include "record/code_tables.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::IndexedRecords;
using testing::LeaderWith;
using testing::RecordBuilder;

// The 541 and the 790 point at each other, "z01790" and "z01541", which pairs the Russian title
// with the Russian form of the name for the parallel script block. The 313 supplies the note that
// MonographBlocks expects after that title.
Text Monograph() {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'0'))
        .Control("001", u"RU\\QXB\\MONO")
        .Field("010", u"  ", {{'a', u"978-5-02-000000-1"}, {'d', u"100 р."}})
        .Field("100", u"  ", {{'a', u"20240101d2024    k  y0rusy50      ca"}})
        .Field("101", u"0 ", {{'a', u"ger"}})
        .Field("200", u"1 ",
               {{'a', u"Geschichte der russischen Literatur"},
                {'e', u"Lehrbuch"},
                {'f', u"Hans Müller"}})
        .Field("205", u"  ", {{'a', u"2. Aufl."}})
        .Field("210", u"  ", {{'a', u"Berlin"}, {'c', u"Verlag"}, {'d', u"2024"}})
        .Field("215", u"  ", {{'a', u"320 S."}, {'c', u"Ill."}, {'d', u"21 см"}})
        .Field("225", u"1 ", {{'a', u"Studien"}, {'v', u"5"}})
        .Field("300", u"  ", {{'a', u"Пер. изд."}})
        .Field("313", u"  ", {{'a', u"Текст на нем. яз."}})
        .Field("320", u"  ", {{'a', u"Библиогр.: с. 300-310"}})
        .Field("500", u"11", {{'a', u"Geschichte"}})
        .Field("541", u"1 ", {{'a', u"История русской литературы"}, {'6', u"z01790"}})
        .Field("606", u" 0", {{'a', u"Литература"}, {'x', u"История"}, {'2', u"QXB-SH1"}})
        .Field("607", u" 0", {{'a', u"Россия"}, {'2', u"QXB-SHG"}})
        .Field("675", u"  ", {{'a', u"821.161.1"}})
        .Field("686", u"  ", {{'a', u"83.3(2=411.2)"}, {'2', u"rubbk"}})
        .Field("700", u" 1", {{'a', u"Müller"}, {'b', u"H."}, {'4', u"070"}})
        .Field("701", u" 1", {{'a', u"Schmidt"}, {'b', u"K."}})
        .Field("790", u" 1", {{'a', u"Мюллер"}, {'b', u"Х."}, {'6', u"z01541"}})
        .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ш5-1/24"}})
        .BuildText();
}

// The set that Volume links to: its 001 must stay equal to the 001 embedded in the first 461
// there, or LoadSetRecord will not find it. The title has more than four words so that the short
// entry has something to cut.
Text SetRecord() {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", u"RU\\QXB\\SET")
        .Field("010", u"  ", {{'a', u"5-02-000000-0"}})
        .Field("101", u"0 ", {{'a', u"rus"}})
        .Field("200", u"1 ", {{'a', u"Собрание сочинений в десяти томах"}, {'f', u"А. Пушкин"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"1999-2005"}})
        .Field("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}})
        .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ЧЗ"}, {'j', u"84(2)1"}})
        .Field("983", u"1 ", {{'a', u"краткая"}})
        .BuildText();
}

// The two 461 fields differ on purpose. The first embeds a 001 and so leads to SetRecord; the
// second has none, and its embedded fields are the sole source for its description.
Text Volume() {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'2'))
        .Control("001", u"RU\\QXB\\VOL1")
        .Field("101", u"0 ", {{'a', u"rus"}})
        .Field("200", u"1 ", {{'a', u"Стихотворения"}, {'v', u"Т. 1"}})
        .Field("215", u"  ", {{'a', u"500 с."}})
        .Field("461", u" 0",
               {Embedded("001", u"RU\\QXB\\SET"), Embedded("012", u"  ", {{'a', u"x"}}),
                Embedded("200", u"1 ", {{'a', u"Собрание сочинений"}, {'v', u"Т. 1"}}),
                Embedded("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"1999"}}),
                Embedded("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}}),
                Embedded("010", u"  ", {{'a', u"5-02-000000-0"}})})
        .Field("461", u" 0",
               {Embedded("200", u"1 ", {{'a', u"Без записи"}, {'v', u"Т. 2"}}),
                Embedded("606", u" 0", {{'a', u"Поэзия"}}),
                Embedded("675", u"  ", {{'a', u"821.161.1-1"}}),
                Embedded("686", u"  ", {{'a', u"84(2Рос=Рус)1"}, {'2', u"rubbk"}})})
        .BuildText();
}

// The 852 gives the shelf marks "ПЗ П123", and the publisher in the 210 is there so that a test
// can see it left out of the brief description.
Text Host() {
    return RecordBuilder()
        .Leader(LeaderWith(u's', u'1'))
        .Control("001", u"RU\\QXB\\HOST")
        .Field("011", u"  ", {{'a', u"0000-0000"}})
        .Field("200", u"1 ", {{'a', u"Вопросы литературы"}, {'e', u"журнал"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Изд-во"}, {'d', u"2024"}})
        .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ПЗ"}, {'j', u"П123"}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ХР"}})
        .BuildText();
}

// Like Volume, it has one link with an embedded 001, to Host, and one without. The first 463 also
// carries its own 852, so its marks can be had without fetching the host.
Text Analytic() {
    return RecordBuilder()
        .Leader(LeaderWith(u'a', u'2'))
        .Control("001", u"RU\\QXB\\ART")
        .Field("200", u"1 ", {{'a', u"Статья о поэзии"}, {'f', u"И. Иванов"}})
        .Field(
            "463", u" 0",
            {Embedded("001", u"RU\\QXB\\HOST"),
             Embedded("200", u"1 ", {{'a', u"Вопросы литературы"}, {'v', u"№ 3"}}),
             Embedded("210", u"  ", {{'d', u"2024"}}), Embedded("215", u"  ", {{'a', u"С. 5-20"}}),
             Embedded("852", u"  ", {{'b', u"ПЗ"}, {'j', u"П123"}})})
        .Field("463", u" 0",
               {Embedded("200", u"1 ", {{'a', u"Сборник"}, {'h', u"2"}}),
                Embedded("700", u" 1", {{'a', u"Сидоров"}}),
                Embedded("300", u"  ", {{'a', u"Примечание"}}),
                Embedded("010", u"  ", {{'a', u"5-1"}})})
        .Field("606", u" 0", {{'a', u"Поэзия"}, {'2', u"QXB-SH1"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И."}})
        .BuildText();
}

// Holds the five records and their link index for the tests, and puts the globals that the card
// blocks read and write into a known state around each one.
class CardBlocksOverRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCardTextGlobals();
        ClearFormMarks();
        g_inputFilePath.clear();
        g_collectiveHeadingTag = u"710";
        g_cardIndent = 0;
        // The braces build the five texts in a temporary array that lives until the loop ends, so
        // the reference is good within the body alone.
        for (const Text& record : {Monograph(), SetRecord(), Volume(), Host(), Analytic()}) {
            records_.Add(record);
        }
        // An arbitrary value, set after the records are in place. Loading and formatting must
        // leave it as it is, which the tests check by comparing with 777.
        g_recordLength = 777;
    }
    // These are globals, not members, so they outlive the fixture; without this the form marks and
    // link lists would carry over into tests that run later in the same process.
    void TearDown() override {
        ClearFormMarks();
        ClearLinkLists();
        g_recordLength = 0;
    }

    // Every block of the record, with non-empty results where the record calls for one.
    void ExpectEveryBlock(TextView record) {
        // The outputs are reused from call to call and not compared here. What is checked is that
        // the calls return for each kind of record, that no source base is found, and that the
        // card width and record length are as before.
        Text out;
        int status = -1;
        FormatLinkedSources(record, out, status);
        FormatLinkedDescription(u"461", record, out, status);
        FormatLinkedSetDescription(record, u"200210215225010", out, status);
        Text marks;
        // No record here has more than two 461 or 463 fields, so the third round asks for a link
        // that does not exist.
        for (int occurrence = 1; occurrence <= 3; ++occurrence) {
            FormatLinkedSourceDescription(record, u"200210215225", out, marks, occurrence, status);
        }
        FormatFetchedRecordBrief(record, u"200205210215225010", out, marks, status);
        int base = -1;
        GetRecordSourceBase(record, base);
        EXPECT_EQ(base, kSourceBaseNone);
        FormatShortEntry(record, out, u"bdfghi", 0);
        FormatParallelScriptBlock(record, out);
        FormatTracingBlock(&records_.index(), record, out);
        FormatIndentedBlock(u"Тема", out);
        int produced = -1;
        FormatTitleNoteBlock(record, out, produced);
        FormatTitleNoteBlock313(record, out, produced);
        // A formatter that changes the card width for its own block must have restored it by now.
        EXPECT_EQ(g_cardWidth, kViewCardWidth);
        EXPECT_EQ(g_recordLength, 777);
    }

    IndexedRecords records_;
};

TEST_F(CardBlocksOverRecordsTest, EveryBlockOfEveryRecord) {
    for (const Text& record : {Monograph(), SetRecord(), Volume(), Host(), Analytic()}) {
        ExpectEveryBlock(record);
    }
    // An empty text has neither leader nor fields, and the blocks must cope with that too.
    ExpectEveryBlock(u"");
}

TEST_F(CardBlocksOverRecordsTest, MonographBlocks) {
    const Text record = Monograph();
    Text out;
    FormatParallelScriptBlock(record, out);
    EXPECT_NE(out.find(u"Мюллер"), Text::npos);
    EXPECT_NE(out.find(u"История русской литературы."), Text::npos);

    int produced = -1;
    FormatTitleNoteBlock313(record, out, produced);
    EXPECT_EQ(produced, 1);
    // Both paragraphs start after seven blanks, with an empty line between them. The 541 title has
    // no stop in the record and gets one, while the note keeps the one it has.
    EXPECT_EQ(out, u"       История русской литературы.\r\n\r\n       Текст на нем. яз.");
    // The call also sets a form mark besides its output, which is why the fixture clears the marks
    // before and after each test.
    EXPECT_EQ(g_formMarks[kFormOrimba], u">");

    Text block;
    FormatTracingBlock(&records_.index(), record, block);
    EXPECT_NE(block.find(u"Литература"), Text::npos);
}

TEST_F(CardBlocksOverRecordsTest, VolumeWithItsFetchedSet) {
    const Text volume = Volume();
    Text set;
    // The identifier is the volume's, not the set's: the set is reached through the volume's link.
    LoadSetRecord(&records_.index(), u"RU\\QXB\\VOL1", set);
    // An assertion that ends the test, since the short entry below is made from this text.
    ASSERT_EQ(set, SetRecord());
    EXPECT_EQ(g_recordLength, 777);

    Text entry;
    FormatShortEntry(set, entry, u"bdfghi", 0);
    // Brief record: the mark ends in column 53, then the heading and the short title.
    EXPECT_EQ(entry.substr(0, 55), Text(32, u' ') + u"(КРАТКАЯ ЗАПИСЬ)     \r\n");
    EXPECT_NE(entry.find(u"\r\n    Собрание сочинений в десяти..."), Text::npos);

    Text volumes;
    int status = -1;
    // The 675, 686 and 606 embedded in the second 461 give the УДК, ББК and subject lines checked
    // below.
    FormatLinkedDescription(u"461", volume, volumes, status);
    EXPECT_EQ(status, kAreaProduced);
    // Only the set link without a record of its own is described.
    EXPECT_EQ(volumes.find(u"Собрание"), Text::npos);
    EXPECT_NE(volumes.find(u"Без записи"), Text::npos);
    EXPECT_NE(volumes.find(u"УДК  821.161.1-1"), Text::npos);
    EXPECT_NE(volumes.find(u"ББК  84(2Рос=Рус)1"), Text::npos);
    EXPECT_NE(volumes.find(u"1. Поэзия"), Text::npos);

    Text description;
    // The tags are run together, three digits each: 200, 210 and 010. The heading from the
    // embedded 700 comes first although 700 is not in the list, and the publisher "Наука" is
    // absent although 210 is. This call does describe the first 461, which FormatLinkedDescription
    // passes over.
    FormatLinkedSetDescription(volume, u"200210010", description, status);
    EXPECT_EQ(description.find(u"Пушкин, А"), 0u);
    EXPECT_NE(description.find(u"ISBN 5-02-000000-0"), Text::npos);
    EXPECT_EQ(description.find(u"Наука"), Text::npos);
}

TEST_F(CardBlocksOverRecordsTest, AnalyticWithItsFetchedHost) {
    const Text analytic = Analytic();
    Text host;
    // Here the identifier is the host's own, unlike LoadSetRecord, which starts from the linking
    // record.
    LoadHostRecordById(&records_.index(), u"RU\\QXB\\HOST", host);
    ASSERT_EQ(host, Host());
    EXPECT_EQ(g_recordLength, 777);

    Text brief;
    Text marks;
    int status = -1;
    FormatFetchedRecordBrief(host, u"200210", brief, marks, status);
    EXPECT_EQ(status, kAreaProduced);
    // The marks are $b and $j of the host's 852 joined by a blank, without $a, and are written
    // although 852 is not among the tags asked for.
    EXPECT_EQ(marks, u"ПЗ П123");
    EXPECT_EQ(brief.find(u"Изд-во"), Text::npos);
    // The description ends with a stop and a blank; the check needs at least two characters in it.
    EXPECT_EQ(brief.substr(brief.size() - 2), u". ");

    Text source;
    Text sourceMarks;
    FormatLinkedSourceDescription(analytic, u"200215", source, sourceMarks, 1, status);
    // The analytic alone was passed in, so these marks come from the 852 embedded in its first
    // 463, not from the fetched host.
    EXPECT_EQ(sourceMarks, u"ПЗ П123");
    EXPECT_NE(source.find(u"С. 5-20"), Text::npos);

    Text sources;
    FormatLinkedSources(analytic, sources, status);
    // "№ 3" belongs to the first 463, which has a record of its own and is left out. The note and
    // ISBN below come from the second one, joined by " - " and closed by a stop.
    EXPECT_EQ(sources.find(u"№ 3"), Text::npos);
    EXPECT_NE(sources.find(u"2: "), Text::npos);
    EXPECT_NE(sources.find(u"- Примечание. - ISBN 5-1."), Text::npos);
}

}  // namespace
}  // namespace vorlane
