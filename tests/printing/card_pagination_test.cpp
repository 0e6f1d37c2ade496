/*
 * Checks how a long card text is cut into cards separated by form feeds. A card that is continued
 * ends with a note, and the next one starts with the shelf mark, if there is one, its number line
 * and an empty line. Lines() builds numbered text, Paginate() runs the code on it and Cards()
 * takes the result apart again, so expected cards can be written as line ranges. Some tests also
 * set the global g_cardWidth, and must put it back to kViewCardWidth for the tests after them.
 */
#include "printing/card_pagination.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_text.h"

namespace vorlane {
namespace {

const Text kCrLf = u"\r\n";
const Text kNote49 = kCrLf + kCrLf + Text(38, u' ') + u"см. след. карт.";

// Both bounds are included. With lastEnded false the last line has no CR LF, so Lines(1, 14,
// false) holds 14 lines but 13 line ends.
Text Lines(int from, int to, bool lastEnded = true) {
    Text text;
    for (int i = from; i <= to; ++i) {
        text += u"line " + FromAscii(std::to_string(i));
        if (i < to || lastEnded) {
            text += kCrLf;
        }
    }
    return text;
}

// The card is 49 wide throughout. A column of 0 asks for the shelf marks as a paragraph, any other
// value used here for marks beside a column.
ContinuationLayout Layout(Text marks = u"", int column = 0, int indent = 0) {
    ContinuationLayout layout;
    layout.shelfMarks = std::move(marks);
    layout.cardWidth = 49;
    layout.shelfMarkColumnWidth = column;
    layout.cardIndent = indent;
    return layout;
}

struct Paged {
    Text text;
    // None of the tests expects -1, so a result that was never set shows up.
    int continued = -1;
};

Paged Paginate(TextView card, const ContinuationLayout& layout, CardHeader header = {}) {
    Paged paged;
    // Leftover text in the output proves that the result replaces it and is not appended.
    paged.text = u"stale";
    PaginateCardText(card, layout, header, paged.text, paged.continued);
    return paged;
}

std::vector<Text> Cards(const Text& text) {
    std::vector<Text> cards;
    size_t start = 0;
    for (size_t ff = text.find(u'\f'); ff != Text::npos; ff = text.find(u'\f', start)) {
        cards.push_back(text.substr(start, ff - start));
        start = ff + 1;
    }
    // The rest after the last form feed is always added, even when empty, so n form feeds give n +
    // 1 cards.
    cards.push_back(text.substr(start));
    return cards;
}

TEST(CardPaginationTest, ShortTextsComeBackUnchanged) {
    struct Case {
        const char* what;
        Text card;
        CardHeader header;
    };
    const Text h = u"   A + B      ЗИВ";
    const Case cases[] = {
        {"empty", u"", {}},
        {"13 line ends", Lines(1, 14, false), {}},
        {"14 lines, the last without a line end", Lines(1, 14, false), {}},
        // The 14th CR is the last: only a line feed would follow on a second card.
        {"14 lines each ended", Lines(1, 14), {}},
        {"14 lines and trailing empty lines", Lines(1, 14) + kCrLf + kCrLf, {}},
        {"a piece that starts with its form feed", u"\f" + Lines(1, 10), {}},
        {"header lines, 11 line ends", Lines(1, 12, false), {true, h}},
    };
    for (const Case& c : cases) {
        // The layout carries a shelf mark, yet the text must come back without it: heads belong to
        // continuation cards only.
        const Paged paged = Paginate(c.card, Layout(u"ОФ А1"), c.header);
        EXPECT_EQ(paged.text, c.card) << c.what;
        EXPECT_EQ(paged.continued, 0) << c.what;
    }
}

TEST(CardPaginationTest, ThirtyLinesMakeThreeCards) {
    const Paged paged = Paginate(Lines(1, 30), Layout(u"ОФ А1", 10, 1));
    // This is a flag and not a count: it is 1 although two cards were added.
    EXPECT_EQ(paged.continued, 1);
    const std::vector<Text> cards = Cards(paged.text);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0], Lines(1, 14, false) + kNote49);
    // The mark stands at column 10 + indent 1 + 3 = 14.
    const Text head2 = Text(14, u' ') + u"ОФ А1" + kCrLf + Text(28, u' ') + u"- 2 -" + kCrLf;
    EXPECT_EQ(cards[1], head2 + kCrLf + Lines(15, 28, false) + kNote49);
    const Text head3 = Text(14, u' ') + u"ОФ А1" + kCrLf + Text(28, u' ') + u"- 3 -" + kCrLf;
    // The last card holds what is left, keeps its final line end and gets no note.
    EXPECT_EQ(cards[2], head3 + kCrLf + Lines(29, 30));
}

