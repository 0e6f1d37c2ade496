/*
 * Exercises GatherAnalyticHost, which takes the text of an analytic record and a card form, fills
 * an AnalyticHostInfo, and records the hosts it finds in the global g_analyticLinks. Each test
 * builds records as text, adds to file_ those that links should be able to reach, and compares the
 * exact strings gathered, including punctuation and trailing spaces. A link in 423, 461 or 463
 * leads either to a record of the file through its embedded 001, or to a description embedded in
 * the link field itself. Numbers expected in g_analyticLinks follow the order of the Add calls,
 * counted from 1, so reordering those calls changes the expectations.
 */
#include "display/host_lookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/card_fixture.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::RecordBuilder;

// Shared base of the tests: it adds one helper to the card fixture, so that each gathering starts
// from the same global state and is checked for the same side effect.
class HostLookupTest : public testing::CardFixture {
  protected:
    // Runs one gathering and returns its result by value. The links go to a global list rather
    // than into the result, so after a call g_analyticLinks describes that call alone, and a test
    // must look at it before gathering again.
    AnalyticHostInfo Gather(const Text& record, AnalyticCardForm form) {
        // Without this a second gathering in the same test would add to the links of the first:
        // the same article gathered in both forms would give {1, 1} where {1} is expected.
        ClearLinkLists();
        AnalyticHostInfo info;
        GatherAnalyticHost(record, form, info);
        // The helper does not set 777 itself, so g_recordLength must already hold it on entry. The
        // check is an EXPECT, so a mismatch is reported and the test still receives its info.
        EXPECT_EQ(g_recordLength, 777) << "the caller's record length is given back";
        return info;
    }
};

// A collection that can be the host of analytics (Leader/08 "1").
Text Collection(TextView id, TextView title, TextView place, TextView publisher, TextView date) {
    // The editor in 200 $f, the extent in 215 and the shelf marks in 899 are the same for every
    // collection. They appear literally in the expected strings of several tests, as "ред.
    // Петров", "300 с." and "ОФ А123", so a change here has to be carried through to those.
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', Text(title)}, {'f', u"ред. Петров"}})
        .Field("210", u"  ", {{'a', Text(place)}, {'c', Text(publisher)}, {'d', Text(date)}})
        .Field("215", u"  ", {{'a', u"300 с."}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"А123"}})
        .BuildText();
}

