// The added-entry cards through the form dispatcher: the frame's layouts (no mark,
// one mark in the column, marks as a paragraph), the members' headings and blocks, and
// the cards of linked records read from an indexed file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "cardtext/tracing.h"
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

using testing::Blanks;
using testing::Dashes;
using testing::U8;

std::vector<Text> Lines(TextView card) {
    return testing::CardLines(card);
}

// Drops all but the text of the cards. Tests that also check the column width, the indent or the
// marks call BuildFormCardList themselves.
std::vector<Text> CardTexts(TextView record, TextView code) {
    std::vector<Text> texts;
    for (const FormCard& card : BuildFormCardList(record, code)) {
        texts.push_back(card.text);
    }
    return texts;
}

// A record with a title, a 700 and the holdings given.
RecordBuilder Book(std::initializer_list<testing::Sub> holdings = {}) {
    // Holdings go into a single 899 behind a fixed $a. Without them the record has no 899 at all,
    // which is how the tests get a card with no shelf mark.
    RecordBuilder b;
    b.Leader(LeaderWith(u'm', u'0'))
        .Control("001", u"own")
        .Field("200", u"1 ", {{'a', u"Title"}})
        .Field("210", u"  ", {{'a', u"Moscow"}, {'d', u"2001"}})
        .Field("700", u" 0", {{'a', u"Author"}});
    if (holdings.size() > 0) {
        b.Raw("899", u"  " + testing::Subfields({{'a', u"QXB"}}) + testing::Subfields(holdings));
    }
    return b;
}

class AddedEntryCardsTest : public ::testing::Test {
  protected:
    // The globals set here steer the layout, and some tests change them: one sets
    // g_manyAuthorsMode to 1, another narrows g_cardWidth to 49. Setting them anew keeps the tests
    // independent of their order.
    void SetUp() override {
        ResetCardTextGlobals();
        SetDefaultSettings();
        g_collectiveHeadingTag = u"710";
        g_manyAuthorsMode = 0;
        g_cardWidth = kViewCardWidth;
    }
    void TearDown() override { ResetCardTextGlobals(); }
};

TEST_F(AddedEntryCardsTest, ShortCardHasNoMarkAndIsShiftedRight) {
    const Text rec =
        Book({{'b', u"A"}, {'j', u"12/B3"}}).Field("600", u"0 ", {{'a', u"Subject"}}).BuildText();
    // In these tests a code beginning with OK gives the short card and one beginning with DO the
    // card with marks. The record does have a mark, so the column width of 0 below comes from the
    // form and not from missing data.
    const std::vector<FormCard> cards = BuildFormCardList(rec, u"OK600");
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<Text> lines = Lines(cards[0].text);
    ASSERT_GE(lines.size(), 5u);
    // The 50 blanks agree with the values checked below: a text width of 49 and an indent of 1.
    EXPECT_EQ(U8(lines[0]), U8(Blanks(50)));
    EXPECT_EQ(U8(lines[1]), U8(Blanks(10) + u"Subject, о нем"));
    EXPECT_EQ(U8(lines[2]), "");  // the empty line after the heading
    EXPECT_EQ(U8(lines[3]), U8(Blanks(7) + u"Author."));
    EXPECT_EQ(lines[4].find(u"Title"), 10u);
    EXPECT_EQ(lines[4].find(u"Moscow"), Text::npos);  // no publication area on the short card
    EXPECT_EQ(cards[0].shelfMarkColumnWidth, 0);
    EXPECT_EQ(cards[0].cardIndent, 1);
    // The card was built at the narrowed width of 49, which is kept with it, while the global
    // width must be back at the view's value once the list is built.
    EXPECT_EQ(cards[0].savedCardWidth, 49);
    EXPECT_EQ(g_cardWidth, kViewCardWidth);
}

TEST_F(AddedEntryCardsTest, OneMarkStandsInTheColumn) {
    const Text rec =
        Book({{'b', u"A"}, {'j', u"12/B3"}}).Field("600", u"1 ", {{'a', u"Subject"}}).BuildText();
    const std::vector<FormCard> cards = BuildFormCardList(rec, u"DO600");
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<Text> lines = Lines(cards[0].text);
    ASSERT_GE(lines.size(), 5u);
    // The mark "12/B3" is split at the slash and set as a fraction: 12 above, a run of dashes, B3
    // below, with the prefix "A " beside the dashes. The column is 4 wide, 2 for the prefix and 2
    // for the longer part, and with the 49 blanks the line has 53 characters.
    EXPECT_EQ(U8(lines[0]), U8(Blanks(2) + u"12" + Blanks(49)));
    // The three blanks between column and text are the card's indent of 3. The first indicator 1
    // of the 600 gives the ending "о ней", where 0 gave "о нем" on the short card above.
    EXPECT_EQ(U8(lines[1]), U8(u"A " + Dashes(2) + Blanks(3) + u"Subject, о ней"));
    EXPECT_EQ(U8(lines[2]), U8(Blanks(2) + u"B3"));  // the empty line after the heading
    EXPECT_EQ(U8(lines[3]), U8(Blanks(4) + u"   Author."));
    EXPECT_NE(lines[4].find(u"Moscow, 2001"), Text::npos);
    EXPECT_EQ(cards[0].shelfMarkColumnWidth, 4);
    EXPECT_EQ(cards[0].cardIndent, 3);
    // The marks are also kept unsplit, as one line of text, beside the column drawn in the card.
    EXPECT_EQ(U8(cards[0].shelfMarks), U8(u"A 12/B3"));
}

