// The single-level catalogue card (subject and maps catalogues) and the card of the
// general forms: heading, description, notes, tracing, deposit line, the department's
// column limit, the analytics' titles, and the forms the dispatcher builds from them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "forms/card_builders.h"
#include "forms/card_text_support.h"
#include "forms/form_cards.h"
#include "record/code_tables.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::LoadedIndexedRecords;
using testing::RecordBuilder;

using testing::U8;

// The header's inline constant is defined above this one in the same translation unit, so it is
// initialized first and the copy is never taken from an empty string.
const Text kCrLf = testing::kCardLineEnd;

// Gives at least one line even for an empty card, so back() is valid on the result. A card that
// ends in CR LF has an empty last line.
std::vector<Text> Lines(TextView text) {
    return testing::CardLines(text);
}

// An empty piece counts as found in every text, so a check for absence needs a piece that is not
// empty.
bool Contains(TextView text, TextView piece) {
    return text.find(piece) != TextView::npos;
}

// The card builders work through process-wide globals and an environment variable, so every test
// starts from the same settings, with width 49 and no department, and leaves neutral values
// behind. A test that needs another state sets it in its own body, after SetUp.
class CatalogueCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDefaultSettings();
        ResetCardTextGlobals();
        // These values come after the two resets, so they hold whatever the resets write.
        g_collectiveHeadingTag = u"710";
        g_cardWidth = 49;
        g_recordLength = 2000;
        ::unsetenv("VORLANE_DEPARTMENT");
    }
    // The environment and the globals outlive the fixture. Without this, a department or a width
    // of 49 would leak into whichever test runs next in the process.
    void TearDown() override {
        g_cardWidth = kViewCardWidth;
        g_recordLength = 0;
        ::unsetenv("VORLANE_DEPARTMENT");
    }

    // Returns an unfinished builder by value, so each test adds its own fields without touching
    // another's record. The title set here is what the tests look for as the start of the body.
    static RecordBuilder Book() {
        RecordBuilder builder;
        builder.Control("001", u"B1").Field("200", u"1 ", {{'a', u"Заглавие"}});
        return builder;
    }
    // Builds into a fresh text, because the builders append to what they are given. The defaults
    // print the shelf mark but neither the tracing nor the deposit line. The heading text at the
    // top stays empty.
    static Text Subject(TextView record, int showShelfMark = 1, int showTracing = 0,
                        int showDepositLine = 0, TextView mark = u"") {
        Text out;
        BuildSubjectCatalogueCard(record, showShelfMark, showTracing, showDepositLine, mark, u"", 0,
                                  out);
        return out;
    }
    // Takes the same arguments as Subject, so one record can go through both builders and any
    // difference comes from the form alone.
    static Text General(TextView record, int showShelfMark = 1, int showTracing = 0,
                        int showDepositLine = 0, TextView mark = u"") {
        Text out;
        BuildCatalogueCard(record, showShelfMark, showTracing, showDepositLine, mark, u"", 0, out);
        return out;
    }
};

TEST_F(CatalogueCardTest, EmptyRecordAppendsNothingAndKeepsTheGlobals) {
    // Three different values that SetUp does not use, so a builder that reset or swapped the
    // layout globals before noticing the empty record would show up.
    g_savedCardWidth = 11;
    g_cardIndent = 12;
    g_shelfMarkColumnWidth = 13;
    // The three builders share one signature, which lets their addresses stand in one list.
    for (auto build : {&BuildSubjectCatalogueCard, &BuildMapCatalogueCard, &BuildCatalogueCard}) {
        Text out = u"kept";
        // All switches are on and both texts are filled, so this also proves that the arguments
        // alone print nothing when there is no record.
        build(u"", 1, 1, 1, u"ВУП", u"top", 0, out);
        EXPECT_EQ(U8(out), "kept");
        EXPECT_EQ(g_savedCardWidth, 11);
        EXPECT_EQ(g_cardIndent, 12);
        EXPECT_EQ(g_shelfMarkColumnWidth, 13);
        EXPECT_EQ(g_cardWidth, 49);
    }
}

