// The department cards built on the single-level card: the maps department's
// topographic card, the microform card and the exchange-fund card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "display/card_fixture.h"
#include "forms/card_builders.h"
#include "forms/card_text_support.h"
#include "forms/form_cards.h"
#include "record/code_tables.h"
#include "settings/settings.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::CardFixture;
using testing::CardLines;
using testing::Dashes;
using testing::Embedded;
using testing::kCrLf;
using testing::LeaderWith;
using testing::RecordBuilder;
using testing::U8;

bool Contains(TextView text, TextView piece) {
    return text.find(piece) != TextView::npos;
}

// A holdings field of the institution: department $b, call number $j.
Text Holding(TextView department, TextView callNumber) {
    // Lays out the raw field by hand: two blank indicators, then each subfield as the 0x1F
    // delimiter followed by its code letter. The literal is split after \x1F because a hex escape
    // takes every hex digit that follows, and the "a" of "aQXB" would be read as part of the
    // character.
    Text field =
        u"  \x1F"
        u"aQXB";
    // An empty department leaves $b out altogether instead of writing an empty subfield, so
    // Holding(u"", u"ABC/12") gives only $a and $j.
    if (!department.empty()) {
        field +=
            u"\x1F"
            u"b" +
            Text(department);
    }
    // No split is needed here: "j" is not a hex digit, so the escape ends before it.
    return field + u"\x1Fj" + Text(callNumber);
}

using Builder = void (*)(TextView, int, int, int, TextView, TextView, int, Text&);

// Runs the builders at width 49 and with the layout globals they share. Builders report the shelf
// mark column and the indent through g_shelfMarkColumnWidth and g_cardIndent, and each call may
// overwrite them, so a test has to read them before it builds the next card.
class DepartmentCardsTest : public CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        g_cardWidth = 49;
    }
    void TearDown() override {
        // The width is a global that outlives the test, so it is put back for whatever runs next
        // in the same process.
        g_cardWidth = kViewCardWidth;
        CardFixture::TearDown();
    }
    // The card as the dispatcher asks it (switches 1, 0 and the form's deposit switch).
    static Text Card(Builder build, TextView record, int showDepositLine = 0) {
        // The text put in beforehand shows that a builder appends to its output and does not
        // replace it; its 7 characters are cut off again before the return. Every card built
        // through here is also checked to leave the width at 49 and the record length at 777.
        Text out = u"before|";
        build(record, 1, 0, showDepositLine, u"", u"", 0, out);
        EXPECT_EQ(g_cardWidth, 49);
        EXPECT_EQ(g_recordLength, 777);
        EXPECT_EQ(out.substr(0, 7), u"before|");
        return out.substr(7);
    }
};

// The builder is returned by value and not yet turned into text, so each test can chain its own
// holdings and subjects onto a fresh copy of the same book.
RecordBuilder Book() {
    RecordBuilder builder;
    builder.Control("001", u"B1")
        .Field("010", u"  ", {{'a', u"5-02-000001-1"}})
        .Field("200", u"1 ", {{'a', u"Атлас"}})
        .Field("210", u"  ", {{'a', u"М."}, {'d', u"2001"}})
        .Field("300", u"  ", {{'a', u"Общее примечание"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}});
    return builder;
}

// --- The topographic card of the maps department.

TEST_F(DepartmentCardsTest, TopographicCardColumnOfThree) {
    const Text card =
        Card(&BuildMapTopographicCard, Book().Raw("852", Holding(u"", u"ABC/12")).BuildText());
    EXPECT_EQ(g_shelfMarkColumnWidth, 3);
    EXPECT_EQ(g_cardIndent, 3);
    const std::vector<Text> lines = CardLines(card);
    // Width 49 + 4 - 3 = 50 while built: line 1 ends at 3 + 50.
    EXPECT_EQ(U8(lines[0]), U8(u"ABC" + Text(50, u' ')));
    EXPECT_EQ(U8(lines[1]), U8(Dashes(3) + u"   Иванов, Иван."));
    EXPECT_TRUE(lines[2].starts_with(u"12 ")) << U8(lines[2]);
    // No notes area: the ISBN ends the body.
    EXPECT_FALSE(Contains(card, u"Общее примечание"));
    EXPECT_TRUE(Contains(card, u"ISBN 5-02-000001-1"));
}