TEST_F(AddedEntryCardsTest, SeveralMarksStandAsAParagraphAbove) {
    RecordBuilder b = Book({{'b', u"A"}, {'j', u"12/B3"}});
    // A second 899 is what takes the marks out of the column: together they become one paragraph,
    // joined by a semicolon and two blanks, and the heading moves left to 4 blanks.
    b.Field("899", u"  ", {{'a', u"QXB"}, {'b', u"B"}, {'j', u"77/1"}})
        .Field("600", u"0 ", {{'a', u"Subject"}});
    const std::vector<Text> cards = CardTexts(b.BuildText(), u"DO600");
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<Text> lines = Lines(cards[0]);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(U8(lines[0]), U8(Blanks(7) + u"A 12/B3;  B 77/1"));
    EXPECT_EQ(U8(lines[1]), "");
    EXPECT_EQ(U8(lines[2]), U8(Blanks(4) + u"Subject, о нем"));
}

TEST_F(AddedEntryCardsTest, SubjectCardsOnePerOccurrence) {
    RecordBuilder b = Book();
    b.Field("600", u"0 ", {{'a', u"First"}})
        .Field("600", u"1 ", {{'a', u"Second"}})
        .Field("600", u"  ", {{'a', u"Third"}});
    const std::vector<Text> cards = CardTexts(b.BuildText(), u"DO600");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_NE(cards[1].find(u"Second, о ней"), Text::npos);
    // Blank indicators take the same ending as the indicator 1.
    EXPECT_NE(cards[2].find(u"Third, о ней"), Text::npos);
    // BuildFormCards must give the same cards as the list, with a form feed between neighbours and
    // none after the last one.
    Text out;
    BuildFormCards(b.BuildText(), u"DO600", out);
    EXPECT_EQ(out, cards[0] + g_formFeed + cards[1] + g_formFeed + cards[2]);
}

// A family as the subject: its name and dates, and ", о них".
TEST_F(AddedEntryCardsTest, FamilySubjectCard602) {
    const Text rec = Book()
                         .Field("602", u"  ", {{'a', u"Романовы"}, {'f', u"1613-1917"}})
                         .Field("602", u"  ", {{'a', u"Строгановы"}})
                         .BuildText();
    // The record has no 899, so DO602 has no mark to place and its heading stands in the same
    // column as that of OK602.
    for (const TextView code : {u"DO602", u"OK602"}) {
        const std::vector<Text> cards = CardTexts(rec, code);
        ASSERT_EQ(cards.size(), 2u) << U8(code);
        // The $f is printed in brackets after the name; the second family has no $f and gets no
        // brackets.
        EXPECT_EQ(U8(Lines(cards[0])[1]), U8(Blanks(10) + u"Романовы (1613-1917), о них"))
            << U8(code);
        EXPECT_EQ(U8(Lines(cards[1])[1]), U8(Blanks(10) + u"Строгановы, о них")) << U8(code);
    }
}

TEST_F(AddedEntryCardsTest, ThreeCoAuthorCardsForAMainAuthorAndFour701) {
    RecordBuilder b = Book();
    for (const char16_t* name : {u"Smith", u"Jones", u"Brown", u"Green"}) {
        b.Field("701", u" 0", {{'a', name}});
    }
    // Four co-authors give three cards, so the last name has no card of its own.
    const std::vector<Text> cards = CardTexts(b.BuildText(), u"DO701");
    ASSERT_EQ(cards.size(), 3u);
    // The text naming the first co-author with "et al." stands on each of the cards, those of
    // Jones and Brown included.
    for (const Text& card : cards) {
        EXPECT_NE(card.find(u"Smith et al."), Text::npos) << U8(card);
    }
    // The same record gives a single card once this mode is on. SetUp puts the mode back to 0 for
    // the next test.
    g_manyAuthorsMode = 1;
    EXPECT_EQ(CardTexts(b.BuildText(), u"DO701").size(), 1u);
}