TEST_F(CatalogueCardTest, HeadingAndUniformTitle) {
    struct Case {
        const char* what;
        Text record;
        Text expected;  // in the card
        Text absent;    // not in the card
    };
    // Where a case has nothing to exclude, absent is the control character U+0001, which no field
    // here holds. An empty text would be found in every card and fail the case.
    const Case cases[] = {
        {"a personal name hides the uniform title",
         Book()
             .Field("500", u"11", {{'a', u"Единое"}})
             .Field("700", u" 1", {{'a', u"Петров"}})
             .BuildText(),
         u"Петров", u"Единое"},
        {"a corporate heading takes the uniform title after it",
         Book()
             .Field("500", u"11", {{'a', u"Единое"}})
             .Field("710", u"02", {{'a', u"Общество"}})
             .BuildText(),
         u"Общество. Единое.", u"\u0001"},
        {"the uniform title alone heads a card without a name",
         Book().Field("500", u"11", {{'a', u"Единое"}}).BuildText(), u"Единое.", u"\u0001"},
    };
    for (const Case& c : cases) {
        const Text card = Subject(c.record);
        EXPECT_TRUE(Contains(card, c.expected)) << c.what << "\n" << U8(card);
        EXPECT_FALSE(Contains(card, c.absent)) << c.what << "\n" << U8(card);
    }
}

TEST_F(CatalogueCardTest, StandardsRecord) {
    const Text record =
        RecordBuilder()
            .Control("001", u"S1")
            .Field("029", u"1 ", {{'c', u"RU"}, {'b', u"2123456"}})
            .Field("101", u"0 ", {{'a', u"ger"}})
            .Field("105", u"  ", {{'a', u"y   l000yy"}})
            .Field("200", u"1 ", {{'a', u"Стандарт"}, {'d', u"Standard"}, {'f', u"Комитет"}})
            .Field("225", u"0 ", {{'a', u"Серия"}, {'f', u"Ответств."}})
            .Field("229", u"  ", {{'a', u"Срок"}})
            .Field("686", u"  ", {{'a', u"01.040"}, {'2', u"oks"}})
            .BuildText();
    const Text card = Subject(record);
    const std::vector<Text> lines = Lines(card);
    EXPECT_TRUE(Contains(lines[1], u"RU 2123456")) << U8(card);
    EXPECT_FALSE(Contains(lines[0], u"яз.")) << U8(card);  // no language note on standards
    EXPECT_TRUE(Contains(card, u"Срок")) << U8(card);
    // The group comes from field 686, whose $2 is "oks": 01.040 in $a prints as "- Группа
    // 01.040.".
    EXPECT_TRUE(Contains(card, u"- Группа 01.040.")) << U8(card);
    EXPECT_FALSE(Contains(card, u"Ответств.")) << U8(card);
    // The general forms leave out the parallel title and the responsibility as well.
    const Text general = General(record);
    // The title proper is written in Cyrillic, so the Latin word can only come from the parallel
    // title in 200 $d.
    EXPECT_FALSE(Contains(general, u"Standard")) << U8(general);
    EXPECT_FALSE(Contains(general, u"Комитет")) << U8(general);
    EXPECT_FALSE(Contains(general, u"Ответств.")) << U8(general);
    // A record that is no standard keeps its series' responsibility on the general forms.
    const Text book =
        Book().Field("225", u"0 ", {{'a', u"Серия"}, {'f', u"Ответств."}}).BuildText();
    EXPECT_TRUE(Contains(General(book), u"Ответств."));
    // The subject card drops the series' responsibility for ordinary books too, so the same check
    // on the standard above is no special rule of standards.
    EXPECT_FALSE(Contains(Subject(book), u"Ответств."));
}

