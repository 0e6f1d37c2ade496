/*
 * Compares whole cards of analytic records, in two layouts, with the expected text. A test builds
 * its records, adds the hosts it wants found to file_, and passes the article's text to Card,
 * which runs one of the two builders and returns what it appended. Hosts are reached through the
 * 461, 463 or 423 link, either by the record number in an embedded 001 or from the fields embedded
 * beside it. The link lists and the record length are globals, so Card clears the former first and
 * checks the latter afterwards. The closing tests call the shared pieces directly.
 */
#include "display/analytic_cards.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/card_fixture.h"
#include "display/host_lookup.h"
#include "display/record_card.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::kCrLf;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Wrapped;

// Picks the builder in Card. With the common title the host's description is a paragraph above the
// article's heading; in the other form it follows the article in the same paragraph after " // ".
enum class Form { kCommonTitle, kPartAndHost };

class AnalyticCardTest : public testing::CardFixture {
  protected:
    // Clearing the lists first means that g_analyticLinks afterwards holds what this one call put
    // there. The text starts with seven characters that have to survive, and only what follows
    // them is returned. The checks are EXPECT and not ASSERT, because ASSERT cannot be used in a
    // function that returns a value.
    static Text Card(const Text& record, Form form, int asVolume = 0) {
        ClearLinkLists();
        Text out = u"before|";
        if (form == Form::kCommonTitle) {
            BuildAnalyticCardWithCommonTitle(record, out, asVolume, 0);
        } else {
            BuildAnalyticCardWithoutCommonTitle(record, out, asVolume, 0);
        }
        EXPECT_EQ(g_recordLength, 777) << "the caller's record length is given back";
        EXPECT_EQ(out.substr(0, 7), u"before|") << "the card is appended";
        return out.substr(7);
    }
};

// The shelf line for the 899 of Issue: $b and $j joined by a blank after 15 blanks, with $a left
// out.
const Text kShelf = Text(15, u' ') + u"ОФ Ж1";
// The heading made from the 700 of Article: $a and $g joined by a comma, with a closing stop.
const Text kHeading = u"    Иванов, Иван Иванович." + kCrLf;

// A host that has everything an article can borrow: a title with its number in $v, a full
// publication statement and a shelf mark. The tests with this host expect all of these somewhere
// in the article's card.
Text Issue(TextView id) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Вопросы истории"}, {'v', u"№ 5"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Ж1"}})
        .BuildText();
}

// Returns the builder and not the text, so that each test can add its links, series or extent
// before BuildText. It has no publication, extent or shelf mark of its own; whatever of these
// shows up in a card comes from a host or from a field the test added.
RecordBuilder Article() {
    RecordBuilder builder;
    builder.Leader(LeaderWith(u'a', u'2'))
        .Control("001", u"A1")
        .Field("200", u"1 ", {{'a', u"Статья"}, {'f', u"Иванов И. И."}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван Иванович"}});
    return builder;
}

TEST_F(AnalyticCardTest, AnArticleTakesItsIssuesPublicationArea) {
    // The issue goes in before the article, so it is record 1, the number expected in
    // g_analyticLinks below.
    file_.Add(Issue(u"J5"));
    const Text article = Article().Field("463", u" 1", {Embedded("001", u"J5")}).BuildText();
    file_.Add(article);

    // The issue's shelf marks (the article has none), the issue, then the article with
    // the issue's publication area; no nested card, as the issue's description gave text.
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              kShelf + kCrLf + Wrapped(u"Вопросы истории.  - М., 2001. - № 5.", 7, 4) + kCrLf +
                  kCrLf + kHeading + Wrapped(u"Статья / Иванов И. И. - М. : Наука, 2001. ", 7, 4));
    // The two places show the publication differently: the issue's brief description has "М.,
    // 2001" without the publisher, while the area lent to the article has "М. : Наука, 2001".
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});

    // The part and its host: the article's areas, " // " and the issue, closed by ".".
    EXPECT_EQ(
        Card(article, Form::kPartAndHost),
        kShelf + kCrLf + kHeading +
            Wrapped(u"Статья / Иванов И. И // Вопросы истории.  - М. : Наука, 2001. - № 5.", 7, 4));
    // Before " // " the article's last area loses its closing stop, so "И. И." becomes "И. И". The
    // issue's $v comes after the publication, as "№ 5" and the end of the paragraph.
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
}