TEST_F(AddedEntryCardsTest, SecondaryAuthorUnder509MainHeading) {
    // The first indicator 0 of the 509 makes the conference the main heading in place of the 700,
    // so "Author" must be absent from the whole card.
    const Text rec = Book()
                         .Field("509", u"01", {{'a', u"Conference"}})
                         .Field("702", u" 0", {{'a', u"Editor"}})
                         .BuildText();
    const std::vector<Text> cards = CardTexts(rec, u"OK702");
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<Text> lines = Lines(cards[0]);
    // No mark: the text wrapped at 47 and moved 6 to the right.
    EXPECT_EQ(U8(lines[0]), U8(Blanks(53)));
    EXPECT_EQ(U8(lines[1]), U8(Blanks(10) + u"Editor."));
    EXPECT_EQ(U8(lines[3]), U8(Blanks(7) + u"Conference."));
    EXPECT_EQ(cards[0].find(u"Author"), Text::npos);

    // With the first indicator 1 the 509 does not displace the 700, and the author is back on the
    // card.
    const Text first1 = Book()
                            .Field("509", u"11", {{'a', u"Conference"}})
                            .Field("702", u" 0", {{'a', u"Editor"}})
                            .BuildText();
    EXPECT_NE(CardTexts(first1, u"OK702")[0].find(u"Author."), Text::npos);
}

TEST_F(AddedEntryCardsTest, ShortSecondaryAuthorCardWrapsAt47) {
    // The name has 74 characters, more than the text width of 47, so the heading has to run on to
    // a second line.
    const Text longName =
        u"Averyveryverylongsurname Averyveryverylongforename Averyveryverylongmiddle";
    const Text rec = Book().Field("702", u" 0", {{'a', longName}}).BuildText();
    const std::vector<Text> cards = CardTexts(rec, u"OK702");
    ASSERT_EQ(cards.size(), 1u);
    const std::vector<Text> lines = Lines(cards[0]);
    for (const Text& line : lines) {
        // The limit of 53 is the text width of 47 plus the shift of 6.
        EXPECT_LE(line.size(), 53u) << U8(line);
    }
    // The heading's second line: base + 9 and the shift of 6.
    EXPECT_EQ(lines[2].find_first_not_of(u' '), 16u);
}

TEST_F(AddedEntryCardsTest, CorporateCardsOf711Then741) {
    const Text rec = Book()
                         .Field("711", u"02", {{'a', u"First body"}})
                         .Field("741", u"02", {{'a', u"Other body"}})
                         .Field("711", u"02", {{'a', u"Second body"}})
                         .BuildText();
    // The one code covers both tags. The 741 stands between the two 711 in the record, yet its
    // card comes last: the cards go by tag first and by order in the record within a tag.
    const std::vector<Text> cards = CardTexts(rec, u"DO711");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_NE(cards[0].find(u"First body."), Text::npos);
    EXPECT_NE(cards[1].find(u"Second body."), Text::npos);
    EXPECT_NE(cards[2].find(u"Other body."), Text::npos);
}

TEST_F(AddedEntryCardsTest, NameCardUniformTitleAlone) {
    // The record has no 700, so the uniform title of the 500 is all there is for the main heading.
    const Text rec = RecordBuilder()
                         .Field("200", u"1 ", {{'a', u"Title"}})
                         .Field("500", u"11", {{'a', u"Works"}})
                         .Field("701", u" 0", {{'a', u"Smith"}})
                         .BuildText();
    const std::vector<Text> lines = Lines(CardTexts(rec, u"OK701")[0]);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(U8(lines[1]), U8(Blanks(13) + u"Smith."));
    // Base + 6, then the 9 blanks of the second line beside a main-heading block.
    EXPECT_EQ(U8(lines[2]), U8(Blanks(16) + u"Works."));
    // The empty line before the body is not of zero length here: the shift to the right puts 6
    // blanks on it.
    EXPECT_EQ(U8(lines[3]), U8(Blanks(6)));
    EXPECT_NE(lines[4].find(u"Title"), Text::npos);
}

TEST_F(AddedEntryCardsTest, CoverTitleCard) {
    const Text rec = Book().Field("512", u"1 ", {{'a', u"Cover"}}).BuildText();
    const std::vector<Text> lines = Lines(CardTexts(rec, u"OK512")[0]);
    // The first indicator 1 makes the 512 a heading, followed by a fixed note in brackets that
    // tells where the title was found.
    EXPECT_EQ(U8(lines[1]), U8(Blanks(13) + u"Cover. (Загл. обл.)"));
    // With the first indicator 0 a card is still built, but the cover title gives no heading and
    // the text starts with the author.
    const Text notTitle = Book().Field("512", u"0 ", {{'a', u"Cover"}}).BuildText();
    const std::vector<Text> bare = Lines(CardTexts(notTitle, u"OK512")[0]);
    EXPECT_EQ(U8(bare[1]), U8(Blanks(7) + u"Author."));
}

