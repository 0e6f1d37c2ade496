// The printed cards of analytic records, on small files of built records loaded as the
// window loads them (link index, record fetcher, input file).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "display/host_lookup.h"
#include "forms/analytic_host.h"
#include "forms/card_builders.h"
#include "forms/form_cards.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/shell_test_support.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::FixtureEncoding;
using testing::RecordBuilder;
using testing::U8;

const Text kCrLf = u"\r\n";

// A record in UTF-8 with the leader positions 7 and 8 given.
RecordBuilder Record(TextView id, char16_t level, char16_t hierarchy) {
    // The leader has its full 24 characters, so positions 7 and 8 can be overwritten in place. The
    // 001 written below is what an embedded 001 in another record's link field has to repeat to
    // find this record.
    Text leader = u"     nam0 22      i 450 ";
    leader[7] = level;
    leader[8] = hierarchy;
    RecordBuilder builder;
    builder.Leader(leader).Control("001", id).Field(
        "100", u"  ", {{'a', u"20200101d2020    k  y0rusy0150    ca"}});
    return builder;
}

// A collection that can be the host of analytics.
RecordBuilder Host(TextView id, TextView title) {
    RecordBuilder builder = Record(id, u'm', u'1');
    builder.Field("200", u"1 ", {{'a', Text(title)}});
    return builder;
}