TEST_F(CatalogueCardTest, VolumeDesignationOpensTheTitle) {
    // The first indicator of field 200 picks the separator: with 1 the designation "Т. 2" is
    // followed by " : ", with 9 by ". ".
    for (const auto& [indicator, expected] :
         {std::pair<Text, Text>{u"1 ", u"Т. 2 : Заглавие"}, {u"9 ", u"Т. 2. Заглавие"}}) {
        // No file of records is loaded, so the designation has to come from $v of the 200 embedded
        // in the volume's own 461.
        const Text record =
            RecordBuilder()
                .Leader(LeaderWith(u'm', u'2'))
                .Control("001", u"V1")
                .Field("200", indicator, {{'a', u"Заглавие"}})
                .Field("461", u" 1",
                       {Embedded("001", u"SET"), Embedded("200", u"1 ", {{'v', u"Т. 2"}})})
                .BuildText();
        const Text card = Subject(record);
        EXPECT_TRUE(Contains(card, expected)) << U8(card);
    }
}

TEST_F(CatalogueCardTest, NotesAndTheIsbn) {
    // The field holds the bare number; the builder adds the word ISBN in front.
    const Text isbn = u"ISBN 5-02-003456-7";
    struct Case {
        const char* what;
        Text record;
        std::vector<Text> inOrder;  // pieces found in this order
    };
    // The lambda's return type is deduced as a value, so the builder is copied out before the
    // temporary from Book() is destroyed.
    const auto book = [] { return Book().Field("010", u"  ", {{'a', u"5-02-003456-7"}}); };
    const Case cases[] = {
        {"the ISBN ends the body without notes", book().BuildText(), {u"Заглавие", isbn}},
        {"the ISBN ends the notes with a 300",
         book().Field("300", u"  ", {{'a', u"Примечание"}}).BuildText(),
         {u"Заглавие", kCrLf, u"Примечание", isbn}},
        {"300 and 327 stand in two paragraphs",
         book()
             .Field("300", u"  ", {{'a', u"Общее"}})
             .Field("327", u"1 ", {{'a', u"Содержание"}})
             .BuildText(),
         {u"Общее", kCrLf, u"Содержание"}},
        {"a summary alone",
         Book().Field("330", u"  ", {{'a', u"Реферат"}}).BuildText(),
         {u"Заглавие", kCrLf, u"Реферат"}},
    };
    for (const Case& c : cases) {
        // The shelf mark is switched off, so only the body and the notes are searched.
        const Text card = Subject(c.record, 0);
        size_t at = 0;
        // Each search starts behind the previous match, so the pieces must follow one another
        // without overlap. The ASSERT has to stop at a missing piece: npos plus a length wraps
        // round to a small offset, and the next search would start near the top of the card. A
        // kCrLf piece proves only that a line break lies somewhere between its neighbours.
        for (const Text& piece : c.inOrder) {
            const size_t found = card.find(piece, at);
            ASSERT_NE(found, Text::npos) << c.what << ": " << U8(piece) << "\n" << U8(card);
            at = found + piece.size();
        }
    }
}

TEST_F(CatalogueCardTest, VolumeRunsItsNotesOnInTheBodyWithoutSourcesOrDepositLine) {
    const Text record =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("021", u"  ", {{'a', u"RU"}, {'b', u"99-1"}})
            .Field("200", u"1 ", {{'a', u"Том"}})
            .Field("300", u"  ", {{'a', u"Первое"}})
            .Field("327", u"1 ", {{'a', u"Второе"}})
            .Field("330", u"  ", {{'a', u"Третье"}})
            .Field("461", u" 1",
                   {Embedded("001", u"SET"), Embedded("200", u"1 ", {{'a', u"Набор"}})})
            .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Источник"}})})
            .BuildText();
    // The deposit line is asked for and a department mark is given, yet neither that mark nor the
    // number from 021 may appear on a volume's card.
    const Text card = Subject(record, 0, 0, 1, u"ВУП");
    Text flat;
    // The notes may wrap at any blank. Trimming each line and joining them with single blanks lets
    // a phrase split over two lines still be found.
    for (const Text& line : Lines(card)) {
        Text trimmed;
        TrimBlanks(line, trimmed);
        flat += trimmed + u" ";
    }
    // Fields 300, 327 and 330 run on behind one dash, parted by full stops, where the card of a
    // whole book gives 300 and 327 paragraphs of their own.
    EXPECT_TRUE(Contains(flat, u"- Первое. Второе. Третье")) << U8(card);
    EXPECT_FALSE(Contains(card, u"99-1")) << U8(card);
    EXPECT_FALSE(Contains(card, u"ВУП")) << U8(card);
    EXPECT_FALSE(Contains(card, u"Источник")) << U8(card);
}