TEST_F(AnalyticCardTest, AnIssueNotInTheFileIsDescribedFromTheEmbeddedFields) {
    // No record X9 is added, so the lookup by the embedded 001 finds nothing and the embedded 200
    // is all there is of the issue. The article's own "6 с." is there to be displaced by "С.
    // 5-10".
    const Text article =
        Article()
            .Field("215", u"  ", {{'a', u"6 с."}})
            .Field("463", u" 1",
                   {Embedded("001", u"X9"),
                    Embedded("200", u"1 ", {{'a', u"Вопросы истории"}, {'v', u"С. 5-10"}})})
            .BuildText();
    file_.Add(article);

    // The $v of the embedded 200 stands in place of the article's own extent, as an
    // area of its own, and once: not in the issue's description above it.
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              Wrapped(u"Вопросы истории.", 7, 4) + kCrLf + kCrLf + kHeading +
                  Wrapped(u"Статья / Иванов И. И. - С. 5-10.", 7, 4));
    EXPECT_EQ(Card(article, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И // Вопросы истории. - С. 5-10.", 7, 4));
    // A host described from embedded fields has no record number, so nothing is listed.
    EXPECT_TRUE(g_analyticLinks.empty());
}

// A journal article whose journal is not in the file: the 463's title and publication
// data stand in for the journal's, so that the card says where and when the part was
// published.
TEST_F(AnalyticCardTest, AJournalNotInTheFileIsDescribedWithItsDate) {
    // The place in the journal is split over two embedded fields, the number in 200 $v and the
    // pages in 215. The part and host form shows both after the date; under the common title the
    // part gets the date and "N 1", but not the pages.
    const Text article = Article()
                             .Field("463", u" 1",
                                    {Embedded("001", u"J1"),
                                     Embedded("200", u"1 ", {{'a', u"Смена"}, {'v', u"N 1"}}),
                                     Embedded("210", u"  ", {{'d', u"2009"}}),
                                     Embedded("215", u"  ", {{'a', u"С. 5-10"}})})
                             .BuildText();
    file_.Add(article);
    EXPECT_EQ(
        Card(article, Form::kPartAndHost),
        kHeading + Wrapped(u"Статья / Иванов И. И // Смена. - 2009. - N 1. - С. 5-10.", 7, 4));
    // Under the common title the journal stands above with its date, and the part takes
    // the journal's publication area and its place in the journal.
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              Wrapped(u"Смена. - 2009.", 7, 4) + kCrLf + kCrLf + kHeading +
                  Wrapped(u"Статья / Иванов И. И. - 2009. - N 1.", 7, 4));
    EXPECT_TRUE(g_analyticLinks.empty());
}

TEST_F(AnalyticCardTest, OwnShelfMarksFollowTheHosts) {
    file_.Add(Issue(u"J5"));
    const Text article = Article()
                             .Field("463", u" 1", {Embedded("001", u"J5")})
                             .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Б2"}})
                             .BuildText();
    file_.Add(article);
    // With a common title the host's marks were emptied once wrapped: the record's own
    // marks alone. In the part and host form the host's marks stay, and the record's
    // 899 is appended to them as they stand.
    const Text common = Card(article, Form::kCommonTitle);
    // Only the first line, up to the first line break, is compared, so these two checks depend on
    // the shelf marks alone.
    EXPECT_EQ(common.substr(0, common.find(kCrLf)), Text(15, u' ') + u"ОФ Б2");
    const Text part = Card(article, Form::kPartAndHost);
    // No separator is put between the two marks, so the record's "ОФ Б2" follows the host's "Ж1"
    // directly.
    EXPECT_EQ(part.substr(0, part.find(kCrLf)), Text(15, u' ') + u"ОФ Ж1ОФ Б2");
}

TEST_F(AnalyticCardTest, AStandardsRecordTakesTheHostsStandardsGroup) {
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"G0")
                  .Field("200", u"1 ", {{'a', u"Стандарты"}})
                  .Field("686", u"  ", {{'a', u"01.140.20"}, {'2', u"oks"}})
                  .BuildText());
    // The record has no 686, so the group can come only from the 686 of G0. Having no 700 either,
    // it is headed by its 029, $c and $b joined by a blank: "ГОСТ 7.1".
    const Text standard = RecordBuilder()
                              .Leader(LeaderWith(u'a', u'2'))
                              .Control("001", u"G1")
                              .Field("029", u"1 ", {{'c', u"ГОСТ"}, {'b', u"7.1"}})
                              .Field("105", u"  ", {{'a', u"yy  l000yy"}})
                              .Field("200", u"1 ", {{'a', u"Запись"}})
                              .Field("463", u" 1", {Embedded("001", u"G0")})
                              .BuildText();
    file_.Add(standard);
    EXPECT_EQ(Card(standard, Form::kCommonTitle),
              Wrapped(u"Стандарты. ", 7, 4) + kCrLf + kCrLf + u"    ГОСТ 7.1" + kCrLf +
                  Wrapped(u"Запись. - Группа 01.140.20. ", 7, 4));
}