// An analytic record with its title and author.
RecordBuilder Article(TextView id) {
    RecordBuilder builder = Record(id, u'a', u'2');
    // These fields give the text with which most expected cards begin: the 700 becomes the heading
    // "Иванов, И." and the 200 becomes "Статья / И. Иванов".
    builder.Field("200", u"1 ", {{'a', u"Статья"}, {'f', u"И. Иванов"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И."}});
    return builder;
}

// Takes built records through the steps that a shown record goes through. Load writes them to a
// file and indexes it, Shown makes one of them the current record, and Form or Gather then runs a
// whole form or the host step alone. Results come back partly as a return value and partly in
// globals such as g_analyticLinks and g_cardShelfMarks, which a test has to read before its next
// Form or Gather call.
class AnalyticFormCardTest : public testing::LoadedFileTest {
  protected:
    void SetUp() override {
        LoadedFileTest::SetUp();
        // Some tests switch a list option on and do not switch it off again. Zeroing them all here
        // keeps the tests independent of the order in which they run.
        for (int& option : g_listOptions) {
            option = 0;
        }
        g_collectiveHeadingTag = u"710";
    }
    void TearDown() override {
        ClearLinkLists();
        // Tests set the display mode to suit their card, so it goes back to one fixed value before
        // the base class closes down.
        g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
        LoadedFileTest::TearDown();
    }

    // Records are numbered from 1 in the order of the list: with {Host, Article} the article is
    // record 2, and that is the number passed to Form and Gather and found in the link lists.
    void Load(const std::vector<RecordBuilder>& records) {
        std::vector<std::string> bytes;
        for (const RecordBuilder& record : records) {
            bytes.push_back(record.BuildBytes(FixtureEncoding::kUtf8));
        }
        LoadRecords(bytes);
    }

    // Record n as the window holds it when it is shown: read, with its length in force
    // and the input file at its offset.
    RecordText Shown(int n) {
        RecordText record;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // reported and the function goes on with whatever record holds.
        EXPECT_TRUE(FetchIndexedRecord(LoadedIndex(), n, record));
        const RecordOffsetEntry entry = LoadedIndex()->OffsetOf(n);
        // Length and position are set after the fetch, so they describe record n whatever the
        // fetch itself left in them.
        g_recordLength = entry.length;
        g_inputFile.Seek(entry.offset);
        return record;
    }

    // The cards of a form for record n; the borrowed globals are checked after it.
    Text Form(int n, TextView code) {
        // The length and the position are noted after Shown has set them and before the build. A
        // build reads host records through the same file and the same length global, so it has to
        // put both back for the caller.
        const RecordText record = Shown(n);
        const int length = g_recordLength;
        const auto position = g_inputFile.Tell();
        // Emptying the lists before the build means that the numbers a test reads afterwards come
        // from this form alone.
        ClearLinkLists();
        Text out;
        BuildFormCards(record, code, out);
        EXPECT_EQ(g_cardWidth, kViewCardWidth) << U8(code);
        EXPECT_EQ(g_recordLength, length) << U8(code);
        EXPECT_EQ(g_inputFile.Tell(), position) << U8(code);
        return out;
    }

    // Runs the host step without printing a card, so a test can look at the separate pieces
    // (description, pages, series, shelf marks) before they are joined. The host structure is new
    // on each call, and the link lists are emptied as in Form.
    AnalyticHostInfo Gather(int n, PrintedAnalyticCard card) {
        const RecordText record = Shown(n);
        const int length = g_recordLength;
        ClearLinkLists();
        AnalyticHostInfo host;
        GatherPrintedAnalyticHost(record, card, host);
        EXPECT_EQ(g_recordLength, length);
        return host;
    }
};

// --- The punctuation pieces.

TEST(AnalyticPunctuationTest, ElementsJoinWithOneSeparatorAndOneStop) {
    struct Case {
        Text text, element, joined;
    };
    // The rows cover the ways in which a stop or a dash could be doubled. "Журнал. " loses its
    // blank and keeps its one stop; "Журнал" gains a stop; "Журнал?" needs none, as the question
    // mark closes it. An element that brings its own "- " does not get a second dash, and at the
    // start of an empty text it loses the one it has. An empty element, or one that is just a
    // dash, leaves the text as it was, trailing blank included.
    const Case cases[] = {
        {u"Журнал. ", u"С. 5-10", u"Журнал. - С. 5-10"},
        {u"Журнал", u"- С. 5-10. ", u"Журнал. - С. 5-10."},
        {u"Журнал?", u"С. 5", u"Журнал? - С. 5"},
        {u"", u"- М., 2000. ", u"М., 2000."},
        {u"Журнал. ", u"", u"Журнал. "},
        {u"Журнал. ", u"- ", u"Журнал. "},
    };
    for (const Case& c : cases) {
        Text text = c.text;
        AppendCardElement(text, c.element);
        EXPECT_EQ(text, c.joined) << U8(c.text) << " + " << U8(c.element);
    }
    Text entry = u"Журнал. ";
    // The new element goes in front, with the separator between the two, and the blank at the end
    // of the old entry is dropped.
    PrependCardElement(entry, u"М., 2000. ");
    EXPECT_EQ(entry, u"М., 2000. - Журнал.");
}

TEST(AnalyticPunctuationTest, PlaceAndDate) {
    // The formatter closes a place with ". " unless it ends with its own stop, which
    // an abbreviated place keeps.
    EXPECT_EQ(PlaceAndDate(u"М.", u"2000. "), u"М., 2000");
    // Here the stop is the formatter's and gives way to the comma, whereas "М." above keeps its
    // own.
    EXPECT_EQ(PlaceAndDate(u"Москва. ", u"2000. "), u"Москва, 2000");
    EXPECT_EQ(PlaceAndDate(u"", u"2000. "), u"2000");
    EXPECT_EQ(PlaceAndDate(u"Москва. ", u""), u"Москва");
    // A date part that opens with " : " carries the publisher, so no comma is put before it.
    // Without a place, as in the next case, the colon goes too, since nothing stands before it.
    EXPECT_EQ(PlaceAndDate(u"М.", u" : Наука, 2000. "), u"М. : Наука, 2000");
    EXPECT_EQ(PlaceAndDate(u"", u" : Наука, 2000. "), u"Наука, 2000");
    EXPECT_EQ(PlaceAndDate(u"", u""), u"");
}

TEST(AnalyticPunctuationTest, OnePairOfParenthesesAndMarksKeptApart) {
    // The closing stop and blank are removed before the parentheses go on. Text already in
    // parentheses stays as it is, also when it is made of two groups, and empty text does not
    // become an empty pair.
    EXPECT_EQ(SeriesInParentheses(u"Труды ; 5. "), u"(Труды ; 5)");
    EXPECT_EQ(SeriesInParentheses(u"(Труды ; 5)"), u"(Труды ; 5)");
    EXPECT_EQ(SeriesInParentheses(u"(А)(Б)"), u"(А)(Б)");
    EXPECT_EQ(SeriesInParentheses(u""), u"");

    Text list;
    // A comma between two marks within one argument turns into a semicolon, so the finished list
    // has the same separator whether marks came together or one call at a time. The slash inside
    // "А1/2" is part of the mark and stays.
    JoinShelfMarks(list, u"ОФ А1/2,  ОФ Б3");
    JoinShelfMarks(list, u"ХР В4");
    EXPECT_EQ(list, u"ОФ А1/2;  ОФ Б3;  ХР В4");
}

// --- The host step.

TEST_F(AnalyticFormCardTest, AHostOfTheFileIsReadAndItsNumberLinked) {
    Load({Host(u"C1", u"Сборник").Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}}),
          Article(u"A1").Field("463", u" 1", {Embedded("001", u"C1")})});
    for (PrintedAnalyticCard card :
         {PrintedAnalyticCard::kMapCatalogue, PrintedAnalyticCard::kSubjectOrTopographic,
          PrintedAnalyticCard::kCommonTitle}) {
        const AnalyticHostInfo host = Gather(2, card);
        EXPECT_EQ(host.hostSource, kLinkSourceFile);
        EXPECT_EQ(host.hostDescriptions, u"Сборник. - М., 2001");
        EXPECT_EQ(host.hostDescribed, 1);
        // The list holds record numbers, not identifiers: C1 was loaded first and is therefore 1.
        // It appears once for each card kind because Gather empties the list before every run.
        EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    }
    // The general part-and-host card takes the publisher with the date.
    EXPECT_EQ(Gather(2, PrintedAnalyticCard::kPartAndHost).hostDescriptions,
              u"Сборник. - М., 2001");
}

TEST_F(AnalyticFormCardTest, HostsNotFoundAndLinksWithoutIdentifierAddNothing) {
    // The article has five 463 links, of which the first and the last lead to a record. Between
    // them stand a link without a 001, one whose identifier is not in the file and one whose
    // identifier is empty.
    Load({Host(u"H1", u"Первый")
              .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}}),
          Host(u"H2", u"Второй")
              .Field("210", u"  ", {{'a', u"СПб."}, {'d', u"2001"}})
              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ХР"}, {'j', u"Б2"}}),
          Article(u"A1")
              .Field("463", u" 1", {Embedded("001", u"H1")})
              .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Без номера"}})})
              .Field("463", u" 1", {Embedded("001", u"NONE")})
              .Field("463", u" 1", {Embedded("001", u"")})
              .Field("463", u" 1", {Embedded("001", u"H2")})});
    const AnalyticHostInfo host = Gather(3, PrintedAnalyticCard::kMapCatalogue);
    // No separator for the host that is not there, no second copy of the first host for
    // the link without an identifier of its own; the same date printed once.
    EXPECT_EQ(host.hostDescriptions, u"Первый. - М., 2001; Второй.");
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{1, 2}));
    // The marks of the two hosts stay two marks.
    EXPECT_EQ(host.hostShelfMarks, u"ОФ А1;  ХР Б2");
    // The flag records that the marks were taken from the hosts and are not the article's own.
    EXPECT_EQ(host.shelfMarksFromHost, 1);
}