// An analytic record (Leader/07 "a", Leader/08 "2").
RecordBuilder Analytic(TextView id) {
    // The builder is returned unfinished: each test appends its own link fields and then calls
    // BuildText. There is no 215 here, so a part has a physical description of its own only where
    // a test adds one.
    RecordBuilder builder;
    builder.Leader(LeaderWith(u'a', u'2'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Статья"}, {'f', u"Иванов"}});
    return builder;
}

TEST_F(HostLookupTest, AHostOfTheFileIsReadAndDescribedInEitherForm) {
    // The collection goes in first and so has number 1, the number expected among the links; the
    // article becomes record 2.
    file_.Add(Collection(u"C1", u"Сборник статей", u"М.", u"Наука", u"2001"));
    const Text article = Analytic(u"A1").Field("463", u" 1", {Embedded("001", u"C1")}).BuildText();
    file_.Add(article);

    const AnalyticHostInfo common = Gather(article, AnalyticCardForm::kCommonTitle);
    EXPECT_EQ(common.linkTag, u"463");
    EXPECT_EQ(common.hostSource, kLinkSourceFile);
    EXPECT_EQ(common.setSource, kLinkSourceNone);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    // The brief description, " - " and the place (an abbreviation keeps its stop), ", "
    // and the date; then the host's extent stands for the pages.
    EXPECT_EQ(common.hostDescriptions, u"Сборник статей / ред. Петров.  - М., 2001. - 300 с.");
    // The publication area keeps the publisher, which the common title form leaves out of
    // hostDescriptions: "М. : Наука, 2001" here against "М., 2001" there.
    EXPECT_EQ(common.hostPublicationArea, u"- М. : Наука, 2001. ");
    // The collection has no 200 $v, so there is no location of the part to report; the extent "300
    // с." appears in the description but is not copied to pages.
    EXPECT_EQ(common.pages, u"");
    EXPECT_EQ(common.hasShelfMarks, 1);
    // The wrapped marks begin with fifteen spaces, followed by $b and $j of the 899 joined by one
    // space. The $a value "QXB" is not shown.
    EXPECT_EQ(common.wrappedShelfMarks, Text(15, u' ') + u"ОФ А123");
    EXPECT_EQ(common.hostShelfMarks, u"") << "emptied once wrapped";
    EXPECT_TRUE(common.heldRecord.empty()) << "the brief description gave text";

    // The same article in the other form. The result is a fresh object and the links were cleared,
    // so nothing checked below can be left over from the first gathering.
    const AnalyticHostInfo part = Gather(article, AnalyticCardForm::kPartAndHost);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    // The publisher stays with the date, which follows the place directly; no pages:
    // the part has no physical description of its own.
    EXPECT_EQ(part.hostDescriptions, u"Сборник статей / ред. Петров.  - М. : Наука, 2001. ");
    EXPECT_EQ(part.hostDescribed, 1);
    EXPECT_EQ(part.setDescribed, 0);
    // For a host of the file just one of the two shelf mark strings is filled: the wrapped one
    // under the common title, the plain one here. hasShelfMarks is 1 in both forms, so it does not
    // tell which string to read.
    EXPECT_EQ(part.hostShelfMarks, u"ОФ А123") << "not wrapped by the host step";
    EXPECT_EQ(part.wrappedShelfMarks, u"");
    EXPECT_EQ(part.hasShelfMarks, 1);
    EXPECT_EQ(part.hostShelfFlag, 1);
}

TEST_F(HostLookupTest, APlaceAndADateWithoutPublisher) {
    // The part and host form takes the publisher with the date; without one the date
    // still follows the place after ", ".
    const Text host = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'1'))
                          .Control("001", u"H1")
                          .Field("200", u"1 ", {{'a', u"Сборник"}})
                          .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                          .BuildText();
    file_.Add(host);
    const Text article = Analytic(u"A1").Field("463", u" 1", {Embedded("001", u"H1")}).BuildText();
    file_.Add(article);
    // Both forms must give the same string here, unlike for a host with a publisher, where only
    // this form writes it. The host has no 215 either, so the common title form has no extent to
    // append.
    EXPECT_EQ(Gather(article, AnalyticCardForm::kPartAndHost).hostDescriptions,
              u"Сборник.  - М., 2000. ");
    EXPECT_EQ(Gather(article, AnalyticCardForm::kCommonTitle).hostDescriptions,
              u"Сборник.  - М., 2000. ");
}

TEST_F(HostLookupTest, PagesOfThePartInTheHost) {
    // The host's 200 $v is the part's place in it; for the part-and-host form a host
    // without one lets the part's own physical description stand in.
    const Text issue = RecordBuilder()
                           .Leader(LeaderWith(u'm', u'1'))
                           .Control("001", u"J5")
                           .Field("200", u"1 ", {{'a', u"Журнал"}, {'v', u"№ 5"}})
                           .BuildText();
    const Text volume = RecordBuilder()
                            .Leader(LeaderWith(u'm', u'1'))
                            .Control("001", u"B2")
                            .Field("200", u"1 ", {{'a', u"Книга"}})
                            .Field("215", u"  ", {{'a', u"200 с."}})
                            .BuildText();
    file_.Add(issue);
    file_.Add(volume);
    // The two articles are not added to the file. The record being gathered is passed as text, so
    // only the hosts that its links name need to be there.
    const Text inIssue = Analytic(u"A1").Field("463", u" 1", {Embedded("001", u"J5")}).BuildText();
    const Text inVolume = Analytic(u"A2")
                              .Field("215", u"  ", {{'a', u"С. 5-10"}})
                              .Field("463", u" 1", {Embedded("001", u"B2")})
                              .BuildText();

    // With a 200 $v in the host both forms use it, so "№ 5" is expected twice with the same
    // closing stop.
    EXPECT_EQ(Gather(inIssue, AnalyticCardForm::kCommonTitle).hostDescriptions, u"Журнал. - № 5.");
    EXPECT_EQ(Gather(inIssue, AnalyticCardForm::kPartAndHost).hostDescriptions, u"Журнал. - № 5.");
    // The volume has no $v, so the forms part ways: the common title form takes the host's own
    // extent, "200 с.", and the part and host form below takes "С. 5-10" from the article's 215,
    // with a space after the stop.
    EXPECT_EQ(Gather(inVolume, AnalyticCardForm::kCommonTitle).hostDescriptions,
              u"Книга. - 200 с.");
    EXPECT_EQ(Gather(inVolume, AnalyticCardForm::kPartAndHost).hostDescriptions,
              u"Книга. - С. 5-10. ");
}