TEST_F(AnalyticCardTest, HeadingsAndClassification) {
    // The 509 title takes the heading, and the name in 700 then appears nowhere in the card. With
    // no link field in the record there is no host to describe, which is why both forms are
    // expected to give the same text.
    const Text with509 = RecordBuilder()
                             .Leader(LeaderWith(u'a', u'2'))
                             .Control("001", u"A5")
                             .Field("200", u"1 ", {{'a', u"Доклад"}})
                             .Field("509", u"01", {{'a', u"Совещание"}})
                             .Field("675", u"  ", {{'a', u"94(47)"}})
                             .Field("700", u" 1", {{'a', u"Иванов"}})
                             .BuildText();
    const Text udc = kCrLf + kCrLf + u"       УДК  94(47)";
    for (Form form : {Form::kCommonTitle, Form::kPartAndHost}) {
        EXPECT_EQ(Card(with509, form),
                  u"    Совещание." + kCrLf + Wrapped(u"Доклад. ", 7, 4) + udc);
    }
    // The option stays set for the rest of the test, so the cards with the classification have to
    // be built before this point. The two loops differ only in the missing УДК lines.
    SetOption(ListOption::ExchangeFundForm);
    for (Form form : {Form::kCommonTitle, Form::kPartAndHost}) {
        EXPECT_EQ(Card(with509, form), u"    Совещание." + kCrLf + Wrapped(u"Доклад. ", 7, 4))
            << "no classification lines";
    }
}

TEST_F(AnalyticCardTest, TheHostsSeriesAndTheSetInThePartAndHostForm) {
    // Neither link embeds a 001, so the set and the host are described from their embedded fields
    // alone. The series sits in the 461, yet it is expected after the pages that come from the
    // 463, not beside the set's title.
    const Text article =
        Article()
            .Field("461", u" 1",
                   {Embedded("200", u"1 ", {{'a', u"Труды"}}),
                    Embedded("225", u"1 ", {{'a', u"Серия"}})})
            .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Вып. 3"}, {'v', u"С. 1-9"}})})
            .Field("300", u"  ", {{'a', u"Библиогр.: 5 назв"}})
            .BuildText();
    file_.Add(article);
    // The host's series stands once, after the set and the host; the notes close the
    // paragraph.
    EXPECT_EQ(Card(article, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И // Труды. - Вып. 3. - "
                                 u"С. 1-9. - (Серия). - Библиогр.: 5 назв. ",
                                 7, 4));
}

TEST_F(AnalyticCardTest, A423NamesTheHost) {
    file_.Add(Issue(u"J5"));
    // The 423 does the work that the 463 does in the first test, down to the shelf mark, the text
    // and the listed record number.
    const Text article = Article().Field("423", u" 1", {Embedded("001", u"J5")}).BuildText();
    file_.Add(article);
    EXPECT_EQ(
        Card(article, Form::kPartAndHost),
        kShelf + kCrLf + kHeading +
            Wrapped(u"Статья / Иванов И. И // Вопросы истории.  - М. : Наука, 2001. - № 5.", 7, 4));
    EXPECT_EQ(LinkedRecordNumbers(g_analyticLinks), std::vector<int>{1});
}

TEST_F(AnalyticCardTest, WithoutAnyHostThePartAlone) {
    const Text article = Article().BuildText();
    for (Form form : {Form::kCommonTitle, Form::kPartAndHost}) {
        // Without a host there is neither a " // " nor a paragraph above the heading, so the two
        // forms coincide. The stop after "И. И." stays, as nothing follows it.
        EXPECT_EQ(Card(article, form), kHeading + Wrapped(u"Статья / Иванов И. И. ", 7, 4));
    }
}

