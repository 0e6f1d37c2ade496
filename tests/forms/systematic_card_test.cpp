// The systematic catalogue card: the class-number line with the department mark at its
// foot, the rules of the foreign-literature and patent-section cards, the set's
// description on top of a volume's card, and the card through the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "display/card_fixture.h"
#include "forms/card_builders.h"
#include "forms/card_text_support.h"
#include "forms/form_cards.h"
#include "forms/set_record_card.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::CardFixture;
using testing::CardLines;
using testing::Embedded;
using testing::kCrLf;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::Sub;
using testing::U8;

// The line of the card that holds text, or the empty text.
Text CardLineWith(TextView card, TextView text) {
    // The first matching line wins. A text that was broken over two lines is not found, so callers
    // search for short pieces that stay together.
    for (const Text& line : CardLines(card)) {
        if (line.find(text) != Text::npos) {
            return line;
        }
    }
    return {};
}

// The card's words with one blank between them (the wrapping justifies its lines).
Text Collapsed(TextView card) {
    Text out;
    for (const char16_t c : card) {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n';
        // Blanks at the start and repeated ones are dropped; a run at the end still leaves one
        // blank.
        if (blank && (out.empty() || out.back() == u' ')) {
            continue;
        }
        out += blank ? u' ' : c;
    }
    return out;
}

// Makes the data of a holdings field by hand: $a, $b with the department and $j with the call
// number, each after the delimiter 0x1F. The callers put two blanks before it as indicators. The
// literal is broken after "\x1F" because a hexadecimal escape takes every hex digit that follows,
// so an "a" or "b" written directly behind it would become part of the number. The "j" is no hex
// digit and needs no break.
Sub Holding(TextView department, TextView callNumber) {
    return {0, Text(u"\x1F"
                    u"aQXB\x1F"
                    u"b") +
                   Text(department) + u"\x1Fj" + Text(callNumber)};
}

// Adds the 49-column width and empty header-line slots to the common card fixture. The slots are
// global and are filled by the dispatcher tests, so they are cleared on both sides of a test.
class SystematicCardTest : public CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        g_cardWidth = 49;
        ClearCardHeaderLines();
    }
    void TearDown() override {
        ClearCardHeaderLines();
        g_cardWidth = kViewCardWidth;
        CardFixture::TearDown();
    }
    // Runs the builder and checks what has to hold for every card: the width and the record length
    // are back at their values, the spare text is untouched, the card is appended to the earlier
    // text, and the returned indent equals the global shelf-mark column width. The seven
    // characters of earlier text are cut off, so the tests see the card alone.
    Text Card(TextView record, TextView mark, TextView heading, int mergeFlag = 0) {
        Text out = u"before|";
        Text spare = u"spare";
        headingIndent_ = -1;
        BuildSystematicCatalogueCard(record, mark, heading, mergeFlag, out, spare, headingIndent_);
        EXPECT_EQ(g_cardWidth, 49);
        EXPECT_EQ(g_recordLength, 777);
        EXPECT_EQ(spare, u"spare");
        EXPECT_EQ(out.substr(0, 7), u"before|");
        EXPECT_EQ(headingIndent_, g_shelfMarkColumnWidth);
        return out.substr(7);
    }
    int headingIndent_ = -1;
};

// A record with one name, a title and an imprint, and no holdings or class numbers. It is returned
// as a builder so that a test can add the fields it needs before making the text.
RecordBuilder Ordinary() {
    RecordBuilder builder;
    builder.Control("001", u"R1")
        .Field("200", u"1 ", {{'a', u"Заглавие"}})
        .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'b', u"И. И."}});
    return builder;
}

TEST_F(SystematicCardTest, ClassHeadingThatFitsEndsWithTheMarkAtTheRightMargin) {
    // "ОФ А1": prefix width 3 + column 2 = 5, in the column; width 49 + 4 - 5 = 48.
    const Text record = Ordinary().Raw("899", u"  " + Holding(u"ОФ", u"А1").value).BuildText();
    const Text card = Card(record, u"ЗИВ", u"A + B");
    EXPECT_EQ(headingIndent_, 5);
    const Text line = CardLineWith(card, u"A + B");
    // The line starts with 5 columns of shelf mark and 3 of indent, then the 5 characters of the
    // heading, which makes 13. Another 53 - 13 - 3 = 37 blanks put the end of the three-letter
    // mark at column 53.
    EXPECT_EQ(U8(line), U8(Text(8, u' ') + u"A + B" + Text(53 - 13 - 3, u' ') + u"ЗИВ"));
    // An empty line before it.
    const std::vector<Text> lines = CardLines(card);
    // The count starts at 1 because each match looks at the line before it.
    for (size_t k = 1; k < lines.size(); ++k) {
        if (lines[k] == line) {
            EXPECT_EQ(lines[k - 1].find_first_not_of(u' '), Text::npos);
        }
    }
    EXPECT_TRUE(lines[1].starts_with(u"ОФ \u2014\u2014   Иванов")) << U8(lines[1]);
}