TEST_F(AnalyticFormCardTest, EachHostsSeriesIsCollectedOnce) {
    Load({Host(u"H1", u"Первый")
              .Field("225", u"1 ", {{'a', u"Серия"}})
              .Field("225", u"1 ", {{'a', u"Подсерия"}}),
          Host(u"H2", u"Второй").Field("225", u"1 ", {{'a', u"Другая"}}),
          Article(u"A1")
              .Field("463", u" 1", {Embedded("001", u"H1")})
              .Field("463", u" 1", {Embedded("001", u"H2")})});
    // The common-title card takes both series of the first host, each in its own parentheses. The
    // map card takes just the first one and leaves it bare at this stage. Neither result has the
    // second host's "Другая".
    EXPECT_EQ(Gather(3, PrintedAnalyticCard::kCommonTitle).hostSeries, u"(Серия)(Подсерия)");
    EXPECT_EQ(Gather(3, PrintedAnalyticCard::kMapCatalogue).hostSeries, u"Серия");
}

TEST_F(AnalyticFormCardTest, TheSubjectCardTakesTheSeriesOfALinkWithPublicationDataOnly) {
    Load({Article(u"A1").Field("463", u" 1",
                               {Embedded("200", u"1 ", {{'a', u"Вестник"}}),
                                Embedded("225", u"1 ", {{'a', u"Труды"}})}),
          Article(u"A2").Field("463", u" 1",
                               {Embedded("200", u"1 ", {{'a', u"Вестник"}}),
                                Embedded("210", u"  ", {{'a', u"Казань"}, {'d', u"1980"}}),
                                Embedded("225", u"1 ", {{'a', u"Труды"}})})});
    // The two articles differ in the embedded 210 alone. For the subject card its absence in A1
    // drops the series, while the map card takes the series without it.
    EXPECT_EQ(Gather(1, PrintedAnalyticCard::kMapCatalogue).hostSeries, u"Труды");
    EXPECT_EQ(Gather(1, PrintedAnalyticCard::kSubjectOrTopographic).hostSeries, u"");
    EXPECT_EQ(Gather(2, PrintedAnalyticCard::kSubjectOrTopographic).hostSeries, u"Труды");
}

TEST_F(AnalyticFormCardTest, TheGeneralFormsJoinTheSetsShelfMarksToTheHosts) {
    // A set and a volume are both built with hierarchy 2 and a 461 of their own. The set's 461
    // names T1, which is not loaded; the volume's names S1. The article points at the set by its
    // 461 and at the volume by its 463.
    Load({Record(u"S1", u'm', u'2')
              .Field("200", u"1 ", {{'a', u"Собрание"}})
              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ХР"}, {'j', u"С9"}})
              .Field("461", u" 1", {Embedded("001", u"T1")}),
          Record(u"V1", u'm', u'2')
              .Field("200", u"1 ", {{'a', u"Том"}})
              .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"В1"}})
              .Field("461", u" 1", {Embedded("001", u"S1")}),
          Article(u"A1")
              .Field("461", u" 1", {Embedded("001", u"S1")})
              .Field("463", u" 1", {Embedded("001", u"V1")})});
    const AnalyticHostInfo maps = Gather(3, PrintedAnalyticCard::kMapCatalogue);
    EXPECT_EQ(maps.hostShelfMarks, u"ОФ В1");
    EXPECT_EQ(maps.setShelfMarks, u"ХР С9");
    // The general card puts the set's mark in front of the host's and leaves the set's own field
    // empty, so the mark is held in one place. The map card keeps the two apart.
    const AnalyticHostInfo general = Gather(3, PrintedAnalyticCard::kPartAndHost);
    EXPECT_EQ(general.hostShelfMarks, u"ХР С9;  ОФ В1");
    EXPECT_EQ(general.setShelfMarks, u"");
}

// --- The cards.

TEST_F(AnalyticFormCardTest, AnEmptyRecordGivesNothing) {
    // The values planted in out and in the two layout globals show that a builder given an empty
    // record returns without adding text and without leaving its own layout behind.
    g_cardIndent = 7;
    g_shelfMarkColumnWidth = 9;
    Text out = u"x";
    BuildMapCatalogueAnalyticCard(u"", 1, 0, 0, u"", u"", 0, out);
    BuildSubjectCatalogueAnalyticCard(u"", 1, 0, 0, u"", u"", 0, out);
    BuildCatalogueAnalyticCardWithCommonTitle(u"", 1, 1, 0, u"", u"", 0, out);
    BuildCatalogueAnalyticCardWithoutCommonTitle(u"", 1, 1, 0, u"", u"", 0, out);
    EXPECT_EQ(out, u"x");
    EXPECT_EQ(g_cardIndent, 7);
    EXPECT_EQ(g_shelfMarkColumnWidth, 9);
}

// A card's text as one line: line ends and runs of blanks become one blank, the
// justification's blanks too.
Text Flat(TextView card) {
    Text flat;
    for (char16_t c : card) {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n';
        if (blank) {
            // A blank is added only after some text that does not end in one, which removes
            // leading blanks and shortens runs. "  И.\r\n   Статья " becomes "И. Статья". Since
            // line breaks and indents vanish here, tests of the layout look at the card itself.
            if (!flat.empty() && flat.back() != u' ') {
                flat += u' ';
            }
        } else {
            flat += c;
        }
    }
    while (!flat.empty() && flat.back() == u' ') {
        flat.pop_back();
    }
    return flat;
}

