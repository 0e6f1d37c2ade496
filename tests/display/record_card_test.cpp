/*
 * Builds small records in memory, renders them as catalogue cards and compares the text paragraph
 * by paragraph. Tests of a single record hand its text straight to the card builder. Tests of
 * links and volumes first load several records, because the builder finds the related ones by
 * their identifiers and leaves their numbers in global link lists. Options, the heading tag and
 * the record length are globals too, so a test sets what it relies on before it renders. The last
 * test compares cards of a real file with stored texts.
 */
#include "display/record_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "cardtext/notes.h"
#include "display/render_record.h"
#include "display/render_test_support.h"
#include "record/lists.h"
#include "record/shown_record.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FileOf;
using testing::kCrLf;
using testing::LeaderWith;
using testing::LoadedInput;
using testing::RecordBuilder;
using testing::Sub;

// Comparisons go through UTF-8 so that a failed expectation prints readable Cyrillic instead of
// 16-bit code units. The conversion changes nothing about which texts are equal as long as both
// sides are well formed.
std::string Narrow(TextView text) {
    return sys::EncodeUtf8(text);
}

// Starts from an empty text because BuildRecordCard appends to what it is given. The defaults
// stand for a record's own card: not nested, with its shelf marks. The global state is left as the
// caller set it, so link lists and options must be prepared before the call.
Text Card(TextView record, int nested = 0, int omitHostShelfMarks = 0) {
    Text out;
    BuildRecordCard(record, out, nested, omitHostShelfMarks);
    return out;
}

// The first line of a card paragraph: the text at the indent, when it fits a line.
Text Line(int indent, TextView text) {
    // No line break is added and nothing is wrapped, so callers join paragraphs with kCrLf.
    // Line(7, u"Заглавие.") is seven blanks and nine characters.
    return Text(static_cast<size_t>(indent), u' ') + Text(text);
}

// The smallest record used here that gives a card: an identifier and a title, shown as one
// paragraph at indent 7. The builder is returned by value, so a test can go on chaining the fields
// it is about.
RecordBuilder Titled(TextView title = u"Заглавие") {
    RecordBuilder b;
    b.Control("001", u"REC").Field("200", u"1 ", {{'a', Text(title)}});
    return b;
}

// Fixture for cards built directly from record text, without the reading step that would otherwise
// set the globals for the record.
class RecordCardTest : public testing::RenderTest {
  protected:
    // The base class goes first, so the two values below hold whatever it sets. A direct call to
    // the builder has no reading step to set g_recordLength, hence a length far above that of the
    // small records built here.
    void SetUp() override {
        RenderTest::SetUp();
        g_inputFilePath.clear();
        g_recordLength = 100000;
    }
};

// ---------------------------------------------------------------------------------
// Heading block.