TEST_F(SystematicCardTest, LongClassHeadingIsCutBeforeTheMark) {
    const Text record = Ordinary().Raw("899", u"  " + Holding(u"ОФ", u"А1").value).BuildText();
    // Sixty characters cannot fit a text 48 wide, so the heading has to be cut for both marks.
    const Text heading = Text(60, u'7');
    const struct {
        Text mark;
        // Extra characters taken off the heading for this mark.
        int shorter;
    } cases[] = {{u"ЗИВ", 0}, {u"ТЕВ МЕП", 4}};
    for (const auto& c : cases) {
        const Text line = CardLineWith(Card(record, c.mark, heading), u"7777");
        // 5 columns of the shelf mark, 3 blanks, the cut heading, "...   ", the mark.
        const int kept = 48 - 6 - static_cast<int>(c.mark.size()) - 3 - c.shorter;
        EXPECT_EQ(U8(line),
                  U8(Text(8, u' ') + Text(static_cast<size_t>(kept), u'7') + u"...   " + c.mark))
            << U8(c.mark);
    }
}

// One record is printed under two marks. The mark passed in, not the record, selects the rules, so
// each field that shows under "ДУФ" and not under "ЗИВ" is there because of them.
TEST_F(SystematicCardTest, ForeignLiteratureCard) {
    const Text record = RecordBuilder()
                            .Control("001", u"R1")
                            .Field("010", u"  ", {{'a', u"5-02-000001-1"}})
                            .Field("101", u"0 ", {{'a', u"eng"}})
                            .Field("200", u"1 ", {{'a', u"Title"}, {'d', u"Parallel"}})
                            .Field("300", u"  ", {{'a', u"General note"}})
                            .Field("330", u"  ", {{'a', u"Summary"}})
                            .Field("790", u" 0", {{'a', u"Smith"}, {'6', u"a01512"}})
                            .Field("512", u"1 ", {{'6', u"a01790"}, {'a', u"Cover"}})
                            .Raw("899", u"  " + Holding(u"ДУФ", u"12/3").value)
                            .BuildText();
    const Text card = Card(record, u"ДУФ", u"A");
    // "ДУФ " is cut from the mark: "12/3" stands in the column.
    const std::vector<Text> lines = CardLines(card);
    // The record has a language code in 101, and still the rest of the first line is blank: 2
    // digits and 51 blanks make 53.
    EXPECT_EQ(U8(lines[0]), U8(u"12" + Text(51, u' ')));  // no language note
    EXPECT_TRUE(lines[1].starts_with(u"\u2014\u2014")) << U8(lines[1]);
    EXPECT_TRUE(lines[2].starts_with(u"3 ")) << U8(lines[2]);
    EXPECT_EQ(card.find(u"ДУФ"), Text::npos) << "no mark at the end of the class line";
    EXPECT_NE(card.find(u"Parallel"), Text::npos) << "no skip codes";
    EXPECT_NE(card.find(u"ISBN 5-02-000001-1"), Text::npos);
    EXPECT_NE(card.find(u"General note"), Text::npos);
    EXPECT_NE(card.find(u"Summary"), Text::npos);
    EXPECT_NE(card.find(u"Smith."), Text::npos);
    EXPECT_NE(card.find(u"Cover. (Загл. обл.)."), Text::npos);
    const Text classLine = CardLineWith(card, u" A ");
    // "12/3" takes 2 columns, which leaves a text 49 + 4 - 2 = 51 wide. The line is 5 + 1 + 44 =
    // 50 long: the three columns where the mark would stand are not filled with blanks.
    EXPECT_EQ(U8(classLine), U8(Text(2 + 3, u' ') + u"A" + Text(51 - 4 - 3, u' ')));

    // Other marks: the language note, no ISBN, no 300 or 330, no names; $d skipped.
    const Text other = Card(record, u"ЗИВ", u"A");
    EXPECT_EQ(other.find(u"ISBN"), Text::npos);
    EXPECT_EQ(other.find(u"General note"), Text::npos);
    EXPECT_EQ(other.find(u"Smith"), Text::npos);
    EXPECT_EQ(other.find(u"Parallel"), Text::npos);
}

// This record has a 700 but, unlike the one before, no 790. Each 541 then gets a line of its own
// on the card.
TEST_F(SystematicCardTest, TitlesOf541WhenNoOtherScriptName) {
    const Text record = Ordinary()
                            .Field("541", u"1 ", {{'a', u"First translated"}})
                            .Field("541", u"1 ", {{'a', u"Second translated"}})
                            .BuildText();
    const Text card = Card(record, u"ДУФ", u"A");
    const Text first = CardLineWith(card, u"First translated");
    const Text second = CardLineWith(card, u"Second translated");
    EXPECT_TRUE(first.ends_with(u"First translated.")) << U8(card);
    // A title that is missing comes back as an empty line, which would also differ from the first
    // one, so this is checked before the comparison.
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);
}