// A host whose brief description gives no text: the host step holds it for a nested card.
Text HostWithoutText() {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", u"H1")
        .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
        .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Н1"}})
        .BuildText();
}

TEST_F(AnalyticCardTest, AHostWhoseDescriptionGivesNoTextIsShownAsANestedCard) {
    const Text host = HostWithoutText();
    file_.Add(host);
    const Text article = Article()
                             .Field("463", u" 1", {Embedded("001", u"H1")})
                             .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ОФ"}, {'j', u"Б2"}})
                             .BuildText();
    file_.Add(article);
    Text nested;
    {
        // The scope puts the host's length in place while BuildRecordCard works on the host. The
        // braces end it before Card runs, which expects the caller's 777 afterwards. The expected
        // nested text comes from the same function, so this test pins where the nested card stands
        // and not what it says.
        RecordLengthScope lengthOfHost(static_cast<int>(host.size()));
        BuildRecordCard(host, nested, 1, 1);
    }
    // The host's marks come with the record's (the host's description gave no text, so
    // they were not emptied); the nested card leaves its own out.
    for (Form form : {Form::kCommonTitle, Form::kPartAndHost}) {
        const Text card = Card(article, form);
        // The order is fixed: one line with both marks, the host's first, then the nested card, a
        // blank line and the article's own heading. Both forms give the same card, as there is no
        // brief description to place above or behind the article.
        const Text start = Text(15, u' ') + u"ОФ Н1ОФ Б2" + kCrLf + nested + kCrLf + kCrLf;
        EXPECT_EQ(card.substr(0, start.size()), start);
        EXPECT_EQ(card.substr(start.size()), kHeading + Wrapped(u"Статья / Иванов И. И. ", 7, 4));
    }
}

// ---------------------------------------------------------------------------------
// Punctuation: one pair of parentheses and one place for the host's series, the set's
// publication once, the part's location once as an area of its own, no separator
// without its element, an abbreviated place with its stop.

Text Journal(TextView id) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Вестник МГУ"}, {'v', u"Вып. 3"}})
        .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
        .Field("225", u"1 ", {{'a', u"Труды института"}, {'v', u"5"}})
        .BuildText();
}

TEST_F(AnalyticCardTest, TheHostsSeriesStandsOnceInOnePairOfParentheses) {
    file_.Add(Journal(u"J1"));
    const Text article = Article().Field("463", u" 1", {Embedded("001", u"J1")}).BuildText();
    file_.Add(article);
    // With a series on both sides, each stays with its owner: the article's before " // ", the
    // host's at the end of the paragraph.
    const Text withOwn = Article()
                             .Field("225", u"1 ", {{'a', u"Своя серия"}})
                             .Field("463", u" 1", {Embedded("001", u"J1")})
                             .BuildText();
    file_.Add(withOwn);

    EXPECT_EQ(Card(article, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И // Вестник МГУ.  - М., 2000. - Вып. 3. - "
                                 u"(Труды института ; 5).",
                                 7, 4));
    EXPECT_EQ(Card(withOwn, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И. - (Своя серия) // Вестник МГУ.  - М., "
                                 u"2000. - Вып. 3. - (Труды института ; 5).",
                                 7, 4));
    const Text common = Card(article, Form::kCommonTitle);
    // Everything before the heading is cut off, so the journal's description above it is not
    // compared here. The article's paragraph takes the journal's publication and series but not
    // its "Вып. 3", and it ends at the parenthesis without a stop.
    EXPECT_EQ(
        common.substr(common.find(kHeading)),
        kHeading + Wrapped(u"Статья / Иванов И. И. - М., 2000. - (Труды института ; 5)", 7, 4));

    // A series embedded in the set link stands in its parentheses too.
    const Text embedded =
        Article()
            .Field("461", u" 1",
                   {Embedded("200", u"1 ", {{'a', u"Труды"}}),
                    Embedded("225", u"1 ", {{'a', u"Серия"}})})
            .Field("463", u" 1", {Embedded("200", u"1 ", {{'a', u"Вып. 3"}, {'v', u"С. 1-9"}})})
            .BuildText();
    const Text withEmbedded = Card(embedded, Form::kCommonTitle);
    EXPECT_EQ(withEmbedded.substr(withEmbedded.find(kHeading)),
              kHeading + Wrapped(u"Статья / Иванов И. И. - С. 1-9. - (Серия)", 7, 4));
}