TEST_F(AnalyticFormCardTest, ARegisteredHostGivesItsBriefAfterTheParts) {
    Load({Host(u"C1", u"Сборник").Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}}),
          Article(u"A1").Field("463", u" 1", {Embedded("001", u"C1")})});
    const Text card = Form(2, u"KRT_OMA");
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    // No shelf mark: line 1 of 53 blanks, every line moved right by 6.
    EXPECT_EQ(card.substr(0, 55), Text(53, u' ') + kCrLf);
    // Of the 10 blanks before the heading 6 come from the move to the right, which leaves 4 for
    // the heading's own indent.
    EXPECT_EQ(card.substr(55, 11), Text(10, u' ') + u"И");
    EXPECT_EQ(Flat(card), u"Иванов, И. Статья / И. Иванов // Сборник. - М., 2001.");
    // These values stay behind after the form is built. The width in use is not among them: Form
    // has already checked that it is back at the view width.
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);
    EXPECT_EQ(g_savedCardWidth, 49);
}

TEST_F(AnalyticFormCardTest, WithoutHostOrSetThePartAlone) {
    Load({Article(u"A1").Field("225", u"1 ", {{'a', u"Своя серия"}})});
    for (const TextView code : {u"KRT_OMA", u"KRT_OMTP"}) {
        const Text card = Form(1, code);
        // The article's own series is not printed on these cards when there is no host. With a
        // host it is, as the second article of the two-hosts test shows.
        EXPECT_EQ(Flat(card), u"Иванов, И. Статья / И. Иванов.") << U8(card);
    }
    EXPECT_TRUE(g_analyticLinks.empty());
}