TEST_F(RecordCardTest, TheHeadingIsTheFirstOfItsFieldsThatTheRecordHas) {
    // Shared by the cases that pair a uniform title with another heading. Beside a 700 it stays
    // off the heading line; beside a 710 it follows the body's name in the same paragraph.
    const Sub uniform{'a', u"Сочинения"};
    // Together the cases fix the precedence: a 509 whose first indicator is not 1 and a standard's
    // number both win over a 700. A heading stands at indent 4. Without one the title opens the
    // card at indent 7, as in the last case. The standard's number takes no closing stop, unlike
    // the other headings.
    const struct {
        const char* what;
        Text record;
        Text heading;  // the first line of the card
    } cases[] = {
        {"person and uniform title",
         Titled()
             .Field("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}})
             .Field("500", u"11", {uniform})
             .BuildText(),
         Line(4, u"Иванов, Иван.")},
        {"corporate body and uniform title",
         Titled()
             .Field("710", u"02", {{'a', u"Институт"}})
             .Field("500", u"11", {uniform})
             .BuildText(),
         Line(4, u"Институт. Сочинения.")},
        {"corporate body alone", Titled().Field("710", u"02", {{'a', u"Институт"}}).BuildText(),
         Line(4, u"Институт.")},
        {"uniform title alone", Titled().Field("500", u"11", {uniform}).BuildText(),
         Line(4, u"Сочинения.")},
        // An element ending in a stop of its own takes no second one.
        {"uniform title ending in a stop",
         Titled().Field("500", u"11", {{'a', u"Акты (1990) рус."}}).BuildText(),
         Line(4, u"Акты (1990) рус.")},
        {"corporate body ending in a stop",
         Titled().Field("710", u"02", {{'a', u"Ин-т истории и др."}}).BuildText(),
         Line(4, u"Ин-т истории и др.")},
        {"corporate body ending in a stop and uniform title",
         Titled()
             .Field("710", u"02", {{'a', u"Ин-т истории и др."}})
             .Field("500", u"11", {uniform})
             .BuildText(),
         Line(4, u"Ин-т истории и др. Сочинения.")},
        {"720 without corporate field",
         Titled().Field("720", u" 1", {{'a', u"Бутурлины"}}).BuildText(), Line(4, u"Бутурлины.")},
        {"509 with first indicator other than 1",
         Titled()
             .Field("700", u" 1", {{'a', u"Иванов"}})
             .Field("509", u"01", {{'a', u"Конференция"}})
             .BuildText(),
         Line(4, u"Конференция.")},
        {"standards record",
         Titled()
             .Field("105", u"  ", {{'a', u"    l"}})
             .Field("029", u"1 ", {{'c', u"ГОСТ"}, {'b', u"7.1-2003"}})
             .Field("700", u" 1", {{'a', u"Иванов"}})
             .BuildText(),
         Line(4, u"ГОСТ 7.1-2003")},
        {"no heading at all", Titled().BuildText(), Line(7, u"Заглавие.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Text card = Card(c.record);
        // Cuts the card at its first carriage return. The case without a heading is a single
        // paragraph, so find gives npos and substr keeps the whole card.
        EXPECT_EQ(Narrow(card.substr(0, card.find(u'\r'))), Narrow(c.heading));
    }
}

// The builder does not look for a 740 by itself here: it takes the field named by
// g_collectiveHeadingTag. RenderRecord sets that tag from the record, but a direct call skips that
// step, so the test sets it by hand.
TEST_F(RecordCardTest, The740StandsForTheCorporateHeadingWhenTheRenderingSaysSo) {
    const Text record = Titled()
                            .Field("710", u"02", {{'a', u"Институт"}})
                            .Field("740", u"02", {{'a', u"Съезд"}})
                            .BuildText();
    g_collectiveHeadingTag = u"740";
    // Ten characters are the whole heading line: four blanks and the six of "Съезд.". The 710 is
    // in the record as well and must not be the one shown.
    EXPECT_EQ(Narrow(Card(record).substr(0, 10)), Narrow(Line(4, u"Съезд.")));
}

// ---------------------------------------------------------------------------------
// Description and notes.

TEST_F(RecordCardTest, TheIsbnClosesTheDescriptionOrTheNotes) {
    // The same ISBN is rendered twice. With no note it ends the title paragraph. With a 300 it
    // moves behind the note, and the title paragraph closes with its own stop.
    const Sub isbn{'a', u"5-02-000000-1"};
    const Text isbnArea = u"- ISBN 5-02-000000-1.";
    EXPECT_EQ(Narrow(Card(Titled().Field("010", u"  ", {isbn}).BuildText())),
              Narrow(Line(7, u"Заглавие. " + isbnArea)));
    EXPECT_EQ(Narrow(Card(Titled()
                              .Field("010", u"  ", {isbn})
                              .Field("300", u"  ", {{'a', u"Загл. обл."}})
                              .BuildText())),
              Narrow(Line(7, u"Заглавие.") + kCrLf + Line(7, u"Загл. обл. " + isbnArea)));
}

// The 300 and the 327 each open a paragraph. The 320 joins the 327 after ". - " although the
// record holds it as a field of its own, and the 330 gets a paragraph at the end. Elements without
// a closing stop, such as "Ч. 1" and "Аннотация", receive one.
TEST_F(RecordCardTest, A327AndA300MakeTwoNoteParagraphsAndTheNoteListFollowsThe327) {
    const Text record = Titled()
                            .Field("300", u"  ", {{'a', u"Загл. обл."}})
                            .Field("327", u"1 ", {{'a', u"Содерж.: Ч. 1"}})
                            .Field("320", u"  ", {{'a', u"Указ."}})
                            .Field("330", u"  ", {{'a', u"Аннотация"}})
                            .BuildText();
    EXPECT_EQ(Narrow(Card(record)),
              Narrow(Line(7, u"Заглавие.") + kCrLf + Line(7, u"Загл. обл.") + kCrLf +
                     Line(7, u"Содерж.: Ч. 1. - Указ.") + kCrLf + Line(7, u"Аннотация.")));
}

// The 686 counts as the standard's group because its $2 is "oks"; in other tests "rubbk" puts the
// same field under "ББК". The $f of the series is in the record but not in the expected text.
TEST_F(RecordCardTest, AStandardsRecordCarriesItsGroupAfterTheSeries) {
    const Text record = Titled()
                            .Field("105", u"  ", {{'a', u"    l"}})
                            .Field("029", u"1 ", {{'c', u"ГОСТ"}, {'b', u"1"}})
                            .Field("225", u"1 ", {{'a', u"Серия"}, {'f', u"Изд."}})
                            .Field("686", u"  ", {{'a', u"01.140"}, {'2', u"oks"}})
                            .BuildText();
    EXPECT_EQ(Narrow(Card(record)), Narrow(Line(4, u"ГОСТ 1") + kCrLf +
                                           Line(7, u"Заглавие. - (Серия). - Группа 01.140.")));
}

// ---------------------------------------------------------------------------------
// List options and nesting.

TEST_F(RecordCardTest, TheExchangeFundFormShowsOnlyItsShelfMarksAndTheSystematicIndex) {
    // The two 899 fields differ in $b: only the one without it, "КЭВ 12", appears in the exchange
    // form, while "Аб 34" is left out. The 689 and the 686 are both present so that the choice
    // between them shows.
    const Text record = Titled()
                            .Field("899", u"  ", {{'a', u"QXB"}, {'j', u"КЭВ 12"}})
                            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"Аб"}, {'j', u"34"}})
                            .Field("300", u"  ", {{'a', u"Загл. обл."}})
                            .Field("330", u"  ", {{'a', u"Аннотация"}})
                            .Field("689", u"3 ", {{'a', u"Т1"}})
                            .Field("686", u"  ", {{'a', u"Ч51"}, {'2', u"rubbk"}})
                            .BuildText();
    // The plain card serves as contrast: it has the note and the 686 but not the 689. The exchange
    // form below reverses all three, which proves that the option and not the record decides.
    const Text plain = Card(record);
    EXPECT_NE(plain.find(u"ББК  Ч51"), Text::npos);
    EXPECT_NE(plain.find(u"Загл. обл."), Text::npos);
    EXPECT_EQ(plain.find(u"Т1"), Text::npos);

    g_listOptions[ListOption::ExchangeFundForm] = 1;
    // The expected parts are the shelf mark at indent 15, the title, an empty line and the index
    // at indent 7. Comparing the whole card also proves that note, annotation and "ББК" are gone.
    const Text exchangeCard =
        Line(15, u"КЭВ 12") + kCrLf + Line(7, u"Заглавие.") + kCrLf + kCrLf + Line(7, u"Т1");
    EXPECT_EQ(Narrow(Card(record)), Narrow(exchangeCard));
    // With the department form as well the shelf marks end without a separator.
    g_listOptions[ListOption::DepartmentForm] = 1;
    EXPECT_EQ(Narrow(Card(record)), Narrow(exchangeCard));
}