TEST_F(AddedEntryCardsTest, OtherScriptCardsOnePerGroupOfLinkedNames) {
    const Text rec = Book()
                         .Field("790", u" 0", {{'a', u"A"}, {'6', u"a01"}})
                         .Field("790", u" 0", {{'a', u"B"}, {'6', u"a01"}})
                         .Field("790", u" 0", {{'a', u"C"}, {'6', u"a02"}})
                         .Field("790", u" 0", {{'a', u"D"}, {'6', u"a02"}})
                         .Field("790", u" 0", {{'a', u"E"}})
                         .BuildText();
    // Names with the same $6 share a card: A and B through a01, C and D through a02. E has no $6
    // and stands alone, so five fields give three cards.
    const std::vector<Text> cards = CardTexts(rec, u"OK790");
    ASSERT_EQ(cards.size(), 3u);
    const Text heads[] = {u"A, B.", u"C, D.", u"E."};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(U8(Lines(cards[k])[1]), U8(Blanks(10) + heads[k]));
    }

    // Names without a $6 are not taken for one group, so three of them give three cards.
    const Text three = Book()
                           .Field("790", u" 0", {{'a', u"A"}})
                           .Field("790", u" 0", {{'a', u"B"}})
                           .Field("790", u" 0", {{'a', u"C"}})
                           .BuildText();
    EXPECT_EQ(CardTexts(three, u"DO790").size(), 3u);
}

TEST_F(AddedEntryCardsTest, OtherScriptNameLinkedToAnotherFieldGivesNoCard) {
    // The $6 of the first name goes on after a01 with the tag 701, unlike the bare a01 of the test
    // above. This ties the name to a field of another tag, and the name gets no card.
    const Text rec = Book({{'b', u"A"}, {'j', u"1/2"}})
                         .Field("790", u" 0", {{'a', u"A"}, {'6', u"a01701"}})
                         .Field("790", u" 0", {{'a', u"B"}})
                         .BuildText();
    const std::vector<FormCard> cards = BuildFormCardList(rec, u"DO790");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_NE(cards[0].text.find(u"B."), Text::npos);

    const Text none =
        Book({{'b', u"A"}, {'j', u"1/2"}}).Field("790", u" 0", {{'6', u"a01701"}}).BuildText();
    // The width of -1 is one that no layout gives, so the 3 found afterwards must have been
    // written by this call, even though it made no card. The 3 is made up of the prefix "A " with
    // 2 and one character for either part of "1/2".
    g_shelfMarkColumnWidth = -1;
    Text out;
    BuildFormCards(none, u"DO790", out);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(g_shelfMarkColumnWidth, 3);  // the column the card would have had
    EXPECT_EQ(g_cardIndent, 3);
}

TEST_F(AddedEntryCardsTest, EmptyRecordGivesNoCard) {
    // Both globals start from values other than those a normal run would leave. The builder
    // records the current card width even for an empty record, but returns before it touches the
    // shelf-mark column.
    g_savedCardWidth = 0;
    g_shelfMarkColumnWidth = 7;
    Text out;
    BuildAddedEntryCard600(u"", 1, out, 0, u"");
    EXPECT_EQ(out, u"");
    EXPECT_EQ(g_savedCardWidth, kViewCardWidth);
    EXPECT_EQ(g_shelfMarkColumnWidth, 7);
}

TEST_F(AddedEntryCardsTest, TrailerAfterAnEmptyLine) {
    const Text rec = Book().Field("600", u"0 ", {{'a', u"Subject"}}).BuildText();
    // The builder is called directly because the closing text is an argument of its own, which the
    // calls through a form code do not take.
    Text out;
    // This is the width that the OK600 card above was built with; a direct call has to set it
    // itself.
    g_cardWidth = 49;
    BuildAddedEntryCard600(rec, 1, out, 1, u"Closing");
    const std::vector<Text> lines = Lines(out);
    // The closing text is the last line of the card, and the line before it holds the 6 blanks of
    // the shift and nothing else.
    EXPECT_EQ(U8(lines.back()), U8(Blanks(19) + u"Closing"));
    EXPECT_EQ(U8(lines[lines.size() - 2]), U8(Blanks(6)));
}

TEST_F(AddedEntryCardsTest, IssuedWithWorkCards) {
    const Text rec = Book()
                         .Field("423", u" 0",
                                {Embedded("700", u" 0", {{'a', u"Other"}}),
                                 Embedded("200", u"1 ", {{'a', u"Other work"}}),
                                 Embedded("205", u"  ", {{'a', u"2nd ed."}})})
                         .Field("423", u" 0", {Embedded("700", u" 0", {{'a', u"Nameless"}})})
                         .BuildText();
    const std::vector<Text> cards = CardTexts(rec, u"OK423");
    ASSERT_EQ(cards.size(), 2u);
    const std::vector<Text> first = Lines(cards[0]);
    EXPECT_EQ(U8(first[1]), U8(Blanks(7) + u"Other"));
    // The linked work comes first, then "//" and the record's own heading and title. The edition
    // from the embedded 205 is left out, as the next check shows.
    EXPECT_NE(first[2].find(u"Other work.  // Author. Title."), Text::npos) << U8(cards[0]);
    EXPECT_EQ(cards[0].find(u"2nd ed."), Text::npos);
    // A work without a title of its own: the record's heading and title, no "//".
    const std::vector<Text> second = Lines(cards[1]);
    EXPECT_EQ(second[2].find(u"//"), Text::npos) << U8(second[2]);
    EXPECT_NE(second[2].find(u"Author. Title."), Text::npos) << U8(second[2]);
}