TEST_F(DepartmentCardsTest, TopographicCardPrefixedMarkAndNoMark) {
    // "K 123" before the slash is 5 characters long, against 2 for "45", hence a column of 5. The
    // card text is dropped because only the global is of interest.
    Card(&BuildMapTopographicCard, Book().Raw("852", Holding(u"", u"K 123/45")).BuildText());
    EXPECT_EQ(g_shelfMarkColumnWidth, 5);

    const std::vector<Text> none = CardLines(Card(&BuildMapTopographicCard, Book().BuildText()));
    // Without a mark the first line is still there but blank, 49 + 4 = 53 wide. The heading then
    // starts after 7 blanks: the base indent of 1 plus a shift of 6.
    EXPECT_EQ(U8(none[0]), U8(Text(53, u' ')));
    EXPECT_TRUE(none[1].starts_with(Text(6 + 1, u' ') + u"Иванов")) << U8(none[1]);
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);

    // Only an ISBN: nothing printed of it.
    const Text isbnOnly =
        RecordBuilder().Field("010", u"  ", {{'a', u"5-02-000001-1"}}).BuildText();
    EXPECT_FALSE(Contains(Card(&BuildMapTopographicCard, isbnOnly), u"ISBN"));
}

TEST_F(DepartmentCardsTest, TopographicCardWideMarkKeepsItsDashRunForTheTopTextAndCopyNotes) {
    // Prefix width 9 + column 2 = 11: a paragraph, the top text and the copy note indented
    // by the dash run of 2 from the base indent 1.
    const Text record =
        Book()
            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"ABCDEFGH 12/3"}, {'m', u"Копия"}})
            .BuildText();
    Text out;
    // Called directly because Card() always passes an empty top text. The output starts empty
    // here, so starts_with looks at the very first character of the card.
    BuildMapTopographicCard(record, 1, 0, 0, u"", u"Верх", 0, out);
    // The column is reported as 0 because the mark is set as a paragraph, yet the dash run of 2
    // still counts: the top text gets 1 + 2 = 3 blanks, and the copy note gets 5 after an empty
    // line.
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_TRUE(out.starts_with(u"   Верх" + kCrLf)) << U8(out);
    EXPECT_TRUE(out.ends_with(kCrLf + kCrLf + u"     {Копия}")) << U8(out);
}

TEST_F(DepartmentCardsTest, TopographicCardOfARecordWithNothingButItsMark) {
    const Text record = RecordBuilder().Raw("852", Holding(u"", u"ABC/12")).BuildText();
    const std::vector<Text> lines = CardLines(Card(&BuildMapTopographicCard, record));
    // The three lines are "ABC", the dash run with 6 blanks where the heading would stand, and
    // "12". The assertion stops the test before lines[1] is read from a shorter list.
    ASSERT_EQ(lines.size(), 3u) << U8(lines.back());
    EXPECT_EQ(U8(lines[1]), U8(Dashes(3) + Text(6, u' ')));
}

TEST_F(DepartmentCardsTest, TopographicCardThroughTheDispatcher) {
    const std::vector<FormCard> cards =
        BuildFormCardList(Book().Raw("852", Holding(u"", u"ABC/12")).BuildText(), u"KRT_OMTP");
    ASSERT_EQ(cards.size(), 1u);
    // The list entry carries the column width with the card, and its mark is the whole "ABC/12",
    // not the parts split for the column.
    EXPECT_EQ(cards[0].shelfMarkColumnWidth, 3);
    EXPECT_EQ(U8(cards[0].shelfMarks), "ABC/12");
}

// --- The microform card.

TEST_F(DepartmentCardsTest, MicroformMarkInTheColumnAndTheMainCollectionAtTheFoot) {
    const Text record = Book()
                            .Raw("899", Holding(u"ОФ", u"А1"))
                            .Raw("852", Holding(u"ФЗ", u"М1"))
                            .Raw("852", Holding(u"ФЗ", u"М2"))
                            .Field("509", u"0 ", {{'a', u"Заголовок 509"}})
                            .BuildText();
    const Text card = Card(&BuildMicroformCard, record);
    const std::vector<Text> lines = CardLines(card);
    EXPECT_TRUE(lines[0].starts_with(u"   М1")) << U8(lines[0]);
    EXPECT_TRUE(lines[1].starts_with(u"ФЗ " + Dashes(2))) << U8(lines[1]);
    EXPECT_TRUE(Contains(lines[1], u"Иванов, Иван.")) << "the 700, never the 509";
    // Two holdings qualify as microform copies; the first in the record is taken and the second is
    // not printed.
    EXPECT_FALSE(Contains(card, u"М2"));
    EXPECT_TRUE(lines.back().ends_with(u"(Шифр Осн.Фонда ОФ А1)")) << U8(lines.back());
    EXPECT_TRUE(Contains(card, u"Общее примечание"));
}