TEST_F(AnalyticFormCardTest, TheLinkFieldRoute) {
    // Three kinds of 463: an unknown identifier with a description beside it, a description
    // without an identifier, and an unknown identifier alone.
    Load({Article(u"A1")
              .Field("215", u"  ", {{'a', u"С. 1-2"}})
              .Field("463", u" 1",
                     {Embedded("001", u"X9"),
                      Embedded("200", u"1 ", {{'a', u"Журнал"}, {'v', u"С. 5-10"}}),
                      Embedded("210", u"  ", {{'a', u"М."}, {'d', u"2003"}})}),
          Article(u"A2")
              .Field("215", u"  ", {{'a', u"С. 1-2"}})
              .Field("463", u" 1",
                     {Embedded("200", u"1 ", {{'a', u"Журнал"}}),
                      Embedded("215", u"  ", {{'a', u"С. 7-9"}})}),
          Article(u"A3").Field("463", u" 1", {Embedded("001", u"X9")})});
    const AnalyticHostInfo host = Gather(1, PrintedAnalyticCard::kMapCatalogue);
    EXPECT_EQ(host.hostSource, kLinkSourceEmbedded) << "an unknown identifier with a 200";
    EXPECT_EQ(host.pages, u"С. 5-10");
    // A host described by embedded fields has no record in the file, so there is no number to put
    // in the list.
    EXPECT_TRUE(g_analyticLinks.empty());
    // An unknown identifier without an embedded 200: no host text at all.
    const AnalyticHostInfo none = Gather(3, PrintedAnalyticCard::kMapCatalogue);
    // The source still says file although no record was found, because there was no embedded 200
    // to turn to. It is hostDescribed, being 0, that tells that there is no host text, and the
    // card then ends after the part.
    EXPECT_EQ(none.hostSource, kLinkSourceFile);
    EXPECT_EQ(none.hostDescribed, 0);
    EXPECT_EQ(Flat(Form(3, u"KRT_OMA")), u"Иванов, И. Статья / И. Иванов.");

    // The $v stands for the part's own extent, after the host only: the host's place and
    // date, then the $v.
    EXPECT_EQ(Flat(Form(1, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов // Журнал. - М., 2003. - С. 5-10.");
    // Without a $v the embedded extent ends the entry and the part keeps its own.
    EXPECT_EQ(Flat(Form(2, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов. - С. 1-2 // Журнал. - С. 7-9.");
}

TEST_F(AnalyticFormCardTest, ASetAndAHostFromTheEmbeddedFields) {
    Load({Article(u"A1")
              .Field("461", u" 1",
                     {Embedded("200", u"1 ", {{'a', u"Труды"}}),
                      Embedded("210", u"  ", {{'a', u"Казань"}, {'d', u"1980"}}),
                      Embedded("011", u"  ", {{'a', u"0000-0001"}})})
              .Field("463", u" 1",
                     {Embedded("200", u"1 ", {{'a', u"Вып. 3"}}),
                      Embedded("210", u"  ", {{'a', u"Казань"}, {'d', u"1981"}})})});
    // The set opens the host part with its title and publication data. The host follows with its
    // own publication data before its title, printed because 1981 differs from the set's 1980. The
    // ISSN comes from the set's 011 and closes the entry, after the host.
    EXPECT_EQ(Flat(Form(1, u"KRT_OMTP")),
              u"Иванов, И. Статья / И. Иванов // Труды. - Казань, 1980. - Казань, 1981. - Вып. "
              u"3. - ISSN 0000-0001.");
}

TEST_F(AnalyticFormCardTest, TheSetOfTheFileAndItsVolumeGivePublicationDataOnce) {
    Load({Record(u"S1", u'm', u'2')
              .Field("011", u"  ", {{'a', u"1234-5678"}})
              .Field("200", u"1 ", {{'a', u"Собрание"}})
              .Field("210", u"  ", {{'a', u"Л."}, {'d', u"1990"}})
              .Field("225", u"1 ", {{'a', u"Классики"}})
              .Field("461", u" 1", {Embedded("001", u"T1")}),
          Record(u"V1", u'm', u'2')
              .Field("200", u"1 ", {{'a', u"Т. 2"}})
              .Field("210", u"  ", {{'a', u"Л."}, {'d', u"1990"}})
              .Field("461", u" 1", {Embedded("001", u"S1")}),
          Record(u"V2", u'm', u'2')
              .Field("200", u"1 ", {{'a', u"Т. 3"}})
              .Field("210", u"  ", {{'a', u"М."}, {'d', u"1991"}})
              .Field("461", u" 1", {Embedded("001", u"S1")}),
          Article(u"A1")
              .Field("461", u" 1", {Embedded("001", u"S1")})
              .Field("463", u" 1", {Embedded("001", u"V1")}),
          Article(u"A2")
              .Field("461", u" 1", {Embedded("001", u"S1")})
              .Field("463", u" 1", {Embedded("001", u"V2")})});
    // The volume's place and date equal the set's, "Л., 1990", so they are printed once, with the
    // set. The series and the ISSN belong to the set too but wait until the volume has been named.
    EXPECT_EQ(Flat(Form(4, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов // Собрание. - Л., 1990. - Т. 2. - (Классики). - "
              u"ISSN 1234-5678.");
    // The list has the volume, record 2, and not the set, record 1, although both were read from
    // the file.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{2});
    // Other publication data of the volume lead its entry, after the set's.
    EXPECT_EQ(Flat(Form(5, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов // Собрание. - Л., 1990. - М., 1991. - Т. 3. - "
              u"(Классики). - ISSN 1234-5678.");
}

TEST_F(AnalyticFormCardTest, TwoHostsWithOneDateAndTheSeries) {
    Load({Host(u"H1", u"Первый")
              .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
              .Field("225", u"1 ", {{'a', u"Серия"}, {'v', u"5"}}),
          Host(u"H2", u"Второй").Field("210", u"  ", {{'a', u"СПб."}, {'d', u"2001"}}),
          Article(u"A1")
              .Field("463", u" 1", {Embedded("001", u"H1")})
              .Field("463", u" 1", {Embedded("001", u"H2")}),
          Article(u"A2")
              .Field("225", u"1 ", {{'a', u"Своя"}})
              .Field("463", u" 1", {Embedded("001", u"H1")})});
    // The series is the first host's, yet it stands after both hosts. Its $v is joined to the
    // title as " ; 5" inside the parentheses.
    EXPECT_EQ(Flat(Form(3, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов // Первый. - М., 2001; Второй. - (Серия ; 5).");
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{1, 2}));
    // The article's own series comes before the host's, each in its own parentheses but under a
    // single dash.
    EXPECT_EQ(Flat(Form(4, u"KRT_OMA")),
              u"Иванов, И. Статья / И. Иванов // Первый. - М., 2001. - (Своя)(Серия ; 5).");
}

TEST_F(AnalyticFormCardTest, ALongCardIsNotCut) {
    // The host read last is short; the part's card is many times its length.
    Text title;
    // 300 times 6 characters and the final 5 make a title of 1805 characters, against a host
    // record of little more than a hundred bytes.
    for (int k = 0; k < 300; ++k) {
        title += u"слово ";
    }
    title += u"конец";
    Load({Host(u"C1", u"С"), Record(u"A1", u'a', u'2')
                                 .Field("200", u"1 ", {{'a', title}})
                                 .Field("463", u" 1", {Embedded("001", u"C1")})});
    const Text card = Flat(Form(2, u"KRT_OMA"));
    EXPECT_GT(card.size(), 10 * LoadedIndex()->OffsetOf(1).length);
    // If the card were limited by the length of the record read last, its end would be lost.
    // Looking for the last word of the title together with the host after it shows that both got
    // through.
    EXPECT_NE(card.find(u"конец // С."), Text::npos);
}

TEST_F(AnalyticFormCardTest, HostShelfMarksReplaceTheOwnAndASetGivesItsMarks) {
    Load(
        {Host(u"H1", u"Сборник").Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А1"}}),
         Host(u"H2", u"Другой").Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ХР"}, {'j', u"Б2"}}),
         Record(u"S1", u'm', u'2')
             .Field("200", u"1 ", {{'a', u"Собрание"}})
             .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ХР"}, {'j', u"С9"}})
             .Field("461", u" 1", {Embedded("001", u"T1")}),
         Record(u"V1", u'm', u'2')
             .Field("200", u"1 ", {{'a', u"Том"}})
             .Field("461", u" 1", {Embedded("001", u"S1")}),
         Article(u"A1")
             .Field("852", u"  ", {{'a', u"QXB"}, {'b', u"ЧЗ"}, {'j', u"Н1"}, {'m', u"примечание"}})
             .Field("463", u" 1", {Embedded("001", u"H1")})
             .Field("463", u" 1", {Embedded("001", u"H2")}),
         Article(u"A2")
             .Field("461", u" 1", {Embedded("001", u"S1")})
             .Field("463", u" 1", {Embedded("001", u"V1")})});
    // Two host marks: a paragraph of two marks, no copy note.
    const Text two = Form(5, u"KRT_OMA");
    // 7 blanks, the 13 characters of the two marks and two line ends make the 24 characters
    // compared. The article's own mark from the 852 is not there.
    EXPECT_EQ(two.substr(0, 24), Text(7, u' ') + u"ОФ А1;  ХР Б2" + kCrLf + kCrLf) << U8(two);
    EXPECT_NE(Flat(two).find(u"// Сборник; Другой."), Text::npos) << U8(two);
    // A copy note is printed in braces, so the absence of a brace shows that the $m of the
    // article's 852 was left out along with its mark.
    EXPECT_EQ(two.find(u"{"), Text::npos);
    EXPECT_EQ(g_cardShelfMarks, u"ОФ А1;  ХР Б2");
    // The set read from the file gives its mark when the host gives none.
    Form(6, u"KRT_OMA");
    // The volume V1 has no 899, so the mark of S1, named by the 461, takes its place. The column
    // width of 5 agrees with the length of "ХР С9".
    EXPECT_EQ(g_cardShelfMarks, u"ХР С9");
    EXPECT_EQ(g_shelfMarkColumnWidth, 5);
}

TEST_F(AnalyticFormCardTest, OwnShelfMarkInTheColumnWithCopyNotes) {
    Load({Article(u"A1").Field(
        "852", u"  ", {{'a', u"QXB"}, {'b', u"ЧЗ"}, {'j', u"Н1/2"}, {'m', u"прим"}, {'t', u"3"}})});
    const Text oma = Form(1, u"KRT_OMA");
    // The numerator, the dash run with nothing after it, the denominator and the
    // heading beside it.
    EXPECT_EQ(oma.substr(0, 5), u"   Н1");
    EXPECT_NE(oma.find(kCrLf + u"ЧЗ ——   " + kCrLf), Text::npos) << U8(oma);
    EXPECT_NE(oma.find(kCrLf + u"   2     Иванов"), Text::npos) << U8(oma);
    // This form sets the copy note and the {3} from $t apart with an empty line. The topographic
    // form below prints them on consecutive lines, which is why both the order and the line ends
    // are compared.
    EXPECT_NE(oma.find(u"}" + kCrLf + kCrLf + Text(7, u' ') + u"{3}"), Text::npos) << U8(oma);
    EXPECT_NE(oma.find(kCrLf + kCrLf + Text(7, u' ') + u"{прим}"), Text::npos) << U8(oma);
    const Text topographic = Form(1, u"KRT_OMTP");
    EXPECT_NE(topographic.find(u"{прим}" + kCrLf + Text(7, u' ') + u"{3}"), Text::npos)
        << U8(topographic);
    // The general forms print the copy note only.
    const Text general = Form(1, u"KRT_DUL");
    EXPECT_NE(general.find(u"{прим}"), Text::npos) << U8(general);
    EXPECT_EQ(general.find(u"{3}"), Text::npos) << U8(general);
}

TEST_F(AnalyticFormCardTest, HeadingsOfTheAnalyticCards) {
    Load({Record(u"A1", u'a', u'2')
              .Field("200", u"1 ", {{'a', u"Отчет"}})
              .Field("720", u" 1", {{'a', u"Петровы"}}),
          Record(u"A2", u'a', u'2')
              .Field("200", u"1 ", {{'a', u"Устав"}})
              .Field("500", u"11", {{'a', u"Устав общий"}})
              .Field("710", u"02", {{'a', u"Общество"}})});
    // With neither a 700 nor a 710 in the record, the family name of the 720 heads the card. In
    // the second record the corporate heading is followed by the uniform title from the 500, and
    // then comes the title proper.
    EXPECT_EQ(Flat(Form(1, u"KRT_OMA")), u"Петровы. Отчет.");
    EXPECT_EQ(Flat(Form(2, u"KRT_OMA")), u"Общество. Устав общий Устав.");
}

TEST_F(AnalyticFormCardTest, SubjectFormGivesOneCardPerHeading) {
    Load({Article(u"A1")
              .Field("606", u"  ", {{'a', u"История"}, {'2', u"QXB-SH1"}})
              .Field("606", u"  ", {{'a', u"Право"}, {'2', u"QXB-SH1"}}),
          Article(u"A2")});
    const Text cards = Form(1, u"KRT_ZB");
    const size_t feed = cards.find(g_formFeed);
    ASSERT_NE(feed, Text::npos) << U8(cards);
    // Both cards come from the same record, and their subject headings are not printed while the
    // option is off, so the texts on the two sides of the form feed are equal. The next check
    // rules out a second feed.
    EXPECT_EQ(cards.substr(0, feed), cards.substr(feed + g_formFeed.size()));
    EXPECT_EQ(cards.find(g_formFeed, feed + 1), Text::npos);
    EXPECT_EQ(cards.find(u"ИСТОРИЯ"), Text::npos) << "subject headings shown on option only";
    // This form is driven by the 606 fields: an article without one gives no card at all.
    EXPECT_TRUE(Form(2, u"KRT_ZB").empty());

    g_listOptions[ListOption::SubjectHeadings] = 1;
    // With the option on, the two headings are printed in capitals on one card, joined by " + ".
    // The option stays set until the next SetUp.
    EXPECT_NE(Flat(Form(1, u"KRT_OMA")).find(u"Иванов. ИСТОРИЯ + ПРАВО"), Text::npos);
}

TEST_F(AnalyticFormCardTest, AHostWhoseBriefIsEmptyIsANestedCard) {
    Load({Record(u"H1", u'm', u'1').Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}}),
          Article(u"A1").Field("463", u" 1", {Embedded("001", u"H1")})});
    const Text card = Flat(Form(2, u"KRT_OMA"));
    EXPECT_NE(card.find(u"М., 2001"), Text::npos) << U8(card);
    // The host has no 200 and therefore no brief to put after "//". Its data come as a card of its
    // own in front of the article's, so the date has to be found before the author.
    EXPECT_LT(card.find(u"2001"), card.find(u"Иванов")) << U8(card);
    EXPECT_EQ(card.find(u"//"), Text::npos) << U8(card);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1})
        << "the nested card leaves the analytic's host";
}

TEST_F(AnalyticFormCardTest, CommonTitleTakesWhatThePartLacksFromTheHost) {
    Load({Host(u"C1", u"Сборник")
              .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}})
              .Field("225", u"1 ", {{'a', u"Серия один"}})
              .Field("225", u"1 ", {{'a', u"Серия два"}}),
          Article(u"A1")
              .Field("300", u"  ", {{'a', u"Примечание"}})
              .Field("463", u" 1", {Embedded("001", u"C1")})
              .Field("701", u" 1", {{'a', u"Петров"}, {'b', u"П."}})});
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    // The article has neither a 210 nor a 225, so the publication data, publisher included, and
    // both series are the host's. They go in at the places the part's own would have, before its
    // note, and no "//" follows because the host is not named.
    EXPECT_EQ(Flat(Form(2, u"KRT_FEL")),
              u"Иванов, И. Статья / И. Иванов. - М. : Наука, 2001. - (Серия один)(Серия два). "
              u"Примечание.");
    // This form adds the tracing of the 701 after the note, numbered with a Roman numeral.
    const Text traced = Flat(Form(2, u"KRT_DUL"));
    EXPECT_NE(traced.find(u"Примечание. I. Петров"), Text::npos) << U8(traced);
}

TEST_F(AnalyticFormCardTest, PartAndHostOfTheGeneralForms) {
    Load({Host(u"C1", u"Сборник")
              .Field("029", u"1 ", {{'b', u"123"}, {'c', u"RU"}})
              .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}})
              .Field("215", u"  ", {{'a', u"300 с."}})
              .Field("225", u"1 ", {{'a', u"Серия"}}),
          Host(u"C2", u"Другой"),
          Article(u"A1")
              .Field("210", u"  ", {{'a', u"Казань"}, {'d', u"1999"}})
              .Field("215", u"  ", {{'a', u"С. 5-10"}})
              .Field("423", u" 1", {Embedded("001", u"C1")})
              .Field("463", u" 1", {Embedded("001", u"C2")})});
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    // The 423 sends the record to the part and host card, which finds its host by it;
    // the part's 210 and 215 are not printed, its extent is the place in the host.
    EXPECT_EQ(Flat(Form(3, u"KRT_FEL")),
              u"Иванов, И. Статья / И. Иванов // RU 123. Сборник. - М. : Наука, 2001. - С. "
              u"5-10. - (Серия).");
    // The host is record 1, named by the 423. Record 2, named by the 463, is not read as a host
    // here.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
}