TEST_F(RecordCardTest, ANestedCardHasNoSubjectsNoClassificationAndNoOwnShelfMarksWhenAsked) {
    const Text record = Titled()
                            .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"Аб"}, {'j', u"12"}})
                            .Field("606", u"0 ", {{'a', u"Шахматы"}, {'2', u"QXB-SH1"}})
                            .Field("675", u"  ", {{'a', u"794.1"}})
                            .BuildText();
    // Subject headings are switched on so that their absence from the nested cards comes from
    // nesting and not from the option. The card that is not nested shows them below.
    g_listOptions[ListOption::SubjectHeadings] = 1;
    const Text shelf = Line(15, u"Аб 12") + kCrLf;
    const Text own = Card(record);
    EXPECT_EQ(own.substr(0, shelf.size()), shelf);
    EXPECT_NE(own.find(u"Шахматы"), Text::npos);
    EXPECT_NE(own.find(u"УДК  794.1"), Text::npos);

    // Nesting alone drops subjects and classification but keeps the shelf mark. Only the last
    // argument drops that as well, which leaves the title paragraph alone.
    EXPECT_EQ(Narrow(Card(record, 1, 0)), Narrow(shelf + Line(7, u"Заглавие.")));
    EXPECT_EQ(Narrow(Card(record, 1, 1)), Narrow(Line(7, u"Заглавие.")));
}