// The heading of a linked work loses its closing stop, not the stop of the initial it
// ends with: the initials are printed as they stand.
TEST_F(AddedEntryCardsTest, ALinkedWorksHeadingKeepsItsInitials) {
    const Text rec = Book()
                         .Field("423", u" 0",
                                {Embedded("700", u" 1", {{'a', u"Минцалов"}, {'b', u"С. Р."}}),
                                 Embedded("200", u"1 ", {{'a', u"Власть имен"}})})
                         .Field("423", u" 0",
                                {Embedded("700", u" 1", {{'a', u"Руже"}, {'g', u"Пьер"}}),
                                 Embedded("200", u"1 ", {{'a', u"Влияние имени"}})})
                         .BuildText();
    // The two names differ in their ending: "С. Р." keeps the stop that belongs to the initial,
    // while "Пьер", a full forename, must end without one.
    const std::vector<Text> cards = CardTexts(rec, u"OK423");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(U8(Lines(cards[0])[1]), U8(Blanks(7) + u"Минцалов, С. Р."));
    EXPECT_EQ(U8(Lines(cards[1])[1]), U8(Blanks(7) + u"Руже, Пьер"));
}

TEST_F(AddedEntryCardsTest, ComponentPartColumnUpToTen) {
    const struct {
        Text callNumber;
        bool column;
    } cases[] = {
        {u"1234567/1", true},     // pw 2 + C 7 + ... = 9
        {u"12345678/1", true},    // 10
        {u"123456789/1", false},  // 11
    };
    // The width counted is the prefix of 2 and the longer part of the fraction, so the three marks
    // need 9, 10 and 11. The component-part card accepts up to 10 and falls back to no column
    // beyond that.
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.callNumber));
        const Text rec = Book({{'b', u"A"}, {'j', c.callNumber}})
                             .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Part"}})})
                             .BuildText();
        const std::vector<FormCard> cards = BuildFormCardList(rec, u"DO464");
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0].shelfMarkColumnWidth > 0, c.column);
        // The line numbers below hold for the layout with a column, so they are not tried for the
        // mark that is too wide.
        if (c.column) {
            // Line 2: the prefix and the dash run, no text; the title on line 3.
            const std::vector<Text> lines = Lines(cards[0].text);
            EXPECT_EQ(lines[1].find(u"Part"), Text::npos);
            EXPECT_NE(lines[2].find(u"Part"), Text::npos);
        }
        // The 423 card keeps the column to 6.
        const Text issued = Book({{'b', u"A"}, {'j', c.callNumber}})
                                .Field("423", u" 0", {Embedded("200", u"1 ", {{'a', u"W"}})})
                                .BuildText();
        // Even the narrowest of the three marks, at 9, is over the limit of this card, so the
        // width is 0 in every case.
        EXPECT_EQ(BuildFormCardList(issued, u"DO423")[0].shelfMarkColumnWidth, 0);
    }
}

TEST_F(AddedEntryCardsTest, ComponentPartCopyNoteInBraces) {
    // Of the two extra subfields, $m is printed in braces after an empty line at the end of the
    // card, and $t must not appear anywhere.
    const Text rec = Book({{'b', u"A"}, {'j', u"1/2"}, {'m', u"note"}, {'t', u"copy 5"}})
                         .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Part"}})})
                         .BuildText();
    const Text card = CardTexts(rec, u"DO464")[0];
    const std::vector<Text> lines = Lines(card);
    EXPECT_EQ(U8(lines.back()), U8(Blanks(6) + u"{note}"));
    EXPECT_EQ(U8(lines[lines.size() - 2]), "");
    EXPECT_EQ(card.find(u"copy 5"), Text::npos);
}

TEST_F(AddedEntryCardsTest, StandardInACollection) {
    const Text rec =
        Book()
            .Field("229", u"  ", {{'a', u"Group"}})
            .Field("464", u" 0", {Embedded("200", u"1 ", {{'a', u"Std"}, {'v', u"12"}})})
            .BuildText();
    // The form code has a p after the tag here. The body joins the embedded title, the record's
    // own 229 and the embedded $v, which is set off by a dash and closed with a stop.
    const std::vector<Text> lines = Lines(CardTexts(rec, u"DO464p")[0]);
    const Text body = lines[1];
    EXPECT_NE(body.find(u"Std"), Text::npos) << U8(body);
    EXPECT_NE(body.find(u"Group"), Text::npos) << U8(body);
    EXPECT_NE(body.find(u"- 12."), Text::npos) << U8(body);
    EXPECT_EQ(U8(lines.back()), "");  // the line end after the body, without notes
}

