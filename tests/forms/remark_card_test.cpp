// The remark card: the shelf mark in a narrow column or as a paragraph, the description
// above the heading, and the foot line "отметка" ending at the card width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "display/card_fixture.h"
#include "forms/card_builders.h"
#include "forms/card_text_support.h"
#include "forms/form_cards.h"
#include "record/code_tables.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::CardFixture;
using testing::CardLines;
using testing::kCrLf;
using testing::RecordBuilder;
using testing::U8;

Text Holding899(TextView callNumber) {
    return u"  " +
           Text(
               u"\x1F"
               u"aQXB\x1Fj") +
           Text(callNumber);
}

// Records the card width the holdings formatter is asked at, that is while the card
// is laid out.
class RemarkCardTest : public CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        g_cardWidth = 49;
    }
    void TearDown() override {
        g_cardWidth = kViewCardWidth;
        CardFixture::TearDown();
    }
    Text Card(TextView record) {
        Text out = u"before|";
        BuildRemarkCard(record, out);
        EXPECT_EQ(g_cardWidth, 49);
        EXPECT_EQ(g_savedCardWidth, 49);
        EXPECT_EQ(out.substr(0, 7), u"before|");
        return out.substr(7);
    }
};

RecordBuilder Item() {
    RecordBuilder builder;
    builder.Control("001", u"R1")
        .Field("200", u"1 ", {{'a', u"Заглавие"}, {'g', u"ред. Петров"}})
        .Field("210", u"  ", {{'a', u"М."}, {'c', u"Наука"}, {'d', u"2001"}})
        .Field("700", u" 1", {{'a', u"Иванов"}, {'g', u"Иван"}});
    return builder;
}

TEST_F(RemarkCardTest, OneShortMarkInAColumnOfOne) {
    const Text card = Card(Item().Raw("899", Holding899(u"1/2")).BuildText());
    EXPECT_EQ(g_shelfMarkColumnWidth, 1);
    EXPECT_EQ(g_cardIndent, 3);
    const std::vector<Text> lines = CardLines(card);
    ASSERT_GE(lines.size(), 5u);
    // Width 49 + 4 - 1 = 52 while the card is laid out: line 1 ends at 53.
    EXPECT_EQ(U8(lines[0]), U8(u"1" + Text(52, u' ')));
    EXPECT_EQ(U8(lines[1]), U8(u"\u2014" + Text(9, u' ') + u"Заглавие. - М., 2001."));
    EXPECT_TRUE(lines[2].starts_with(u"2")) << U8(lines[2]);
    // The heading below the description after an empty line; $g and $c left out.
    EXPECT_EQ(card.find(u"Петров"), Text::npos);
    EXPECT_EQ(card.find(u"Наука"), Text::npos);
    EXPECT_EQ(U8(lines[lines.size() - 3]), U8(Text(4, u' ') + u"Иванов, Иван."));
    EXPECT_EQ(U8(lines.back()), U8(Text(53 - 7, u' ') + u"отметка"));
}

TEST_F(RemarkCardTest, ParagraphLayouts) {
    // Prefix + column above 6, or two marks: the marks wrapped at 7 / 4 at width 53.
    const Text wide[] = {
        Item().Raw("899", Holding899(u"АБВ 1234/5")).BuildText(),
        Item().Raw("899", Holding899(u"1/2")).Raw("899", Holding899(u"3/4")).BuildText(),
    };
    for (const Text& record : wide) {
        const Text card = Card(record);
        EXPECT_EQ(g_shelfMarkColumnWidth, 0);
        EXPECT_EQ(g_cardIndent, 1);
        const std::vector<Text> lines = CardLines(card);
        EXPECT_TRUE(lines[0].starts_with(Text(7, u' '))) << U8(lines[0]);
        EXPECT_EQ(lines[1], u"");
        EXPECT_EQ(U8(lines.back()), U8(Text(53 - 7, u' ') + u"отметка"));
    }
}

TEST_F(RemarkCardTest, MarkWithoutSlashAndNoMark) {
    const std::vector<Text> noSlash =
        CardLines(Card(Item().Raw("899", Holding899(u"12")).BuildText()));
    EXPECT_EQ(U8(noSlash[2].substr(0, 2)), "  ");
    EXPECT_EQ(g_shelfMarkColumnWidth, 2);

    // No mark: width 47, every line 6 to the right, the word still ending at 53.
    const std::vector<Text> none = CardLines(Card(Item().BuildText()));
    EXPECT_EQ(U8(none[0]), U8(Text(53, u' ')));
    EXPECT_EQ(U8(none[1]), U8(Text(7 + 9, u' ') + u"Заглавие. - М., 2001."));
    EXPECT_EQ(U8(none.back()), U8(Text(6 + 47 - 7, u' ') + u"отметка"));
    EXPECT_EQ(g_shelfMarkColumnWidth, 0);
    EXPECT_EQ(g_cardIndent, 1);
}

TEST_F(RemarkCardTest, UniformTitleOnlyAfterACorporateHeading) {
    const Text withName = Item().Field("500", u"10", {{'a', u"Единое заглавие"}}).BuildText();
    EXPECT_EQ(Card(withName).find(u"Единое"), Text::npos);
    const Text corporate = RecordBuilder()
                               .Field("200", u"1 ", {{'a', u"Отчет"}})
                               .Field("500", u"10", {{'a', u"Единое заглавие"}})
                               .Field("710", u"02", {{'a', u"Институт"}})
                               .BuildText();
    EXPECT_NE(Card(corporate).find(u"Институт. Единое заглавие."), Text::npos);
}

// However long the card, its foot line is there.
TEST_F(RemarkCardTest, TheFootLineIsNeverCut) {
    g_recordLength = 10;
    RecordBuilder builder = Item();
    builder.Field("215", u"  ", {{'a', u"300 с."}});
    const Text card = Card(builder.BuildText());
    EXPECT_GT(card.size(), 100u);
    EXPECT_TRUE(card.ends_with(u"отметка"));
}

TEST_F(RemarkCardTest, DispatcherGivesTheCardAndEmptyRecordNothing) {
    const std::vector<FormCard> cards =
        BuildFormCardList(Item().Raw("899", Holding899(u"1/2")).BuildText(), u"KRT_OTM");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].text.ends_with(u"отметка"));
    EXPECT_EQ(cards[0].shelfMarkColumnWidth, 1);
    Text out = u"x";
    g_savedCardWidth = 3;
    BuildRemarkCard(u"", out);
    EXPECT_EQ(out, u"x");
    EXPECT_EQ(g_savedCardWidth, 3);
}

}  // namespace
}  // namespace vorlane