TEST_F(CatalogueCardTest, DepartmentMarkEndsAtColumn53InEveryLayout) {
    // A single mark, two marks in one subfield, and no 852 field at all.
    const Text marks[] = {u"12/3", u"А 1;  Б 2", u""};
    for (const Text& mark : marks) {
        RecordBuilder builder = Book();
        builder.Field("021", u"  ", {{'a', u"RU"}, {'b', u"99-1234"}});
        if (!mark.empty()) {
            builder.Field("852", u"  ", {{'a', u"QXB"}, {'j', mark}});
        }
        for (auto build : {&BuildSubjectCatalogueCard, &BuildCatalogueCard}) {
            Text card;
            build(builder.BuildText(), 1, 0, 1, u"ВУП", u"", 0, card);
            const std::vector<Text> lines = Lines(card);
            // The size counts UTF-16 units, and each letter used here is one unit, so it equals
            // the printed column. The UTF-8 form would count Cyrillic letters twice.
            EXPECT_EQ(lines.back().size(), 53u) << U8(mark) << "\n" << U8(card);
            EXPECT_TRUE(lines.back().ends_with(u" ВУП")) << U8(card);
            EXPECT_TRUE(Contains(lines.back(), u"[99-1234]")) << U8(card);
        }
    }
}

TEST_F(CatalogueCardTest, NothingIsCutFromALongCard) {
    // The deposit line stands last on the card, so a cut to this length would lose the mark that
    // the test looks for at the end.
    g_recordLength = 10;  // far shorter than the card
    const Text record = Book()
                            .Field("021", u"  ", {{'a', u"RU"}, {'b', u"99-1234"}})
                            .Field("300", u"  ", {{'a', Text(300, u'ж')}})
                            .BuildText();
    const Text card = Subject(record, 1, 0, 1, u"ВУП");
    EXPECT_TRUE(card.ends_with(u" ВУП")) << U8(card);
}

TEST_F(CatalogueCardTest, MapCardIsTheSubjectCard) {
    const Text record = Book()
                            .Field("021", u"  ", {{'a', u"RU"}, {'b', u"99-1234"}})
                            .Field("700", u" 1", {{'a', u"Петров"}})
                            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"12/3"}, {'m', u"m"}})
                            .BuildText();
    Text map, subject;
    // Both builds run on the same globals one after the other, so equal texts also show that the
    // first leaves nothing behind that changes the second.
    BuildMapCatalogueCard(record, 1, 1, 1, u"ВУП", u"Верх", 0, map);
    BuildSubjectCatalogueCard(record, 1, 1, 1, u"ВУП", u"Верх", 0, subject);
    EXPECT_EQ(U8(map), U8(subject));
    // The mark 12/3 takes a column of 2, the part before the slash, and the indent adds 3, so the
    // text at the top starts after five blanks.
    EXPECT_TRUE(subject.starts_with(u"     Верх" + kCrLf)) << U8(subject);  // c 2 + b 3
    // The copy note from 852 $m is printed in braces at the very end, behind the department's
    // mark.
    EXPECT_TRUE(subject.ends_with(u"{m}")) << U8(subject);
}