// A caller can collect several cards in one text, because the builder adds at the end and puts no
// separator in front. An empty record is not an error: the text stays as it was.
TEST_F(RecordCardTest, TheCardIsAppendedAndAnEmptyRecordGivesNothing) {
    Text out = u"before";
    BuildRecordCard(Titled().BuildText(), out, 0, 0);
    EXPECT_EQ(out, u"before" + Line(7, u"Заглавие."));
    BuildRecordCard(u"", out, 0, 0);
    EXPECT_EQ(out, u"before" + Line(7, u"Заглавие."));
}

// A length of 10 would allow 100 characters if ten times the record length were a limit, yet the
// note alone has 300. Both cards must be equal, and "ББК", which follows the note, shows that the
// end of the card is still there. The builder must also leave g_recordLength alone.
TEST_F(RecordCardTest, ALongCardIsNotCutToTenTimesTheRecordLength) {
    const Text record = Titled()
                            .Field("300", u"  ", {{'a', Text(300, u'ж')}})
                            .Field("686", u"  ", {{'a', u"Ч51"}, {'2', u"rubbk"}})
                            .BuildText();
    g_recordLength = 100000;
    const Text whole = Card(record);
    g_recordLength = 10;
    EXPECT_EQ(Card(record), whole);
    EXPECT_EQ(g_recordLength, 10);
    EXPECT_NE(whole.find(u"ББК  Ч51"), Text::npos);
}

// ---------------------------------------------------------------------------------
// Links.

class RecordCardLinksTest : public RecordCardTest {
  protected:
    // Holds the records among which links are looked up. They are numbered from 1 in the order of
    // Add, and the expected link lists below use these numbers.
    testing::LoadedIndexedRecords files_;
};

// A names B and B names A, so B (number 2) is listed. C also names A, but A does not name C, so
// number 3 must stay out.
TEST_F(RecordCardLinksTest, AReciprocalLinkReachesTheOtherLinksAndAOneSidedOneDoesNot) {
    const Text a = RecordBuilder()
                       .Control("001", u"A")
                       .Field("451", u" 0", {Embedded("001", u"B")})
                       .BuildText();
    const Text b = RecordBuilder()
                       .Control("001", u"B")
                       .Field("421", u" 0", {Embedded("001", u"A")})
                       .BuildText();
    const Text c = RecordBuilder()
                       .Control("001", u"C")
                       .Field("421", u" 0", {Embedded("001", u"A")})
                       .BuildText();
    files_.Add(a);
    files_.Add(b);
    files_.Add(c);
    ClearLinkLists();
    // The text is thrown away: the call is made for g_otherLinks, which the builder fills on the
    // way. The lists are cleared just before, so what they hold comes from this card alone.
    Card(a);
    EXPECT_EQ(LinkedRecordNumbers(g_otherLinks), (std::vector<int>{2}));
}