TEST_F(DepartmentCardsTest, MicroformCopyFoundByItsCallNumberAndNoMicroformCopy) {
    // The department is "ОФ", so only the call number can mark this holding as a microform copy,
    // and the lower-case "фз" is enough.
    const Text byCallNumber =
        Book().Raw("899", Holding(u"ОФ", u"А1")).Raw("852", Holding(u"ОФ", u"фз-7")).BuildText();
    EXPECT_TRUE(Contains(Card(&BuildMicroformCard, byCallNumber), u"фз-7"));

    const Text none =
        Book().Raw("899", Holding(u"ОФ", u"А1")).Raw("852", Holding(u"ОФ", u"Б2")).BuildText();
    const Text card = Card(&BuildMicroformCard, none);
    // The foot line depends on a microform copy being found: the main collection's "А1" is in the
    // record, but it is printed neither in the column nor at the foot.
    EXPECT_FALSE(Contains(card, u"Шифр Осн.Фонда"));
    EXPECT_FALSE(Contains(card, u"А1"));
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);
}

TEST_F(DepartmentCardsTest, MicroformCardOfAVolumeTakesTheSetsMicroformCopy) {
    // The set goes into the loaded file so that the volume's 461, which names it by its 001 "S1",
    // can be followed to the 852 with "М9". The volume itself has no "ФЗ" holding.
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"S1")
                  .Field("200", u"1 ", {{'a', u"Собрание"}})
                  .Raw("852", Holding(u"ФЗ", u"М9"))
                  .BuildText());
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Том"}})
            .Field("461", u" 1", {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', u"Т. 1"}})})
            .Raw("899", Holding(u"ОФ", u"В5"))
            .Raw("899", Holding(u"", u"x"))
            .BuildText();
    file_.Add(volume);
    const Text card = Card(&BuildMicroformCard, volume);
    EXPECT_TRUE(CardLines(card)[0].starts_with(u"   М9")) << U8(card);
    // The main collection's mark comes from the volume's own 899. The expected text stops before
    // the closing bracket, so it leaves open what follows "В5".
    EXPECT_TRUE(Contains(card, u"(Шифр Осн.Фонда ОФ В5")) << U8(card);
}

TEST_F(DepartmentCardsTest, MicroformCardPrintsNoCopyNotes) {
    const Text record =
        Book()
            .Field("852", u"  ",
                   {{'a', u"QXB"}, {'b', u"ФЗ"}, {'j', u"М1"}, {'m', u"Копия"}, {'t', u"экз. 2"}})
            .BuildText();
    // The holding has both a $m and a $t note; the topographic card prints $m in braces, this one
    // prints neither.
    const Text card = Card(&BuildMicroformCard, record);
    EXPECT_FALSE(Contains(card, u"Копия"));
    EXPECT_FALSE(Contains(card, u"экз. 2"));
}

// --- The exchange-fund card.

TEST_F(DepartmentCardsTest, ExchangeFundAsks899FirstAndNeverPrintsTheDepositLine) {
    const Text record = Book()
                            .Raw("852", Holding(u"ОФ", u"852/1"))
                            .Raw("899", Holding(u"ОФ", u"9/1"))
                            .Field("021", u"  ", {{'a', u"RU"}, {'b', u"01-123"}})
                            .BuildText();
    // The deposit switch is passed as 1 and the record has a 021, so the missing "01-123" shows
    // that this card ignores the switch. The 852 stands first in the record, which shows that the
    // 899 wins by its tag and not by its position.
    const Text card = Card(&BuildExchangeFundCard, record, 1);
    EXPECT_TRUE(Contains(card, u"ОФ"));
    EXPECT_FALSE(Contains(card, u"852/1"));
    EXPECT_FALSE(Contains(card, u"01-123"));
    EXPECT_EQ(g_shelfMarkColumnWidth, 4);
}

TEST_F(DepartmentCardsTest, ExchangeFundFilterAndItsColumnLimit) {
    // The holdings formatter keeps the "КЭ" call numbers under the option; the card
    // narrows them to the exchange fund's own "КЭВ".
    const Text record = Book()
                            .Raw("899", Holding(u"", u"КЭВ 1/2"))
                            .Raw("899", Holding(u"", u"КЭ7/8"))
                            .Raw("899", Holding(u"ОФ", u"3/4"))
                            .BuildText();
    // Option off: both marks, a paragraph.
    Card(&BuildExchangeFundCard, record);
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);
    // Option on: only the exchange fund's mark stays, and it fits the column.
    SetOption(ListOption::ExchangeFundForm);
    const Text card = Card(&BuildExchangeFundCard, record);
    // "3/4" has no "КЭ" at all, while "КЭ7/8" passes the formatter and is dropped by the narrower
    // "КЭВ". What remains is "КЭВ 1/2", whose part before the slash is 5 characters long.
    EXPECT_FALSE(Contains(card, u"3/4")) << U8(card);
    EXPECT_FALSE(Contains(card, u"7/8")) << U8(card);
    EXPECT_EQ(g_shelfMarkColumnWidth, 5);
    // All filtered out: the card is laid out without a mark.
    const Text none =
        Card(&BuildExchangeFundCard, Book().Raw("899", Holding(u"", u"КЭ7/8")).BuildText());
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);
    EXPECT_EQ(U8(CardLines(none)[0]), U8(Text(53, u' ')));
    EXPECT_TRUE(CardLines(none)[1].starts_with(Text(7, u' ') + u"Иванов")) << U8(none);

    // A single mark of column width 7: a paragraph here.
    Card(&BuildExchangeFundCard, Book().Raw("899", Holding(u"", u"1234567/89")).BuildText());
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
}