TEST_F(HostLookupTest, AHostDescribedFromTheEmbeddedFields) {
    // The 463 names a record that is not in the file, and embeds its description.
    const Text article =
        Analytic(u"A1")
            .Field("463", u" 1",
                   {Embedded("001", u"X9"),
                    Embedded("200", u"1 ", {{'a', u"Журнал"}, {'v', u"С. 5-10"}}),
                    Embedded("206", u"  ", {{'a', u"Масштаб 1:1000"}}),
                    Embedded("852", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж12"}})})
            .BuildText();
    file_.Add(article);

    // Both forms run over one article, and the conditional expectations inside the loop mark
    // exactly where they differ: the location within the description, and the two flags at the
    // end.
    for (AnalyticCardForm form : {AnalyticCardForm::kCommonTitle, AnalyticCardForm::kPartAndHost}) {
        const AnalyticHostInfo info = Gather(article, form);
        EXPECT_EQ(info.hostSource, kLinkSourceEmbedded);
        EXPECT_TRUE(g_analyticLinks.empty()) << "nothing of the file is linked";
        // Unlike a host read from the file, a host described from its link hands its 200 $v over
        // in pages, in both forms, even where the description leaves it out.
        EXPECT_EQ(info.pages, u"С. 5-10");
        // Under the common title the part's location stands in the part's own areas;
        // after it the next area follows its end mark.
        EXPECT_EQ(info.hostDescriptions, form == AnalyticCardForm::kCommonTitle
                                             ? u"Журнал. - Масштаб 1:1000. "
                                             : u"Журнал. - С. 5-10. - Масштаб 1:1000. ");
        // Here the plain marks remain beside the wrapped ones, whereas wrapping the marks of a
        // file host empties the plain string. They come from the embedded 852, with $b and $j
        // joined as for an 899.
        EXPECT_EQ(info.hostShelfMarks, u"ОФ Ж12");
        EXPECT_EQ(info.wrappedShelfMarks, Text(15, u' ') + u"ОФ Ж12");
        EXPECT_EQ(info.hostShelfFlag, form == AnalyticCardForm::kPartAndHost ? 1 : 0);
        EXPECT_EQ(info.hostDescribed, form == AnalyticCardForm::kPartAndHost ? 1 : 0);
    }
}

TEST_F(HostLookupTest, TheViewTakesNoSeriesFromAHostDescribedFromItsLink) {
    // The 463 embeds a 225 on purpose: the series is there to be read, so an empty hostSeries
    // shows that it is passed over and not merely absent. With no embedded 001, the link can only
    // be described from its own fields.
    const Text article = Analytic(u"A1")
                             .Field("463", u" 1",
                                    {Embedded("200", u"1 ", {{'a', u"Вестник"}}),
                                     Embedded("210", u"  ", {{'a', u"Казань"}, {'d', u"1980"}}),
                                     Embedded("225", u"1 ", {{'a', u"Труды"}})})
                             .BuildText();
    for (AnalyticCardForm form : {AnalyticCardForm::kCommonTitle, AnalyticCardForm::kPartAndHost}) {
        const AnalyticHostInfo info = Gather(article, form);
        EXPECT_EQ(info.hostSource, kLinkSourceEmbedded);
        EXPECT_EQ(info.hostSeries, u"");
    }
}

TEST_F(HostLookupTest, ALinkWithoutIdentifierNamesTheHostBeforeAgain) {
    file_.Add(Collection(u"C1", u"Сборник", u"М.", u"Наука", u"2001"));
    const Text article = Analytic(u"A1")
                             .Field("463", u" 1", {Embedded("001", u"C1")})
                             .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Без номера"}})})
                             .BuildText();
    file_.Add(article);
    const AnalyticHostInfo info = Gather(article, AnalyticCardForm::kPartAndHost);
    // The second 463 has no 001, so the number found for the first is linked once more. The list
    // therefore holds one entry per link and may contain duplicates.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{1, 1}));
    // The title embedded in the second link, "Без номера", does not appear; the collection is
    // described again instead. Its date 2001 has already been written, so the second description
    // stops after the editor, without place, publisher or date.
    EXPECT_EQ(info.hostDescriptions,
              u"Сборник / ред. Петров.  - М. : Наука, 2001. ; Сборник / ред. Петров. ");
}

TEST_F(HostLookupTest, WhereTheHostIsDescribedFrom) {
    // One row of the table: the record to gather, the source expected for its host, and a label
    // printed when the row fails.
    struct Case {
        const char* what;
        Text record;
        int hostSource;
    };
    file_.Add(Collection(u"C1", u"Сборник", u"М.", u"Наука", u"2001"));
    // Only C1 is in the file, so X9 stands for an identifier that cannot be found. Read together,
    // the rows give the rule: a known identifier means the file, wherever it stands among the
    // embedded fields; an unknown one means the embedded fields only if a 200 is among them, and
    // otherwise still the file; with no identifier, even a lone embedded 210 counts as an embedded
    // description.
    const Case cases[] = {
        {"no link field", Analytic(u"A0").BuildText(), kLinkSourceNone},
        {"an identifier of the file",
         Analytic(u"A1").Field("463", u" 1", {Embedded("001", u"C1")}).BuildText(),
         kLinkSourceFile},
        {"an identifier of the file wins over an embedded 200",
         Analytic(u"A2")
             .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Т"}}), Embedded("001", u"C1")})
             .BuildText(),
         kLinkSourceFile},
        {"an unknown identifier with an embedded 200",
         Analytic(u"A3")
             .Field("463", u" 1", {Embedded("001", u"X9"), Embedded("200", u"1 ", {{'a', u"Т"}})})
             .BuildText(),
         kLinkSourceEmbedded},
        {"an unknown identifier without an embedded 200",
         Analytic(u"A4").Field("463", u" 1", {Embedded("001", u"X9")}).BuildText(),
         kLinkSourceFile},
        {"other embedded fields only",
         Analytic(u"A5").Field("463", u" 1", {Embedded("210", u"  ", {{'a', u"М."}})}).BuildText(),
         kLinkSourceEmbedded},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gather(c.record, AnalyticCardForm::kCommonTitle).hostSource, c.hostSource)
            << c.what;
    }
}

TEST_F(HostLookupTest, A423NamesTheHostWhileTheEmbeddedHostsAreThe463s) {
    file_.Add(Collection(u"C1", u"Сборник", u"М.", u"Наука", u"2001"));
    const Text throughA423 = Analytic(u"A1")
                                 .Field("423", u" 1", {Embedded("001", u"C1")})
                                 .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Другой"}})})
                                 .BuildText();
    file_.Add(throughA423);
    // The 423 reaches C1 in the file, so the description is the collection's and the title
    // embedded in the 463, "Другой", is not used.
    const AnalyticHostInfo found = Gather(throughA423, AnalyticCardForm::kPartAndHost);
    EXPECT_EQ(found.linkTag, u"423");
    EXPECT_EQ(found.hostSource, kLinkSourceFile);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
    EXPECT_EQ(found.hostDescriptions, u"Сборник / ред. Петров.  - М. : Наука, 2001. ");

    // Now neither link has an identifier. The tag reported is still 423, but the description is
    // built from the 463: "Источник" is expected, and "Выпущено с" from the 423 must not appear.
    const Text embedded423 =
        Analytic(u"A2")
            .Field("423", u" 1", {Embedded("200", u"1 ", {{'a', u"Выпущено с"}})})
            .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Источник"}, {'v', u"С. 7"}})})
            .BuildText();
    const AnalyticHostInfo described = Gather(embedded423, AnalyticCardForm::kPartAndHost);
    EXPECT_EQ(described.linkTag, u"423");
    EXPECT_EQ(described.hostSource, kLinkSourceEmbedded);
    EXPECT_EQ(described.hostDescriptions, u"Источник. - С. 7");
}

TEST_F(HostLookupTest, ASetOfTheFileAndAHostInIt) {
    // The set S1 is itself a member of T1, so the set link file has it as a linking
    // identifier; the volume V1 makes it a set of the host table and is the host.
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'2'))
                         .Control("001", u"S1")
                         .Field("011", u"  ", {{'a', u"1234-5678"}})
                         .Field("200", u"1 ", {{'a', u"Собрание сочинений"}})
                         .Field("210", u"  ", {{'a', u"Л."}, {'d', u"1990"}})
                         .Field("225", u"1 ", {{'a', u"Классики"}})
                         .Field("461", u" 1", {Embedded("001", u"T1")})
                         .BuildText();
    // The volume has no 011 and no 225, so the ISSN and the series expected below can come only
    // from the set.
    const Text volume = RecordBuilder()
                            .Leader(LeaderWith(u'm', u'2'))
                            .Control("001", u"V1")
                            .Field("200", u"1 ", {{'a', u"Т. 2"}})
                            .Field("210", u"  ", {{'a', u"М."}, {'d', u"1991"}})
                            .Field("461", u" 1", {Embedded("001", u"S1")})
                            .BuildText();
    const Text article = Analytic(u"A1")
                             .Field("461", u" 1", {Embedded("001", u"S1")})
                             .Field("463", u" 1", {Embedded("001", u"V1")})
                             .BuildText();
    // This order gives the set number 1, the volume 2 and the article 3.
    file_.Add(set);
    file_.Add(volume);
    file_.Add(article);

    const AnalyticHostInfo info = Gather(article, AnalyticCardForm::kPartAndHost);
    EXPECT_EQ(info.setSource, kLinkSourceFile);
    EXPECT_EQ(info.hostSource, kLinkSourceFile);
    EXPECT_EQ(info.setDescribed, 1);
    EXPECT_EQ(info.setDescription, u"Собрание сочинений. - Л., 1990. ");
    EXPECT_EQ(info.hostSeries, u"Классики");
    EXPECT_EQ(info.hostIssn, u"ISSN 1234-5678. ");
    // The set's place and date are kept for the host; the set's description, just
    // before the host's, gives them already, so they are not repeated.
    EXPECT_EQ(info.hostDescriptions, u"Т. 2. ");
    // Only the host is linked. The set, number 1, is described but does not enter this list.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{2});
}