TEST_F(AnalyticFormCardTest, TheGeneralFormsOnTheLinkFieldRoute) {
    Load({Article(u"A1")
              .Field("215", u"  ", {{'a', u"С. 1-2"}})
              .Field("463", u" 1",
                     {Embedded("200", u"1 ", {{'a', u"Журнал"}, {'v', u"С. 5-10"}}),
                      Embedded("210", u"  ", {{'a', u"М."}, {'d', u"2003"}}),
                      Embedded("225", u"1 ", {{'a', u"Серия журнала"}})}),
          Article(u"A2").Field(
              "423", u" 1", {Embedded("001", u"X9"), Embedded("200", u"1 ", {{'a', u"Другое"}})})});
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    // Of the host the publication data (the part has none of its own), the $v in place
    // of the part's extent, and the series.
    EXPECT_EQ(Flat(Form(1, u"KRT_FEL")),
              u"Иванов, И. Статья / И. Иванов. - М., 2003. - С. 5-10. - (Серия журнала).");
    // A 423 whose host is described by its embedded fields: the part alone.
    EXPECT_EQ(Flat(Form(2, u"KRT_FEL")), u"Иванов, И. Статья / И. Иванов.");
}

// A journal article whose journal is not in the file: the 463's title and publication
// data stand in for the journal's, so that every card says where and when the part was
// published, and the part's place in the issue stands once, after the journal.
TEST_F(AnalyticFormCardTest, AJournalNotInTheFileIsDescribedWithItsDate) {
    Load({Article(u"A1").Field(
        "463", u" 1",
        {Embedded("001", u"J1"), Embedded("200", u"1 ", {{'a', u"Смена"}, {'v', u"N 1"}}),
         Embedded("210", u"  ", {{'d', u"2009"}}), Embedded("215", u"  ", {{'a', u"С. 5-10"}})})});
    // The $v and the embedded extent are both printed here, the issue number first and then the
    // pages. The 210 has a date and no place, so "2009" stands alone without a comma.
    const Text partAndHost = u"Иванов, И. Статья / И. Иванов // Смена. - 2009. - N 1. - С. 5-10.";
    for (const TextView code : {u"KRT_OMA", u"KRT_OMTP"}) {
        EXPECT_EQ(Flat(Form(1, code)), partAndHost) << U8(code);
    }
    g_analyticDisplayMode = AnalyticDisplayMode::WithoutCommonTitle;
    EXPECT_EQ(Flat(Form(1, u"KRT_DUL")), partAndHost);
    // The common-title card prints no host: the part takes its publication area, and
    // the $v stands for its extent.
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    // Of the issue data just the $v is left: the embedded pages "С. 5-10" belong to the host's
    // entry, which this card does not print.
    EXPECT_EQ(Flat(Form(1, u"KRT_DUL")), u"Иванов, И. Статья / И. Иванов. - 2009. - N 1.");
}