TEST_F(CatalogueCardTest, GeneralFormsAsk899FirstAndPrintNoCopyNotes) {
    const Text record = Book()
                            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"12/3"}, {'m', u"m852"}})
                            .Field("899", u"  ", {{'a', u"QXB"}, {'j', u"45/6"}, {'m', u"m899"}})
                            .BuildText();
    const Text card = General(record);
    EXPECT_TRUE(card.starts_with(u"45")) << U8(card);
    // No other field of the record contains 12, so a match could only come from the mark in 852.
    EXPECT_FALSE(Contains(card, u"12")) << U8(card);
    // Looking for the brace alone rules out the notes of both fields, m852 and m899.
    EXPECT_FALSE(Contains(card, u"{")) << U8(card);
    // The global keeps the whole mark, including the part after the slash.
    EXPECT_EQ(U8(g_cardShelfMarks), "45/6");
}

TEST_F(CatalogueCardTest, ColumnLimitOfTheUsersDepartment) {
    struct Case {
        const char* department;
        Text mark;
        bool general;
        int columnWidth;  // 0: a paragraph
    };
    // What counts is the width before the slash. On the general forms 12345 (5) fits for ABCDE and
    // 1234567 (7) does not. For UVPEE "X 12" (4) still fits and 12345 no longer does, so its limit
    // is 4. The code is matched without regard to case, as uvr03 shows. The subject card takes 7
    // where the general form falls back to a paragraph.
    const Case cases[] = {
        {"ABCDE", u"12345/67", true, 5},   {"UVPEE", u"12345/67", true, 0},
        {"UVR03", u"12345/67", true, 0},   {"uvr03", u"12345/67", true, 0},
        {"", u"12345/67", true, 5},        {"UVPEE", u"X 12/34", true, 4},
        {"ABCDE", u"1234567/89", true, 0}, {"ABCDE", u"1234567/89", false, 7},
    };
    for (const Case& c : cases) {
        // An empty department means that the variable is not set. It must be removed explicitly,
        // because the case before leaves its own value in place.
        if (*c.department != 0) {
            ::setenv("VORLANE_DEPARTMENT", c.department, 1);
        } else {
            ::unsetenv("VORLANE_DEPARTMENT");
        }
        // The mark stands in both 899 and 852, so the general and the subject card work from the
        // same one.
        const Text record = Book()
                                .Field("899", u"  ", {{'a', u"QXB"}, {'j', c.mark}})
                                .Field("852", u"  ", {{'a', u"QXB"}, {'j', c.mark}})
                                .BuildText();
        const Text card = c.general ? General(record) : Subject(record);
        // The globals describe the card built last, so they are read before the next case builds
        // another.
        EXPECT_EQ(g_shelfMarkColumnWidth, c.columnWidth) << c.department << " " << U8(c.mark);
        // The indent is 3 beside a shelf mark column and 1 when the mark is a paragraph.
        EXPECT_EQ(g_cardIndent, c.columnWidth > 0 ? 3 : 1) << c.department;
        // A build may narrow the width while it works but has to hand it back unchanged.
        EXPECT_EQ(g_cardWidth, 49);
        EXPECT_FALSE(card.empty());
    }
}

TEST_F(CatalogueCardTest, GeneralFormsFollowTheTitleWithTheAnalyticsTitles) {
    LoadedIndexedRecords file;
    const Text host = Book().BuildText();
    // An analytic points to its host by the 001 embedded in 463, here B1, the number that Book()
    // gives. With patent set, the country and number from 029 precede the title: "RU 777. Первая".
    const auto analytic = [](TextView id, TextView title, bool patent) {
        RecordBuilder builder;
        builder.Leader(LeaderWith(u'a', u'2')).Control("001", id);
        if (patent) {
            builder.Field("029", u"1 ", {{'c', u"RU"}, {'b', u"777"}});
        }
        builder.Field("200", u"1 ", {{'a', Text(title)}})
            .Field("463", u" 1",
                   {Embedded("001", u"B1"), Embedded("200", u"1 ", {{'a', u"Заглавие"}})});
        return builder.BuildText();
    };
    file.Add(host);
    file.Add(analytic(u"A1", u"Первая", true));
    file.Add(analytic(u"A2", u"Вторая", false));
    const Text card = General(host, 0);
    const size_t first = card.find(u"RU 777. Первая");
    const size_t second = card.find(u"Вторая");
    ASSERT_NE(first, Text::npos) << U8(card);
    ASSERT_NE(second, Text::npos) << U8(card);
    EXPECT_LT(first, second);
    // If the title were missing, find would return npos, the largest size_t, and the comparison
    // would fail, so no separate check is needed.
    EXPECT_LT(card.find(u"Заглавие"), first);
    // The subject card does not look them up; a record with 423 titles does not either.
    EXPECT_FALSE(Contains(Subject(host, 0), u"Первая"));
    // This record has the host's number B1, so the loaded analytics point to it as well. Only its
    // own 423 keeps them off the card.
    const Text with423 =
        Book().Field("423", u" 1", {Embedded("200", u"1 ", {{'a', u"Вместе"}})}).BuildText();
    EXPECT_FALSE(Contains(General(with423, 0), u"Первая"));
}