TEST_F(AddedEntryCardsTest, SeriesCardsOnePer225) {
    const Text rec = Book({{'b', u"A"}, {'j', u"1/2"}})
                         .Field("225", u"1 ", {{'a', u"Series one"}})
                         .Field("225", u"1 ", {{'a', u"Series two"}})
                         .BuildText();
    // The second card is examined so that the test sees each 225 described by its own title and
    // not by the first one.
    const std::vector<Text> cards = CardTexts(rec, u"DO225");
    ASSERT_EQ(cards.size(), 2u);
    const std::vector<Text> lines = Lines(cards[1]);
    // The text block begins with an empty line beside the column.
    EXPECT_EQ(U8(lines[1]), U8(u"A " + Dashes(1) + Blanks(3)));
    EXPECT_NE(lines[2].find(u"Series two."), Text::npos);
    // Without a 225 there is no card at all, unlike the title card, which is built even when the
    // 200 is absent.
    EXPECT_TRUE(CardTexts(Book().BuildText(), u"DO225").empty());
}

TEST_F(AddedEntryCardsTest, TitleCardBodyFirstThenMainHeading) {
    const std::vector<Text> lines = Lines(CardTexts(Book().BuildText(), u"OK200")[0]);
    // The exact count matters: a blank first line, the title, an empty line and the author leave
    // no room for a repeated heading.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(U8(lines[1]), U8(Blanks(16) + u"Title."));
    EXPECT_EQ(U8(lines[2]), "");
    EXPECT_EQ(U8(lines[3]), U8(Blanks(7) + u"Author."));

    // A standard: the 029 numbers as the main heading.
    const Text standard = RecordBuilder()
                              .Field("029", u"1 ", {{'b', u"123-90"}, {'c', u"ГОСТ"}})
                              .Field("105", u"  ", {{'a', u"yyyylz"}})
                              .Field("200", u"1 ", {{'a', u"Std"}, {'f', u"Org"}})
                              .Field("700", u" 0", {{'a', u"Author"}})
                              .BuildText();
    const Text card = CardTexts(standard, u"OK200")[0];
    EXPECT_NE(card.find(u"ГОСТ 123-90"), Text::npos) << U8(card);
    EXPECT_EQ(card.find(u"Author"), Text::npos);
    EXPECT_EQ(card.find(u"Org"), Text::npos);
}

TEST_F(AddedEntryCardsTest, ColumnUpToSixOnTheFrame) {
    // The widths traced: "123456/7" has no prefix and a longer part of 6, so 6; "1234567" needs 7
    // and is over the limit; "AB" with its blank takes 3 and "12" takes 2, so 5.
    const struct {
        std::vector<std::pair<char, Text>> holdings;
        int columnWidth;
        // A 0 marks the case without a column. The first line is 53 long for both column widths,
        // so the text beside the column gives up what the column takes.
        int textWidthLine;  // the length of line 1
    } cases[] = {
        {{{'j', u"123456/7"}}, 6, 53},
        {{{'j', u"1234567"}}, 0, 0},  // a paragraph: no shelf-mark line
        {{{'b', u"AB"}, {'j', u"12"}}, 5, 53},
    };
    for (const auto& c : cases) {
        // The field is put together by hand because the codes and values come from the table at
        // run time: the subfield mark, the code character and the value, in turn.
        Text holdings = testing::Subfields({{'a', u"QXB"}});
        for (const auto& [code, value] : c.holdings) {
            holdings += Text(1, testing::kSubfieldMark) + Text(1, char16_t(code)) + value;
        }
        RecordBuilder b = Book();
        b.Raw("899", u"  " + holdings).Field("600", u"0 ", {{'a', u"Subject"}});
        const std::vector<FormCard> cards = BuildFormCardList(b.BuildText(), u"DO600");
        ASSERT_EQ(cards.size(), 1u);
        SCOPED_TRACE(U8(cards[0].text));
        EXPECT_EQ(cards[0].shelfMarkColumnWidth, c.columnWidth);
        if (c.textWidthLine > 0) {
            EXPECT_EQ(Lines(cards[0].text)[0].size(), size_t(c.textWidthLine));
        } else {
            EXPECT_EQ(U8(Lines(cards[0].text)[0]), U8(Blanks(7) + u"1234567"));
        }
    }
}

TEST_F(AddedEntryCardsTest, NameTitleSubjectWithoutTheSubjectSystemHasNoHeading) {
    const Text rec = Book({{'b', u"A"}, {'j', u"1/2"}})
                         .Field("604", u"  ",
                                {Embedded("700", u" 0", {{'a', u"Name"}}),
                                 Embedded("500", u"10", {{'a', u"Work"}})})
                         .BuildText();
    // The 604 embeds a name and a title, yet neither is printed as a heading: the main heading
    // "Author." stands beside the dashes, where a subject heading would otherwise be.
    const std::vector<Text> lines = Lines(CardTexts(rec, u"DO604")[0]);
    EXPECT_EQ(U8(lines[1]), U8(u"A " + Dashes(1) + Blanks(3) + u"Author."));
}