TEST(CardPaginationTest, NumberLinesAreCentred) {
    // The three indents agree with (width + 12 - length) / 2, rounded down: (49 + 12 - 5) / 2 = 28
    // for "- 2 -", 27 for the longer "- 10 -", and 3 at width 0. The note at width 5 is longer
    // than the card and simply gets no indent.
    EXPECT_EQ(ContinuationNumberLine(2, 49), Text(28, u' ') + u"- 2 -" + kCrLf);
    EXPECT_EQ(ContinuationNumberLine(10, 49), Text(27, u' ') + u"- 10 -" + kCrLf);
    EXPECT_EQ(ContinuationNumberLine(3, 0), Text(3, u' ') + u"- 3 -" + kCrLf);
    EXPECT_EQ(ContinuationNote(49), kNote49);
    EXPECT_EQ(ContinuationNote(5), kCrLf + kCrLf + u"см. след. карт.");
}

TEST(CardPaginationTest, TenthCardOfALongText) {
    const Paged paged = Paginate(Lines(1, 130), Layout());
    const std::vector<Text> cards = Cards(paged.text);
    ASSERT_EQ(cards.size(), 10u);
    // No shelf mark: the continuation card begins with its number line.
    EXPECT_EQ(cards[9].substr(0, 35), Text(27, u' ') + u"- 10 -" + kCrLf);
    EXPECT_EQ(cards[9], Text(27, u' ') + u"- 10 -" + kCrLf + kCrLf + Lines(127, 130));
}

TEST(CardPaginationTest, ALongShelfMarkParagraphIsWrappedAt53) {
    // A recognisable width is set first, so that the check after the call notices if pagination
    // leaves its own value in the global.
    g_cardWidth = 61;
    const Paged paged =
        Paginate(Lines(1, 20), Layout(u"ОФ А1234567890;  ОФ Б1234567890;  ОФ В1234567890", 0, 1));
    EXPECT_EQ(g_cardWidth, 61) << "the card width is given back";
    g_cardWidth = kViewCardWidth;
    const std::vector<Text> cards = Cards(paged.text);
    ASSERT_EQ(cards.size(), 2u);
    const size_t end1 = cards[1].find(kCrLf);
    const size_t end2 = cards[1].find(kCrLf, end1 + 2);
    // Seven spaces, two marks and the third "ОФ" make 43 characters; " В1234567890" would bring
    // that to 55, over 53. The line therefore breaks inside the third mark and is padded from 43
    // to 53, and the rest goes to a second line indented by 4.
    EXPECT_EQ(end1, 53u) << "the first line is justified to 53";
    EXPECT_EQ(cards[1].substr(0, 7), Text(7, u' ')) << "indented by the card indent + 6";
    EXPECT_EQ(cards[1].substr(end1 + 2, end2 - end1 - 2), Text(4, u' ') + u"В1234567890");
    EXPECT_EQ(cards[1].substr(end2 + 2, 35), Text(28, u' ') + u"- 2 -" + kCrLf);
}

TEST(CardPaginationTest, ShelfMarkHeads) {
    struct Case {
        const char* what;
        ContinuationLayout layout;
        Text head;
    };
    // Beside a column the mark starts at 8 + 1 + 3 = 12, or at 9 once the department prefix is
    // cut. As a paragraph it starts at 1 + 6 = 7, or at the bare indent of 1 after such a cut.
    const Case cases[] = {
        {"column: beside the column and the indent", Layout(u"ОФ А1", 8, 1),
         Text(12, u' ') + u"ОФ А1"},
        {"column, department prefix cut, three columns further left", Layout(u"ДУФ Б2", 8, 1),
         Text(9, u' ') + u"Б2"},
        {"paragraph at the indent + 6", Layout(u"ОФ А1;  ОФ Б2", 0, 1),
         Text(7, u' ') + u"ОФ А1;  ОФ Б2"},
        {"paragraph, department prefix cut, at the indent", Layout(u"ДУФ Б2", 0, 1),
         Text(1, u' ') + u"Б2"},
        {"repeated items once", Layout(u"ОФ А1;  ОФ А1", 8, 1), Text(12, u' ') + u"ОФ А1"},
    };
    for (const Case& c : cases) {
        g_cardWidth = 61;
        const Paged paged = Paginate(Lines(1, 20), c.layout);
        EXPECT_EQ(g_cardWidth, 61) << c.what << ": the card width is given back";
        const std::vector<Text> cards = Cards(paged.text);
        ASSERT_EQ(cards.size(), 2u) << c.what;
        EXPECT_EQ(cards[1],
                  c.head + kCrLf + Text(28, u' ') + u"- 2 -" + kCrLf + kCrLf + Lines(15, 20))
            << c.what;
    }
    g_cardWidth = kViewCardWidth;
}