TEST_F(AnalyticCardTest, TheSetsPublicationIsNotRepeatedForItsVolume) {
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"S1")
                  .Field("200", u"1 ", {{'a', u"Собрание"}})
                  .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                  .BuildText());
    // The volume repeats the set's "М., 2000" in its own 210 and names the set in its own 461,
    // while the article links to both. The repeated statement would therefore show up as a second
    // "М., 2000" after "Т. 2".
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'2'))
                  .Control("001", u"V2")
                  .Field("200", u"1 ", {{'a', u"Т. 2"}})
                  .Field("210", u"  ", {{'a', u"М."}, {'d', u"2000"}})
                  .Field("461", u" 1", {Embedded("001", u"S1")})
                  .BuildText());
    const Text article = Article()
                             .Field("215", u"  ", {{'a', u"С. 30-40"}})
                             .Field("461", u" 1", {Embedded("001", u"S1")})
                             .Field("463", u" 1", {Embedded("001", u"V2")})
                             .BuildText();
    file_.Add(article);
    EXPECT_EQ(Card(article, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И // Собрание. - М., 2000. - Т. 2.", 7, 4));
    // Under the common title the publication is stated once in each paragraph, above for the set
    // and below for the article. The article's own "С. 30-40" appears in this form alone; the part
    // and host form leaves it out.
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              Wrapped(u"Собрание. - М., 2000. - Т. 2.", 7, 4) + kCrLf + kCrLf + kHeading +
                  Wrapped(u"Статья / Иванов И. И. - М., 2000. - С. 30-40.", 7, 4));
}

TEST_F(AnalyticCardTest, ThePartsLocationStandsOnceWithItsSeparators) {
    const Text article =
        Article()
            .Field("225", u"1 ", {{'a', u"Своя серия"}})
            .Field("463", u" 1",
                   {Embedded("001", u"X9"),
                    Embedded("200", u"1 ", {{'a', u"Вестник МГУ"}, {'v', u"С. 11-20"}})})
            .BuildText();
    file_.Add(article);
    // The location comes from the $v of the embedded 200. Under the common title it stands before
    // the article's own series; in the other form the series stays with the article and the
    // location closes the paragraph after the host.
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              Wrapped(u"Вестник МГУ.", 7, 4) + kCrLf + kCrLf + kHeading +
                  Wrapped(u"Статья / Иванов И. И. - С. 11-20. - (Своя серия).", 7, 4));
    EXPECT_EQ(
        Card(article, Form::kPartAndHost),
        kHeading +
            Wrapped(u"Статья / Иванов И. И. - (Своя серия) // Вестник МГУ. - С. 11-20.", 7, 4));
}

TEST_F(AnalyticCardTest, NoSeparatorWithoutItsElement) {
    // A host without place, and a part whose 210 is not its publication statement.
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"H2")
                  .Field("200", u"1 ", {{'a', u"Сборник"}, {'v', u"Т. 2"}})
                  .Field("210", u"  ", {{'d', u"2000"}})
                  .BuildText());
    // The first indicator of this 210 is "1", where the records that do give a publication area
    // have a blank, so its "М." must not appear. The extent "100 с." is expected under the common
    // title only.
    const Text article = Article()
                             .Field("210", u"1 ", {{'a', u"М."}})
                             .Field("215", u"  ", {{'a', u"100 с."}})
                             .Field("463", u" 1", {Embedded("001", u"H2")})
                             .BuildText();
    file_.Add(article);
    EXPECT_EQ(Card(article, Form::kPartAndHost),
              kHeading + Wrapped(u"Статья / Иванов И. И // Сборник. - Т. 2.", 7, 4));
    EXPECT_EQ(Card(article, Form::kCommonTitle),
              Wrapped(u"Сборник. - Т. 2.", 7, 4) + kCrLf + kCrLf + kHeading +
                  Wrapped(u"Статья / Иванов И. И. - 100 с.", 7, 4));
}

// ---------------------------------------------------------------------------------
// The pieces the view's cards and the printed ones share, with what each card passes.