TEST_F(AddedEntryCardsTest, FamilyCardsTakeTheOtherUniformTitle) {
    // Both cards come from one record, so the difference between them lies in the form and not in
    // the data.
    RecordBuilder b = Book();
    b.Field("500", u"10", {{'a', u"Ten"}}).Field("721", u" 0", {{'a', u"Family"}});
    b.Field("701", u" 0", {{'a', u"Person"}});
    const Text rec = b.BuildText();
    // The family card counts the uniform title of indicators "10": an empty line after
    // the main heading; the 701 card takes only "11" and has none.
    const std::vector<Text> family = Lines(CardTexts(rec, u"OK721")[0]);
    EXPECT_EQ(U8(family[3]), U8(Blanks(7) + u"Author."));
    EXPECT_EQ(U8(family[4]), U8(Blanks(6)));
    const std::vector<Text> person = Lines(CardTexts(rec, u"OK701")[0]);
    EXPECT_EQ(U8(person[3]), U8(Blanks(7) + u"Author."));
    EXPECT_NE(person[4].find(u"Title"), Text::npos);
}

TEST_F(AddedEntryCardsTest, TitleCardOfARecordWithoutTitle) {
    const Text rec = RecordBuilder().Field("700", u" 0", {{'a', u"Author"}}).BuildText();
    // The card is still built without a 200 and keeps its four lines; where the title would stand
    // there are 9 blanks.
    const std::vector<Text> lines = Lines(CardTexts(rec, u"OK200")[0]);
    // No body: the text block opens with the line end and the empty line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(U8(lines[1]), U8(Blanks(9)));
    EXPECT_EQ(U8(lines[2]), "");
    EXPECT_EQ(U8(lines[3]), U8(Blanks(7) + u"Author."));
}

TEST_F(AddedEntryCardsTest, IssuedWithStandardShowsItsNumberAreasAndNotes) {
    // Both the record and the work issued with it are described as standards. Unlike the card of
    // an ordinary work, this one keeps the embedded edition, and it also prints the note.
    const Text rec = RecordBuilder()
                         .Field("105", u"  ", {{'a', u"yyyylz"}})
                         .Field("200", u"1 ", {{'a', u"Std"}})
                         .Field("423", u" 0",
                                {Embedded("029", u"1 ", {{'b', u"55-01"}, {'c', u"ГОСТ"}}),
                                 Embedded("200", u"1 ", {{'a', u"Other std"}}),
                                 Embedded("205", u"  ", {{'a', u"Ed."}}),
                                 Embedded("300", u"  ", {{'a', u"A note"}})})
                         .BuildText();
    const Text card = CardTexts(rec, u"OK423")[0];
    const std::vector<Text> lines = Lines(card);
    // The heading is taken from the embedded 029, with the $c before the $b as on the title card.
    EXPECT_EQ(U8(lines[1]), U8(Blanks(7) + u"ГОСТ 55-01"));
    const size_t title = card.find(u"Other std");
    const size_t edition = card.find(u"- Ed.");
    const size_t note = card.find(u"A note");
    const size_t own = card.find(u"// Std");
    // A failed find gives the largest size_t, so a missing "// Std" would satisfy the last
    // comparison below. A missing title, edition or note makes one of the comparisons fail by
    // itself.
    ASSERT_NE(own, Text::npos) << U8(card);
    EXPECT_LT(title, edition);
    EXPECT_LT(edition, note);
    EXPECT_LT(note, own);
}

// --- Linked records read from an indexed file.

class AddedEntryLinkedCardsTest : public AddedEntryCardsTest {};

TEST_F(AddedEntryLinkedCardsTest, AnalyticTitleCardBorrowsTheHostsMarksAndPublication) {
    // The records are read back from this file while a card is built, so it has to live until the
    // last card is made.
    LoadedIndexedRecords file;
    const Text host = RecordBuilder()
                          .Leader(LeaderWith(u'm', u'1'))
                          .Control("001", u"host1")
                          .Field("200", u"1 ", {{'a', u"Host"}})
                          .Field("210", u"  ", {{'a', u"Paris"}, {'d', u"1999"}})
                          .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"H"}, {'j', u"9/9"}})
                          .BuildText();
    // The article has neither an 899 nor a 210, so the marks and the place and year on its card
    // can come from nowhere but the host.
    const Text analytic = RecordBuilder()
                              .Leader(LeaderWith(u'a', u'2'))
                              .Control("001", u"part1")
                              .Field("200", u"1 ", {{'a', u"Article"}})
                              .Field("463", u" 0", {Embedded("001", u"host1")})
                              .BuildText();
    // The host's identifier is present in this record, but in the second 463; the first one names
    // the host by title alone.
    const Text orphan = RecordBuilder()
                            .Leader(LeaderWith(u'a', u'2'))
                            .Control("001", u"part2")
                            .Field("200", u"1 ", {{'a', u"Article"}})
                            .Field("463", u" 0", {Embedded("200", u"1 ", {{'a', u"Host"}})})
                            .Field("463", u" 0", {Embedded("001", u"host1")})
                            .BuildText();
    file.Add(host);
    file.Add(analytic);
    file.Add(orphan);
    const std::vector<FormCard> cards = BuildFormCardList(analytic, u"DO200");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(U8(cards[0].shelfMarks), U8(u"H 9/9"));
    EXPECT_NE(cards[0].text.find(u"Paris, 1999"), Text::npos) << U8(cards[0].text);

    // The host is named only by the first 463: without an identifier there, no host.
    const std::vector<FormCard> none = BuildFormCardList(orphan, u"DO200");
    // The host is in the file and its identifier is in the record, so an empty result shows that
    // the later 463 was not consulted.
    EXPECT_EQ(U8(none[0].shelfMarks), "");
    EXPECT_EQ(none[0].text.find(u"Paris"), Text::npos);
}