TEST_F(RecordCardLinksTest, AHostListsItsAnalyticsAndTheirTitlesFollowItsTitle) {
    const Text host = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'1'))
                          .Control("001", u"HOST")
                          .Field("200", u"1 ", {{'a', u"Сборник"}})
                          .BuildText();
    // Builds a part that names its host in a 463. The host itself has no field pointing back, so
    // its analytics can only be found from their side.
    const auto analytic = [](TextView id, TextView title) {
        return RecordBuilder()
            .Leader(LeaderWith(u'a', u'2'))
            .Control("001", id)
            .Field("200", u"1 ", {{'a', Text(title)}})
            .Field("463", u" 0", {Embedded("001", u"HOST")})
            .BuildText();
    };
    files_.Add(host);
    files_.Add(analytic(u"A1", u"Первая"));
    // An unrelated record between the two analytics makes the expected numbers 2 and 4, so a
    // result that merely counted the matches would not pass.
    files_.Add(RecordBuilder().Control("001", u"X").BuildText());
    files_.Add(analytic(u"A2", u"Вторая"));
    // The host has the same leader values as the sets below. With the full description off,
    // nothing but the titles of its analytics can follow its own title.
    g_listOptions[ListOption::FullSetDescription] = 0;
    ClearLinkLists();
    EXPECT_EQ(Narrow(Card(host)), Narrow(Line(7, u"Сборник. Первая. Вторая.")));
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{2, 4}));
}

// ---------------------------------------------------------------------------------
// The volumes of a set.

class SetCardTest : public RecordCardTest {
  protected:
    // The set has no fields that name its volumes. They are found through the 461 each volume
    // carries, so a set's card depends on which records are loaded.
    static Text Set() {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'1'))
            .Control("001", u"SET")
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"1 ", {{'a', u"Собрание"}})
            .BuildText();
    }
    // The card of a volume inside its set's card, after a blank line: its heading (the
    // 740) and its designation, which stands for a title of first indicator 0; neither
    // shelf marks nor a part of the set.
    static Text VolumeCard(TextView designation) {
        // The closing stop is added only where the designation lacks one: "Т. 1" becomes "Т. 1."
        // and "Прил." stays as it is. The designation must not be empty, since back() needs a last
        // character.
        Text opening(designation);
        if (opening.back() != u'.') {
            opening += u'.';
        }
        // The first line break ends the paragraph before and the second makes the blank line. The
        // heading has no closing stop here, unlike the "Съезд." that heads a record's own card.
        return kCrLf + kCrLf + Line(4, u"Съезд") + kCrLf + Line(7, opening);
    }
    // The 461 does two jobs: its embedded 001 ties the volume to the set, and the $v of its
    // embedded 200 gives the designation by which volumes are ordered. The title "Том" never
    // appears in the expected cards because its first indicator is 0.
    static Text Volume(TextView id, TextView designation) {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", id)
            .Field("100", u"  ", {{'a', u"20000101d2000    u  y0rusy0189    ca"}})
            .Field("200", u"0 ", {{'a', u"Том"}})
            .Field("461", u" 0",
                   {Embedded("001", u"SET"),
                    Embedded("200", u"1 ", {{'a', u"Собрание"}, {'v', Text(designation)}})})
            .Field("740", u"02", {{'a', u"Съезд"}})
            .BuildText();
    }
};

TEST_F(SetCardTest, VolumeCardsFollowInTheOrderOfTheirNumbers) {
    // The file order is V3, SET, V1, V2a, V2b, so the set is number 2 and its volumes stand on
    // both sides of it. Sorting by designation gives 3, 4, 5, 1. "Т. 2" and "Вып. 2" both read as
    // 2 and keep their file order.
    LoadedInput input(FileOf({Volume(u"V3", u"Т. 3"), Set(), Volume(u"V1", u"Т. 1"),
                              Volume(u"V2a", u"Т. 2"), Volume(u"V2b", u"Вып. 2")}));
    const Text card = input.Show(2, DisplayMode::Card);
    EXPECT_EQ(Narrow(card),
              Narrow(Line(7, u"Собрание.") + VolumeCard(u"Т. 1") + VolumeCard(u"Т. 2") +
                     VolumeCard(u"Вып. 2") + VolumeCard(u"Т. 3")));
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{3, 4, 5, 1}));
    // The set's own record and values are what the view is left with.
    EXPECT_EQ(OwnIdentifier(g_currentRecord), u"SET");
    // Each volume has a 740, and rendering such a record sets the tag to "740". Finding "710"
    // shows that the set's own value came back after the last volume.
    EXPECT_EQ(g_collectiveHeadingTag, u"710");
    EXPECT_EQ(g_recordLength, static_cast<int>(Set().size()));
}