// --- The dispatcher over these cards.

class CatalogueFormsTest : public CatalogueCardTest {
  protected:
    // The set that Volume() refers to by its number SET. It carries the subject heading and the
    // shelf mark that the volume lacks, so finding either on a volume's card proves that the set
    // was looked up.
    static Text Set() {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'1'))
            .Control("001", u"SET")
            .Field("200", u"1 ", {{'a', u"Собрание сочинений"}})
            .Field("606", u" 0", {{'a', u"Литература"}, {'2', u"QXB-SH1"}})
            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"77/8"}})
            .BuildText();
    }
    // Has no 852 and names its set only by number and "Т. 1", never by title. With ownHeadings it
    // gets a subject different from the set's, so a test can tell whose heading was used.
    static Text Volume(bool ownHeadings) {
        RecordBuilder builder;
        builder.Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Том первый"}})
            .Field("461", u" 1",
                   {Embedded("001", u"SET"), Embedded("200", u"1 ", {{'v', u"Т. 1"}})});
        if (ownHeadings) {
            builder.Field("606", u" 0", {{'a', u"Поэзия"}, {'2', u"QXB-SH1"}});
        }
        return builder.BuildText();
    }
    static std::vector<FormCard> Cards(TextView record, TextView code) {
        return BuildFormCardList(record, code);
    }
};

TEST_F(CatalogueFormsTest, AVolumesCardIsFollowedByItsSetsShortEntryExceptOnTheGeneralCatalogue) {
    LoadedIndexedRecords file;
    file.Add(Set());
    const Text volume = Volume(false);
    file.Add(volume);
    for (const Text code : {u"KRT_DUL", u"KRT_TUMVN"}) {
        EXPECT_EQ(Cards(volume, code).size(), 1u) << U8(code);
    }
    // The volume's card comes first and the set's short entry second; the checks below rely on
    // this order.
    const std::vector<FormCard> cards = Cards(volume, u"KRT_FEL");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(Contains(cards[1].text, u"Собрание")) << U8(cards[1].text);
    // The volume shows its set's mark, and each card keeps its own layout for its
    // continuation cards.
    EXPECT_EQ(U8(cards[0].shelfMarks), "77/8");
    // The mark 77/8 has two characters before the slash.
    EXPECT_EQ(cards[0].shelfMarkColumnWidth, 2);
    EXPECT_EQ(cards[0].cardIndent, 3);
    EXPECT_EQ(cards[0].savedCardWidth, 49);
    // The short entry prints no shelf mark, so its layout must not inherit the column of the
    // volume's card.
    EXPECT_TRUE(cards[1].shelfMarks.empty());
    EXPECT_EQ(cards[1].shelfMarkColumnWidth, 0);
    Text joined;
    BuildFormCards(volume, u"KRT_FEL", joined);
    // The form feed stands only between the cards, with none after the last.
    EXPECT_EQ(U8(joined), U8(cards[0].text + g_formFeed + cards[1].text));
}