TEST_F(SystematicCardTest, LayoutsOfTheShelfMark) {
    // A single mark of 7 characters without prefix: a paragraph at 7 / 4.
    const Text wide = Ordinary()
                          .Raw("899", u"  " + Text(u"\x1F"
                                                   u"aQXB\x1Fj1234567"))
                          .BuildText();
    const Text paragraph = Card(wide, u"ЗИВ", u"A");
    EXPECT_EQ(headingIndent_, 0);
    // In the paragraph layout the mark stands at indent 7 above the text, with an empty line
    // between, and the heading starts after one blank. No column is taken from the text, so the
    // class line below runs over the full 53.
    EXPECT_NE(paragraph.find(u"       1234567" + kCrLf + kCrLf + u" Иванов"), Text::npos)
        << U8(paragraph);
    EXPECT_EQ(U8(CardLineWith(paragraph, u" A ")), U8(u" A" + Text(53 - 2 - 3, u' ') + u"ЗИВ"));

    // No mark: the text is 44 wide and every line moves 6 to the right.
    const Text none = Card(Ordinary().BuildText(), u"ЗИВ", u"A");
    EXPECT_EQ(headingIndent_, 0);
    EXPECT_EQ(g_cardIndent, 1);
    const Text line = CardLineWith(none, u" A ");
    // 6 + 3 blanks, the letter, 37 blanks and the mark make 50 columns, which is the 44 of the
    // text moved 6 to the right. The class line has an indent of 3 even though the card's own
    // indent is 1.
    EXPECT_EQ(U8(line), U8(Text(6 + 3, u' ') + u"A" + Text(44 - 4 - 3, u' ') + u"ЗИВ"));
}