TEST_F(DepartmentCardsTest, ExchangeFundSubjectsAndClassBlocks) {
    const Text record = Book()
                            .Field("606", u"1 ", {{'a', u"География"}})
                            .Field("689", u"1 ", {{'a', u"A1"}})
                            .Field("689", u"3 ", {{'a', u"B1"}})
                            .Field("986", u"  ", {{'a', u"C1"}})
                            .BuildText();
    const std::vector<Text> lines = CardLines(Card(&BuildExchangeFundCard, record));
    // Zero stands for "not found", which the assertion after the loop relies on: a heading on the
    // very first line would count as missing.
    size_t subject = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (Contains(lines[k], u"География")) {
            subject = k;
        }
    }
    ASSERT_GT(subject, 0u);
    // Indent 1 whatever the layout, here moved 6 right with the card that has no mark.
    EXPECT_TRUE(lines[subject].starts_with(Text(7, u' ') + u"--")) << U8(lines[subject]);
    // Guards the two look-aheads below: one line that is empty or all blanks, then the first class
    // number.
    ASSERT_GE(lines.size(), subject + 3);
    EXPECT_EQ(lines[subject + 1].find_first_not_of(u' '), Text::npos);
    EXPECT_TRUE(Contains(lines[subject + 2], u"A1")) << U8(lines[subject + 2]);
    EXPECT_TRUE(Contains(lines.back(), u"C1")) << U8(lines.back());
}

TEST_F(DepartmentCardsTest, ExchangeFundVolumeMergesTheSetsClassNumbersFirst) {
    file_.Add(RecordBuilder()
                  .Leader(LeaderWith(u'm', u'1'))
                  .Control("001", u"S1")
                  .Field("200", u"1 ", {{'a', u"Собрание"}})
                  .Field("689", u"1 ", {{'a', u"A"}})
                  .BuildText());
    const Text volume =
        RecordBuilder()
            .Leader(LeaderWith(u'm', u'2'))
            .Control("001", u"V1")
            .Field("200", u"1 ", {{'a', u"Том"}})
            .Field("461", u" 1", {Embedded("001", u"S1"), Embedded("200", u"1 ", {{'v', u"Т. 1"}})})
            .Field("689", u"1 ", {{'a', u"B"}})
            .Field("689", u"1 ", {{'a', u"A"}})
            .BuildText();
    file_.Add(volume);
    // The set's "A" comes first, the volume's "B" is added, and the volume's own "A" is dropped as
    // a duplicate. Starting from the volume's numbers would put "B" in front.
    EXPECT_TRUE(CardLines(Card(&BuildExchangeFundCard, volume)).back().ends_with(u"A + B"));
}

TEST_F(DepartmentCardsTest, EmptyRecordGivesNothing) {
    for (Builder build : {&BuildMapTopographicCard, &BuildMicroformCard, &BuildExchangeFundCard}) {
        // The 11 is a marker, set anew for each builder: if it survives, the builder returned
        // before saving the card width, so an empty record touches neither this global nor the
        // output.
        g_savedCardWidth = 11;
        Text out = u"kept";
        build(u"", 1, 0, 1, u"", u"", 0, out);
        EXPECT_EQ(out, u"kept");
        EXPECT_EQ(g_savedCardWidth, 11);
    }
}

}  // namespace
}  // namespace vorlane