TEST_F(AddedEntryLinkedCardsTest, VolumeDescribedBySetOrByItselfWhenTheSetIsMissing) {
    LoadedIndexedRecords file;
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"set1")
                         .Field("200", u"1 ", {{'a', u"Set title"}})
                         .Field("700", u" 0", {{'a', u"Set author"}})
                         .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"S"}, {'j', u"5/5"}})
                         .BuildText();
    // The argument goes into the 461 as the identifier of the set and also into the volume's own
    // identifier, which keeps the two volumes apart in the file: vol-set1 and vol-absent.
    auto volume = [](TextView setId) {
        return RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"vol-" + Text(setId))
            .Field("200", u"1 ", {{'a', u"Volume title"}})
            .Field(
                "461", u" 0",
                {Embedded("001", setId), Embedded("200", u"1 ", {{'a', u"Set"}, {'v', u"Т. 2"}})})
            .Field("600", u"0 ", {{'a', u"Subject"}})
            .BuildText();
    };
    const Text inFile = volume(u"set1");
    const Text orphan = volume(u"absent");
    file.Add(set);
    file.Add(inFile);
    file.Add(orphan);
    // Reading the set's record must not leave its length behind. The odd value set here has to be
    // found again after all the cards, at the end of the test.
    g_recordLength = 77;

    const std::vector<FormCard> cards = BuildFormCardList(inFile, u"DO600");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(U8(cards[0].shelfMarks), U8(u"S 5/5"));
    EXPECT_NE(cards[0].text.find(u"Set author."), Text::npos) << U8(cards[0].text);
    // The description takes its title from the set's record and the designation from the volume's
    // 461, while the heading is the set's author.
    EXPECT_NE(cards[0].text.find(u"Set title. Т. 2."), Text::npos) << U8(cards[0].text);

    // No record has the identifier "absent", so the volume's own title takes the place of the
    // set's, still followed by the designation.
    const Text own = CardTexts(orphan, u"DO600")[0];
    EXPECT_NE(own.find(u"Volume title. Т. 2."), Text::npos) << U8(own);

    // The title card of a volume describes the volume itself.
    const Text title = CardTexts(inFile, u"DO200")[0];
    EXPECT_NE(title.find(u"Volume title. Т. 2."), Text::npos) << U8(title);
    EXPECT_EQ(g_recordLength, 77);
}

TEST_F(AddedEntryLinkedCardsTest, SetTitleAndTitleFieldCardsOfAVolume) {
    LoadedIndexedRecords file;
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"set1")
                         .Field("200", u"1 ", {{'a', u"Set title"}})
                         .BuildText();
    // The title embedded in the 461 differs from the title in the set's record, so the checks can
    // tell which of the two a card has used.
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"vol1")
            .Field("200", u"1 ", {{'a', u"Volume title"}})
            .Field("461", u" 0",
                   {Embedded("001", u"set1"), Embedded("200", u"1 ", {{'a', u"Linked set"}})})
            .Field("517", u"1 ", {{'a', u"Other title"}})
            .BuildText();
    file.Add(set);
    file.Add(volume);
    // The card for the 461 shows the embedded title and the title read from the set's record; the
    // volume's own title must be missing.
    const Text setCard = CardTexts(volume, u"OK461")[0];
    EXPECT_NE(setCard.find(u"Linked set"), Text::npos) << U8(setCard);
    EXPECT_NE(setCard.find(u"Set title"), Text::npos) << U8(setCard);
    EXPECT_EQ(setCard.find(u"Volume title"), Text::npos) << U8(setCard);
    // The title from the 517 appears on a card that describes the set, even though the field
    // belongs to the volume.
    const Text titleCard = CardTexts(volume, u"OK517")[0];
    EXPECT_NE(titleCard.find(u"Other title."), Text::npos) << U8(titleCard);
    EXPECT_NE(titleCard.find(u"Set title"), Text::npos) << U8(titleCard);
}

}  // namespace
}  // namespace vorlane