TEST_F(HostLookupTest, SeveralHostsShareTheirDatesAndTheFirstSeries) {
    // Two 225 fields, the first with an $f, show that each series gets its own brackets in field
    // order and that only its $a is written: "(Серия)(Подсерия)", without "ред.".
    const Text first = RecordBuilder()
                           .Leader(LeaderWith(u'm', u'1'))
                           .Control("001", u"H1")
                           .Field("200", u"1 ", {{'a', u"Первый"}})
                           .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
                           .Field("225", u"1 ", {{'a', u"Серия"}, {'f', u"ред."}})
                           .Field("225", u"1 ", {{'a', u"Подсерия"}})
                           .BuildText();
    const Text second = RecordBuilder()
                            .Leader(LeaderWith(u'm', u'1'))
                            .Control("001", u"H2")
                            .Field("200", u"1 ", {{'a', u"Второй"}})
                            .Field("210", u"  ", {{'a', u"СПб."}, {'d', u"2001"}})
                            .Field("225", u"1 ", {{'a', u"Другая"}})
                            .BuildText();
    file_.Add(first);
    file_.Add(second);
    const Text article = Analytic(u"A1")
                             .Field("463", u" 1", {Embedded("001", u"H1")})
                             .Field("463", u" 1", {Embedded("001", u"H2")})
                             .BuildText();
    file_.Add(article);

    const AnalyticHostInfo info = Gather(article, AnalyticCardForm::kCommonTitle);
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), (std::vector<int>{1, 2}));
    // The second host's date equals the first's and is not repeated; then its place
    // is not written either.
    EXPECT_EQ(info.hostDescriptions, u"Первый.  - М., 2001. ; Второй. ");
    // The publication area does not drop repeats as the description does: both hosts add their
    // place and date, although the year is 2001 for each.
    EXPECT_EQ(info.hostPublicationArea, u"- М., 2001. - СПб., 2001. ");
    EXPECT_EQ(info.hostSeries, u"(Серия)(Подсерия)") << "the first host's series alone";
}