TEST_F(CatalogueFormsTest, SubjectCatalogueGivesTheSameCardOncePerHeading) {
    const Text record = Book()
                            .Field("606", u" 0", {{'a', u"Физика"}, {'2', u"QXB-SH1"}})
                            .Field("606", u" 0", {{'a', u"C++"}, {'2', u"QXB-SH1"}})
                            .Field("606", u" 0", {{'a', u"Химия"}, {'2', u"QXB-SH1"}})
                            .BuildText();
    const std::vector<FormCard> cards = Cards(record, u"KRT_ZB");
    // Each of the three 606 fields yields one card, the one with plus signs included.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(U8(cards[1].text), U8(cards[0].text));
    EXPECT_EQ(U8(cards[2].text), U8(cards[0].text));
    // The heading is looked for in capitals and as entered, since the search is case-sensitive.
    EXPECT_FALSE(Contains(cards[0].text, u"ФИЗИКА"));
    EXPECT_FALSE(Contains(cards[0].text, u"Физика"));
}

TEST_F(CatalogueFormsTest, VolumesTakeTheSubjectsOfTheirSet) {
    LoadedIndexedRecords file;
    file.Add(Set());
    const Text volume = Volume(true);
    file.Add(volume);
    // KRT_OMZB: the set's short entry, then per heading its card and the heading card.
    const std::vector<FormCard> cards = Cards(volume, u"KRT_OMZB");
    // One short entry, plus two cards for the set's single heading. Had the volume's own heading
    // been added to the set's, there would be five.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_TRUE(Contains(cards[0].text, u"Собрание")) << U8(cards[0].text);
    EXPECT_TRUE(Contains(cards[1].text, u"Литература")) << U8(cards[1].text);
    EXPECT_FALSE(Contains(cards[1].text, u"Поэзия"));
    // The heading card opens with six empty lines before its text.
    EXPECT_TRUE(cards[2].text.starts_with(kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf))
        << U8(cards[2].text);
    EXPECT_TRUE(Contains(cards[2].text, u"Литература"));
    // This form gives one card per heading and no short entry, so the set's single heading makes
    // exactly one.
    EXPECT_EQ(Cards(volume, u"KRT_ZB").size(), 1u);
}

TEST_F(CatalogueFormsTest, AVolumeWhoseSetHasNoSubjectsKeepsItsOwn) {
    LoadedIndexedRecords file;
    file.Add(RecordBuilder()
                 .Leader(LeaderWith(u'm', u'1'))
                 .Control("001", u"SET")
                 .Field("200", u"1 ", {{'a', u"Набор"}})
                 .BuildText());
    const Text volume = Volume(true);
    file.Add(volume);
    const std::vector<FormCard> cards = Cards(volume, u"KRT_OMZB");
    // The same count as with the set's heading: the short entry, then two cards for the volume's
    // single subject.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_TRUE(Contains(cards[1].text, u"Поэзия")) << U8(cards[1].text);
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

TEST_F(CatalogueFormsTest, TheReverseSideOfAVolumeCarriesItsSetsParallelScriptBlock) {
    LoadedIndexedRecords file;
    file.Add(Set());
    const Text volume = Volume(false);
    file.Add(volume);
    const std::vector<FormCard> cards = Cards(volume, u"KRT_ZIVO");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].text.starts_with(kCrLf + kCrLf)) << U8(cards[0].text);
    // The volume's 461 embeds no title, so this word can only have been read from the set's record
    // in the file.
    EXPECT_TRUE(Contains(cards[0].text, u"Собрание")) << U8(cards[0].text);
    // Without its set in the file, or for a record that is no volume, nothing.
    EXPECT_TRUE(Cards(Book().BuildText(), u"KRT_ZIVO").empty());
}

// The volume still points to SET, but no records are loaded here. The list must then be empty, not
// hold a blank card.
TEST_F(CatalogueFormsTest, AVolumeWithoutItsSetInTheFileHasNoReverseSideNote) {
    EXPECT_TRUE(Cards(Volume(false), u"KRT_ZIVO").empty());
}

}  // namespace
}  // namespace vorlane