TEST_F(AnalyticCardTest, TheStandardsGroupOpensABodyAsEachCardDoes) {
    const Text own = RecordBuilder()
                         .Leader(LeaderWith(u'a', u'2'))
                         .Field("686", u"  ", {{'a', u"01.020"}, {'2', u"oks"}})
                         .BuildText();
    const Text none = RecordBuilder().Leader(LeaderWith(u'a', u'2')).BuildText();
    // hosts has a group to lend and noHosts has none. Together with the two records they cover the
    // record's own group, a borrowed one and none at all.
    AnalyticHostInfo hosts;
    hosts.hostStandardsGroup = u"01.140.20";
    const AnalyticHostInfo noHosts;
    // The record and info members are references, so the locals they are bound to must outlive the
    // table.
    struct Case {
        const char* name;
        const Text& record;
        const AnalyticHostInfo& info;
        StandardsGroupOpening opening;
        Text before;
        Text after;  // empty: nothing appended
    };
    // The opening matters only for an empty body: "01.140.20. " against "- 01.140.20. ". After
    // text both openings give "- Группа " and the number. The record's own 686 wins over the
    // hosts' group, so 01.020 appears and 01.140.20 does not.
    const Case cases[] = {
        {"the view, nothing before", none, hosts, StandardsGroupOpening::kNumbersAlone, u"",
         u"01.140.20. "},
        {"the printed cards, nothing before", none, hosts,
         StandardsGroupOpening::kDashBeforeNumbers, u"", u"- 01.140.20. "},
        {"the view, after text", none, hosts, StandardsGroupOpening::kNumbersAlone, u"Запись. ",
         u"Запись. - Группа 01.140.20. "},
        {"the printed cards, after text", none, hosts, StandardsGroupOpening::kDashBeforeNumbers,
         u"Запись. ", u"Запись. - Группа 01.140.20. "},
        {"the record's own before the hosts'", own, hosts, StandardsGroupOpening::kNumbersAlone,
         u"Запись. ", u"Запись. - Группа 01.020. "},
        {"neither has any", none, noHosts, StandardsGroupOpening::kDashBeforeNumbers, u"Запись. ",
         u""},
    };
    for (const Case& c : cases) {
        Text body = c.before;
        // The flag starts false and must turn true exactly when something was appended, so a row
        // with an empty after checks that both the body and the flag are left alone.
        bool marked = false;
        AppendStandardsGroup(c.record, c.info, c.opening, body, marked);
        EXPECT_EQ(body, c.after.empty() ? c.before : c.after) << c.name;
        EXPECT_EQ(marked, !c.after.empty()) << c.name;
    }
}

TEST_F(AnalyticCardTest, TheHeldRecordsCardLeavesTheLinkListsToTheViewAndGivesThemBackInPrint) {
    const Text host = HostWithoutText();
    file_.Add(host);
    // The article has to be in the file, because the host's card lists the analytics that link to
    // it. Without it the list would be empty and the ASSERT below would end the test.
    file_.Add(Article().Field("463", u" 1", {Embedded("001", u"H1")}).BuildText());
    AnalyticHostInfo info;
    info.heldRecord = host;
    info.heldRecordLength = static_cast<int>(host.size());
    Text nested;
    {
        RecordLengthScope lengthOfHost(info.heldRecordLength);
        BuildRecordCard(host, nested, 1, 0);
    }
    // A copy is needed, since the lines below overwrite the global list. It is later compared with
    // what the nested card leaves behind.
    const std::vector<int> hostsAnalytics = g_analyticLinks;
    ASSERT_FALSE(hostsAnalytics.empty()) << "the record card lists the host's analytics";

    // A list that differs from the host's, so that a restored list and one left by the nested card
    // can be told apart.
    const std::vector<int> analyticsOwn = {7};
    g_analyticLinks = analyticsOwn;
    // The nested card fills g_analyticLinks while it is built. With kGivenBack the caller's list
    // is back afterwards, and so is the record length of 777.
    EXPECT_EQ(HeldRecordCard(info, false, HeldRecordLinks::kGivenBack), nested);
    EXPECT_EQ(g_analyticLinks, analyticsOwn);
    EXPECT_EQ(g_recordLength, 777);

    // Set again so that the second call starts from the same list as the first, whatever the first
    // one left there.
    g_analyticLinks = analyticsOwn;
    EXPECT_EQ(HeldRecordCard(info, false, HeldRecordLinks::kLeftAsTheNestedCardFilledThem), nested);
    EXPECT_EQ(g_analyticLinks, hostsAnalytics);

    // Without a held record there is no card at all, not even a line break.
    EXPECT_TRUE(HeldRecordCard(AnalyticHostInfo{}, false, HeldRecordLinks::kGivenBack).empty());
}

}  // namespace
}  // namespace vorlane