// A systematic card: body lines, an empty line and its class line, which the header
// line repeats at the foot of every full card.
Text SystematicCard(int bodyLines, const Text& classLine, const Text& after = u"") {
    // The class line gets no line end of its own, so text passed in after has to begin with one.
    return Lines(1, bodyLines) + kCrLf + classLine + after;
}

TEST(CardPaginationTest, HeaderLinesShortenTheCards) {
    const Text h = u"   A + B      ЗИВ";
    const CardHeader header{true, h};
    // The first CR LF ends the last body line and the second makes the empty line. A card of 12
    // body lines therefore already equals Lines(1, 12, false) + foot and comes back unchanged.
    const Text foot = kCrLf + kCrLf + h;
    const Text head2 = Text(28, u' ') + u"- 2 -" + kCrLf;
    const Text head3 = Text(28, u' ') + u"- 3 -" + kCrLf;
    struct Case {
        const char* what;
        Text card;
        std::vector<Text> cards;
        int continued;
    };
    // With a header line the first card takes 12 body lines and a continuation card 9, so 21 lines
    // fill two cards exactly and 30 fill three. The class line of the text itself is not doubled
    // when it falls where the foot would be. With a source behind it, it appears both as the foot
    // of card 1 and again on card 2.
    const Case cases[] = {
        {"12 lines, the empty line and the class line: one card ending with H",
         SystematicCard(12, h),
         {Lines(1, 12, false) + foot},
         0},
        {"13 lines: H and the note, then line 13 and the text's class line",
         SystematicCard(13, h),
         {Lines(1, 12, false) + foot + kNote49, head2 + kCrLf + u"line 13" + kCrLf + kCrLf + h},
         1},
        {"21 lines: two cards, the second ends with H, no card of its head alone",
         SystematicCard(21, h),
         {Lines(1, 12, false) + foot + kNote49, head2 + kCrLf + Lines(13, 21, false) + foot},
         1},
        {"30 lines: 12, 9 and 9",
         SystematicCard(30, h),
         {Lines(1, 12, false) + foot + kNote49,
          head2 + kCrLf + Lines(13, 21, false) + foot + kNote49,
          head3 + kCrLf + Lines(22, 30, false) + foot},
         1},
        // The sources of a systematic card follow its class line: they go on.
        {"a linked source after the class line is kept",
         SystematicCard(12, h, kCrLf + kCrLf + kCrLf + u"Источник: Сборник"),
         {Lines(1, 12, false) + foot + kNote49,
          head2 + kCrLf + kCrLf + h + kCrLf + kCrLf + kCrLf + u"Источник: Сборник"},
         1},
    };
    for (const Case& c : cases) {
        const Paged paged = Paginate(c.card, Layout(), header);
        EXPECT_EQ(Cards(paged.text), c.cards) << c.what;
        EXPECT_EQ(paged.continued, c.continued) << c.what;
    }
}

TEST(CardPaginationTest, ACardWithoutItsHeaderLineGetsNone) {
    // The header is switched on but its line is empty: the cut still comes after 12 lines, and the
    // note follows directly without a foot.
    const Paged paged = Paginate(SystematicCard(13, u"   A      ЗИВ"), Layout(), {true, u""});
    const std::vector<Text> cards = Cards(paged.text);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], Lines(1, 12, false) + kNote49);
}

TEST(CardPaginationTest, AFormFeedAtThePieceStartStaysFirst) {
    const Paged paged = Paginate(u"\f" + Lines(1, 16), Layout());
    ASSERT_EQ(paged.text.substr(0, 7), u"\fline 1");
    // The leading form feed makes an empty first element, so the 16 lines on two cards count as
    // three.
    EXPECT_EQ(Cards(paged.text).size(), 3u);
}

}  // namespace
}  // namespace vorlane