TEST_F(SystematicCardTest, AVolumeNotesRunOnAfterOneDash) {
    // The set is in the file, so it could be found through the volume's 461. That its title is
    // missing from the card is therefore due to the merge flag 0.
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"S1")
                  .Field("200", u"1 ", {{'a', u"Собрание"}})
                  .BuildText());
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Стихи"}})
            .Field("320", u"  ", {{'a', u"Библиогр.: с. 5"}})
            .Field("327", u"  ", {{'a', u"Содерж.: Поэмы"}})
            .Field("461", u" 1", {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', u"Т. 2"}})})
            .BuildText();
    file_.Add(volume);
    const Text card = Card(volume, u"ЗИВ", u"A");
    // The 327 is printed before the 320, although the record has them the other way round. The
    // dash stands before the first note and the second follows after a full stop. The blanks are
    // collapsed because the phrase may run over several lines.
    EXPECT_NE(Collapsed(card).find(u"Т. 2 : Стихи. - Содерж.: Поэмы. Библиогр.: с. 5."), Text::npos)
        << U8(card);
    EXPECT_EQ(card.find(u"Собрание"), Text::npos) << "mergeFlag 0: no set card";
}

TEST_F(SystematicCardTest, AVolumeWhoseClassNumbersAddToItsSetsCarriesTheSetOnTop) {
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"S1")
                         .Field("200", u"1 ", {{'a', u"Собрание сочинений"}})
                         .Field("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}})
                         .BuildText();
    file_.Add(set);
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Стихи"}})
            .Field("461", u" 1", {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', u"Т. 2"}})})
            .Field("700", u" 1", {{'a', u"Пушкин"}, {'b', u"А. С."}})
            .BuildText();
    file_.Add(volume);
    const Text card = Card(volume, u"ЗИВ", u"A", 1);
    const size_t setHeading = card.find(u"Пушкин");
    const size_t setBody = card.find(u"Собрание сочинений");
    // The same name heads both descriptions, so the volume's own heading is searched for from the
    // set's title onwards; a search from the start would find the set's heading again.
    const size_t ownHeading = card.find(u"Пушкин", setBody);
    const size_t ownTitle = card.find(u"Т. 2 : Стихи");
    ASSERT_NE(setHeading, Text::npos) << U8(card);
    EXPECT_LT(setHeading, setBody);
    EXPECT_LT(setBody, ownHeading);
    EXPECT_LT(ownHeading, ownTitle);
    // Text::npos is the largest value of its type, so a title that was not found would pass the
    // comparison above.
    EXPECT_NE(ownTitle, Text::npos) << U8(card);
}

TEST_F(SystematicCardTest, AnEmptyRecordGivesNothing) {
    Text out = u"x";
    Text spare;
    int indent = -7;
    // An empty record returns before the width is saved, so 12 stays. This differs from
    // BuildSetRecordCard, which saves the width for an empty record too.
    g_savedCardWidth = 12;
    BuildSystematicCatalogueCard(u"", u"ЗИВ", u"A", 0, out, spare, indent);
    EXPECT_EQ(out, u"x");
    EXPECT_EQ(indent, -7);
    EXPECT_EQ(g_savedCardWidth, 12);
}

// Through the dispatcher: one card per class number, its header line in the slot of
// its place in the form, a second pass over the 986 numbers continuing the slots.
TEST_F(SystematicCardTest, DispatcherCardsAndHeaderLineSlots) {
    const Text record = Ordinary()
                            .Field("689", u"1 ", {{'a', u"A"}})
                            .Field("689", u"1 ", {{'a', u"B"}})
                            .Field("689", u"1 ", {{'a', u"C"}})
                            .Raw("899", u"  " + Holding(u"ОФ", u"А1").value)
                            .BuildText();
    const std::vector<FormCard> cards = BuildFormCardList(record, u"KRT_ZIV");
    ASSERT_EQ(cards.size(), 3u);
    // Each class number leads one card, and the others follow it in the order of the record.
    const Text headings[] = {u"A + B + C", u"B + A + C", u"C + A + B"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NE(CardLineWith(cards[k].text, headings[k]), Text()) << k;
        // Slots are counted from 1, so card k has slot k + 1. The 5 is the shelf-mark column: 3
        // for the prefix with its blank and 2 for the mark.
        EXPECT_EQ(U8(CardHeaderLine(k + 1)), U8(SystematicHeaderLine(headings[k], 5, u"ЗИВ", 49)));
        EXPECT_EQ(cards[k].shelfMarkColumnWidth, 5);
    }
    EXPECT_EQ(g_cardWidth, 49);

    const Text with986 = Ordinary()
                             .Field("689", u"2 ", {{'a', u"A"}})
                             .Field("689", u"3 ", {{'a', u"B"}})
                             .Field("986", u"  ", {{'a', u"D"}})
                             .BuildText();
    const std::vector<FormCard> vds = BuildFormCardList(with986, u"KRT_VDS");
    ASSERT_EQ(vds.size(), 3u);
    // The first two cards belong to the 689 numbers and the third to the 986, which stands alone
    // in its class line.
    EXPECT_NE(CardLineWith(vds[2].text, u" D "), Text());
    EXPECT_TRUE(CardLineWith(vds[2].text, u" D ").ends_with(u"ВД (с)"));
    for (size_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(U8(CardHeaderLine(k)), U8(vds[k - 1].headerLine)) << k;
    }
    // This record has no holdings, so the header line is made with a column width of 0.
    EXPECT_EQ(U8(CardHeaderLine(3)), U8(SystematicHeaderLine(u"D", 0, u"ВД (с)", 49)));
    EXPECT_TRUE(CardHeaderLine(4).empty());

    // A type-2 form: no second pass.
    EXPECT_EQ(BuildFormCardList(with986, u"KRT_TEV").size(), 2u);
}

// An analytic record files its cards under its host's class numbers merged with its
// own; a 463 that names no record of the file adds nothing.
TEST_F(SystematicCardTest, AnalyticRecordMergesItsHostsClassNumbers) {
    // The host has to be in the file, because the 463 of the analytic record gives only its
    // identifier and the class number is read from the host itself.
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"H1")
                  .Field("200", u"1 ", {{'a', u"Сборник"}})
                  .Field("689", u"1 ", {{'a', u"A"}})
                  .BuildText());
    const auto analytic = [](TextView hostId) {
        return RecordBuilder()
            .Leader(LeaderWith(u'a', u'2'))
            .Control("001", u"P1")
            .Field("200", u"1 ", {{'a', u"Статья"}})
            .Field("463", u" 1", {Embedded("001", hostId), Embedded("200", u"1 ", {{'a', u"Сб."}})})
            .Field("689", u"1 ", {{'a', u"B"}})
            .BuildText();
    };
    const Text part = analytic(u"H1");
    file_.Add(part);
    const std::vector<FormCard> cards = BuildFormCardList(part, u"KRT_ZIV");
    ASSERT_EQ(cards.size(), 2u);
    // The host's number comes before the record's own in the merged list: the first card leads
    // with "A" and the second with "B".
    EXPECT_NE(CardLineWith(cards[0].text, u"A + B"), Text());
    EXPECT_NE(CardLineWith(cards[1].text, u"B + A"), Text());

    // The same record with an identifier that the file does not have: one card is left, with the
    // record's own number and no "+" part.
    const std::vector<FormCard> alone = BuildFormCardList(analytic(u"XX"), u"KRT_ZIV");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(CardLineWith(alone[0].text, u"B ").ends_with(u"ЗИВ"));
}

}  // namespace
}  // namespace vorlane