TEST_F(HostLookupTest, AHostWhoseDescriptionGivesNoTextIsHeld) {
    // The host has a 210 but no 200. Place and date alone do not make a description, so
    // hostDescriptions stays empty and the whole host record is handed back in heldRecord instead.
    const Text host = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'1'))
                          .Control("001", u"H1")
                          .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
                          .BuildText();
    file_.Add(host);
    const Text article = Analytic(u"A1").Field("463", u" 1", {Embedded("001", u"H1")}).BuildText();
    file_.Add(article);

    const AnalyticHostInfo info = Gather(article, AnalyticCardForm::kCommonTitle);
    EXPECT_EQ(info.heldRecord, host);
    // The length counts the characters of the Text, not the bytes of an encoded record.
    EXPECT_EQ(info.heldRecordLength, static_cast<int>(host.size()));
    EXPECT_EQ(info.hostDescriptions, u"");
    // The host is linked even though it gave no description.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
}

TEST_F(HostLookupTest, ASetDescribedFromTheEmbeddedFieldsOfThe461) {
    // Nothing is added to the file and neither link has an identifier, so both the set and the
    // host must be described from what their fields embed.
    const Text article =
        Analytic(u"A1")
            .Field("461", u" 1",
                   {Embedded("200", u"1 ", {{'a', u"Труды"}}),
                    Embedded("210", u"  ", {{'a', u"Казань"}, {'d', u"1980"}}),
                    Embedded("225", u"1 ", {{'a', u"Ученые записки"}}),
                    Embedded("011", u"  ", {{'a', u"0000-0001"}})})
            .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Вып. 3"}, {'v', u"С. 1-9"}})})
            .BuildText();
    const AnalyticHostInfo info = Gather(article, AnalyticCardForm::kPartAndHost);
    EXPECT_EQ(info.setSource, kLinkSourceEmbedded);
    EXPECT_EQ(info.setDescribed, 1);
    EXPECT_EQ(info.setDescription, u"Труды. - Казань, 1980. ");
    // An embedded series is taken from the 461 of a set, although one embedded in the 463 of a
    // host is not.
    EXPECT_EQ(info.hostSeries, u"Ученые записки");
    EXPECT_EQ(info.hostIssn, u"ISSN 0000-0001. ");
    EXPECT_EQ(info.hostDescriptions, u"Вып. 3. - С. 1-9");
}

}  // namespace
}  // namespace vorlane