TEST_F(SetCardTest, DesignationsAreComparedNumberByNumber) {
    // Read as one number, "Т. 1, кн. 2" (12) would come after "Т. 10" and "Т. 2".
    LoadedInput input(
        FileOf({Set(), Volume(u"V10", u"Т. 10"), Volume(u"V12", u"Т. 1, кн. 2"),
                Volume(u"V2", u"Т. 2"), Volume(u"V11", u"Т. 1, кн. 1"), Volume(u"V1", u"Т. 1"),
                Volume(u"VA", u"Прил."), Volume(u"V2b", u"Вып. 2")}));
    const Text card = input.Show(1, DisplayMode::Card);
    EXPECT_EQ(Narrow(card),
              Narrow(Line(7, u"Собрание.") + VolumeCard(u"Прил.") + VolumeCard(u"Т. 1") +
                     VolumeCard(u"Т. 1, кн. 1") + VolumeCard(u"Т. 1, кн. 2") + VolumeCard(u"Т. 2") +
                     VolumeCard(u"Вып. 2") + VolumeCard(u"Т. 10")));
    // The designations read as {}, {1}, {1,1}, {1,2}, {2}, {2}, {10}. A list that is the beginning
    // of another comes first, so "Т. 1" precedes its books and "Прил.", which has no number,
    // leads. The two equal ones stay in file order, 4 before 8.
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{7, 6, 5, 3, 4, 8, 2}));
}

TEST(DesignationNumbersTest, EachRunOfDigitsIsANumber) {
    EXPECT_EQ(DesignationNumbers(u"Т. 1, кн. 2"), (std::vector<int>{1, 2}));
    EXPECT_EQ(DesignationNumbers(u"Ч. 12, вып. 3-4"), (std::vector<int>{12, 3, 4}));
    EXPECT_EQ(DesignationNumbers(u"Т. 10"), (std::vector<int>{10}));
    EXPECT_TRUE(DesignationNumbers(u"Прил.").empty());
    // The list starts with more numbers than the designation holds, so anything left over from an
    // earlier use would show. A designation without digits must empty it too.
    std::vector<int> kept = {7, 8, 9, 10};
    DesignationNumbersInto(u"Т. 1, кн. 2", kept);
    EXPECT_EQ(kept, (std::vector<int>{1, 2})) << "written over, not appended to";
    DesignationNumbersInto(u"Прил.", kept);
    EXPECT_TRUE(kept.empty());
}

TEST_F(SetCardTest, WithoutTheFullSetDescriptionThereAreNoVolumeCards) {
    LoadedInput input(FileOf({Set(), Volume(u"V1", u"Т. 1")}));
    g_listOptions[ListOption::FullSetDescription] = 0;
    EXPECT_EQ(Narrow(input.Show(1, DisplayMode::Card)), Narrow(Line(7, u"Собрание.")));
    // Nested, neither.
    g_listOptions[ListOption::FullSetDescription] = 1;
    // The option is on again here, so it is nesting that keeps the volumes out. Otherwise a set
    // described inside another card would bring its whole list of volumes along.
    EXPECT_EQ(Narrow(Card(Set(), 1, 1)), Narrow(Line(7, u"Собрание.")));
}