TEST_F(AnalyticFormCardTest, AStandardTakesTheHostsStatementAndGroup) {
    Load({Host(u"C1", u"Сборник стандартов")
              .Field("229", u"  ", {{'a', u"Стандарты"}})
              .Field("686", u"  ", {{'a', u"01.040"}, {'2', u"oks"}}),
          Record(u"A1", u'a', u'2')
              .Field("029", u"1 ", {{'b', u"12-2000"}, {'c', u"ГОСТ"}})
              .Field("105", u"  ", {{'a', u"y   l000yy"}})
              .Field("200", u"1 ", {{'a', u"Кабели"}})
              .Field("463", u" 1", {Embedded("001", u"C1")})});
    g_analyticDisplayMode = AnalyticDisplayMode::WithCommonTitle;
    // The article's 029 opens the card, again $c before $b. The statement from the 229 and the
    // group from the 686 are the collection's, as the article has neither field, and they follow
    // the title without the collection being named.
    EXPECT_EQ(Flat(Form(2, u"KRT_FEL")), u"ГОСТ 12-2000 Кабели. - Стандарты. - Группа 01.040.");
}

// Every record of the real files through every analytic card (the builders take any
// record; the dispatcher sends them the analytic ones), in both analytic display modes:
// no crash, and the card width, the record length and the input position as they were.
TEST_F(AnalyticFormCardTest, EveryRealRecordOnEveryAnalyticCard) {
    const char* files[] = {
        "nlr/TEST1.ISO",
        "nlr/TEST2.ISO",
        "nlr/ur.iso",
        "nlr-reordered/test1.iso",
        "marcrecord/rusmarc_1.iso",
        "marcrecord/rusmarc_2.iso",
        "neb/7-rusmarc.mrc",
        "neb/damaged-rsl-10-broken.mrc",
        "neb/nlr-005177748.mrc",
        "neb/nlr-005177757-p9.mrc",
        "neb/nlr-009670326-language.mrc",
        "neb/nlr-009671045-series.mrc",
        "neb/rgb-01002988236-rusmarc.iso",
        "neb/rgb-01003543129-1-series.iso",
        "neb/rgb-01003543129-2-series.iso",
        "neb/rgb-01010085686-set.iso",
        "neb/rusmarc2marc.mrc",
        "unimarc-fr/bib.mrc",
    };
    // The builders share one signature, so they can be called directly from a table, without the
    // dispatcher's choice by record type. The codes below then take the same records through the
    // dispatcher.
    const CatalogueCardBuilder builders[] = {
        BuildMapCatalogueAnalyticCard,
        BuildSubjectCatalogueAnalyticCard,
        BuildMapTopographicAnalyticCard,
        BuildCatalogueAnalyticCardWithCommonTitle,
        BuildCatalogueAnalyticCardWithoutCommonTitle,
    };
    const TextView codes[] = {u"KRT_OMA", u"KRT_OMTP", u"KRT_ZB", u"KRT_DUL", u"KRT_TF"};
    // Subject headings are off by default, so without this the code that prints them would not run
    // on the real records.
    g_listOptions[ListOption::SubjectHeadings] = 1;
    int records = 0;
    int cards = 0;
    for (const char* file : files) {
        LoadShared(file);
        // The loop below uses the index at once, so the test has to stop here if the file could
        // not be loaded.
        ASSERT_NE(LoadedIndex(), nullptr) << file;
        for (int n = 1; n <= LoadedIndex()->RecordCount(); ++n) {
            const RecordText record = Shown(n);
            if (record.empty()) {
                // A record without text has nothing to print and is left out of the count as well.
                continue;
            }
            ++records;
            const int length = g_recordLength;
            const auto position = g_inputFile.Tell();
            for (CatalogueCardBuilder build : builders) {
                for (int showShelfMark : {0, 1}) {
                    Text out;
                    build(record, showShelfMark, 1, 0, u"", u"Над карточкой", 0, out);
                    cards += out.empty() ? 0 : 1;
                    // The record is made current once, before the ten builds, so a global that one
                    // build left changed would be passed on to the next. Checking after every
                    // build places a failure at the build that caused it.
                    EXPECT_EQ(g_cardWidth, kViewCardWidth) << file << " #" << n;
                    EXPECT_EQ(g_recordLength, length) << file << " #" << n;
                    EXPECT_EQ(g_inputFile.Tell(), position) << file << " #" << n;
                    for (int linked : g_analyticLinks) {
                        // Record numbers start at 1, so a 0 or a negative value in the list would
                        // not stand for a record.
                        EXPECT_GT(linked, 0) << file << " #" << n;
                    }
                }
            }
            for (AnalyticDisplayMode mode :
                 {AnalyticDisplayMode::WithCommonTitle, AnalyticDisplayMode::WithoutCommonTitle}) {
                g_analyticDisplayMode = mode;
                for (const TextView code : codes) {
                    // Form makes the record current again and checks the width, the length and the
                    // position itself, so the returned card is not needed.
                    Form(n, code);
                }
            }
        }
        CloseLoadedFile();
    }
    // These totals keep the test from passing on files that loaded but gave no records or only
    // empty cards. There are five builders with two shelf mark settings, thus ten builds for each
    // record, and on average more than one of them must have printed something.
    EXPECT_GT(records, 150);
    EXPECT_GT(cards, records);
}

}  // namespace
}  // namespace vorlane