TEST_F(SetCardTest, ReadingTheVolumesGivesTheSetsStateBack) {
    LoadedInput input(FileOf({Set(), Volume(u"V1", u"Т. 1")}));
    // The position, length, type and encodings are set to values the loaded file would not give,
    // and the tag to one the volume would change. Each must therefore be saved and put back, not
    // worked out afresh.
    g_inputFile.Seek(3);
    g_recordLength = 12;
    g_collectiveHeadingTag = u"710";
    g_recordTypeCode = u'c';
    g_inputEncoding = kEncodingCp866;
    g_displayEncoding = DisplayEncoding::Dos;
    ClearLinkLists();
    // Calls the builder directly, because RenderRecord would itself set these globals for the set.
    // The volume's text must still come out right although the encoding in force before was
    // another one.
    const Text card = Card(Set());
    EXPECT_NE(card.find(VolumeCard(u"Т. 1")), Text::npos);
    EXPECT_EQ(g_inputFile.Tell(), 3);
    EXPECT_EQ(g_recordLength, 12);
    EXPECT_EQ(g_collectiveHeadingTag, u"710");
    EXPECT_EQ(g_recordTypeCode, u'c');
    EXPECT_EQ(g_inputEncoding, kEncodingCp866);
    EXPECT_EQ(g_displayEncoding, DisplayEncoding::Dos);
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{2}));
}

// The volume's first field claims nine characters but holds "V1" and its terminator. The set's own
// record is sound, yet its card shows the error text in the volume's place and the error flag
// stays set. The faulty volume still counts as linked.
TEST_F(SetCardTest, AVolumeWithAFindingMarksTheSetAsFaulty) {
    RecordBuilder b;
    b.Leader(LeaderWith(u'm', u'2'))
        .Control("001", u"V1")
        .Field("461", u" 0", {Embedded("001", u"SET")})
        .OverrideLength(0, "0009");
    const Text broken = b.BuildText();
    LoadedInput input(FileOf({Set(), broken}));
    const Text card = input.Show(1, DisplayMode::Card);
    EXPECT_NE(card.find(kStructureErrorText), Text::npos);
    EXPECT_EQ(g_recordHasErrors, 1);
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks), (std::vector<int>{2}));
}

// A hundred volumes make a card of more than ten times the set's length. The assertion on the size
// comes first because without it the search for the last volume would prove nothing about a limit.
TEST_F(SetCardTest, VolumeCardsAreNotCutToTheSetsLength) {
    std::vector<Text> records = {Set()};
    for (int k = 1; k <= 100; ++k) {
        records.push_back(
            Volume(u"V" + FromAscii(std::to_string(k)), u"Т. " + FromAscii(std::to_string(k))));
    }
    LoadedInput input(FileOf(records));
    const Text card = input.Show(1, DisplayMode::Card);
    ASSERT_GT(card.size(), 10 * Set().size());
    EXPECT_NE(card.find(VolumeCard(u"Т. 100")), Text::npos);
    EXPECT_EQ(LinkedRecordNumbers(g_multiVolumeLinks).size(), 100u);
}

// ---------------------------------------------------------------------------------
// Real records: the cards the view shows, against texts written from the records.

class RealRecordCardTest : public RecordCardTest {};

TEST_F(RealRecordCardTest, GoldenCards) {
    LoadedInput input(testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO")));
    ASSERT_EQ(input.count(), 81);
    // Keeps the cards to the record itself. Record 2 is a set, and its stored text was written
    // without its volumes.
    g_listOptions[ListOption::FullSetDescription] = 0;
    const std::pair<int, const char*> cases[] = {
        {6, "test1_record06_monograph_card.txt"},
        {2, "test1_record02_set_card.txt"},
        {8, "test1_record08_464_card.txt"},
    };
    for (const auto& [number, file] : cases) {
        SCOPED_TRACE(file);
        Text expected = testing::WithCrLf(sys::DecodeUtf8(
            testing::ReadFileBytes(std::string(VORLANE_TEST_DATA) + "/record_card/" + file)));
        expected.pop_back();  // the file's last line feed
        // Two characters are removed for one line feed, because WithCrLf has turned it into a
        // carriage return and a line feed. A card has no line break at its end.
        expected.pop_back();
        EXPECT_EQ(Narrow(input.Show(number, DisplayMode::Card)), Narrow(expected));
    }
}

}  // namespace
}  // namespace vorlane
