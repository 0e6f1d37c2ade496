// The shelf-mark column shared by the printed cards: the fraction of a single mark, the
// layout and widths it chooses, the card's lines set beside it, and the copy notes.
#include "forms/shelf_mark_column.h"

#include <gtest/gtest.h>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "forms/card_text_support.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

using testing::Blanks;
using testing::Dashes;
using testing::U8;
const Text kCrLf = testing::kCardLineEnd;

// The column code reads and changes global layout values, so each test starts from a card 49 wide
// with no indent. The column width of -1 and the text "stale" are values no layout below produces,
// which makes a missing write visible.
class ShelfMarkColumnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCardTextGlobals();
        g_cardWidth = 49;
        g_cardIndent = 0;
        g_shelfMarkColumnWidth = -1;
        g_cardShelfMarks = u"stale";
    }
    // The width is a global that outlives the test, so it goes back to the view's value for
    // whatever runs next.
    void TearDown() override { g_cardWidth = kViewCardWidth; }
};

TEST_F(ShelfMarkColumnTest, FractionOfOneMark) {
    struct Case {
        Text mark;
        Text prefix, numerator, denominator;
        int prefixWidth, columnWidth, numeratorPad, denominatorPad;
    };
    // The column is as wide as the longer of numerator and denominator, and the shorter one is
    // centred with the half rounded down: "1/2345" gives (4 - 1) / 2 = 1, "123456/7" gives (6 - 1)
    // / 2 = 2 and "12/3" gives 0. A prefix takes its own length plus one blank. Without a slash
    // the denominator is a run of blanks as long as the numerator.
    const Case cases[] = {
        {u"12345", u"", u"12345", Blanks(5), 0, 5, 0, 0},
        {u"А 12/345", u"А", u"12", u"345", 2, 3, 0, 0},
        {u"А 12345", u"А", u"12345", Blanks(5), 2, 5, 0, 0},
        {u"X 12/34", u"X", u"12", u"34", 2, 2, 0, 0},
        {u"12/3", u"", u"12", u"3", 0, 2, 0, 0},
        {u"1/2345", u"", u"1", u"2345", 0, 4, 1, 0},
        {u"123456/7", u"", u"123456", u"7", 0, 6, 0, 2},
        {u"AB 12", u"AB", u"12", Blanks(2), 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const ShelfMarkFraction f = SplitShelfMark(c.mark);
        EXPECT_EQ(U8(f.prefix), U8(c.prefix)) << U8(c.mark);
        EXPECT_EQ(U8(f.numerator), U8(c.numerator)) << U8(c.mark);
        EXPECT_EQ(U8(f.denominator), U8(c.denominator)) << U8(c.mark);
        EXPECT_EQ(f.prefixWidth, c.prefixWidth) << U8(c.mark);
        EXPECT_EQ(f.columnWidth, c.columnWidth) << U8(c.mark);
        EXPECT_EQ(f.numeratorPad, c.numeratorPad) << U8(c.mark);
        EXPECT_EQ(f.denominatorPad, c.denominatorPad) << U8(c.mark);
    }
}

TEST_F(ShelfMarkColumnTest, LayoutAndWidthsFromTheDispatchersWidth) {
    struct Case {
        const char* what;
        Text list;
        bool show;
        int columnLimit;
        ShelfMarkLayout layout;
        int width, base, columnWidth, dashWidth;
    };
    // In the column layout the text gets 49 + 4 less the column, so "А 12/345" leaves 53 - (2 + 3)
    // = 48. A paragraph keeps all 53 and a card without a mark gets 49 - 2 = 47. The limit is
    // inclusive and counts the prefix: "X 12/34" takes 2 + 2 = 4 and still fits a limit of 4. The
    // dash width leaves the prefix out, and it is kept for a single mark that became a paragraph.
    const Case cases[] = {
        {"one mark of 5", u"12345", true, 10, ShelfMarkLayout::ShelfMarkColumn, 48, 3, 5, 5},
        {"prefix and fraction", u"А 12/345", true, 10, ShelfMarkLayout::ShelfMarkColumn, 48, 3, 5,
         3},
        {"exactly the limit", u"1234567890", true, 10, ShelfMarkLayout::ShelfMarkColumn, 43, 3, 10,
         10},
        {"one past the limit", u"12345678901", true, 10, ShelfMarkLayout::ShelfMarkParagraph, 53, 1,
         0, 11},
        {"two marks", u"А 1;  Б 2", true, 10, ShelfMarkLayout::ShelfMarkParagraph, 53, 1, 0, 0},
        {"the same mark twice", u"12/3;  12/3", true, 10, ShelfMarkLayout::ShelfMarkColumn, 51, 3,
         2, 2},
        {"no mark", u"", true, 10, ShelfMarkLayout::NoShelfMark, 47, 1, 0, 0},
        {"marks not shown", u"12345", false, 10, ShelfMarkLayout::NoShelfMark, 47, 1, 0, 0},
        {"general forms: 5 within 6", u"12345/67", true, 6, ShelfMarkLayout::ShelfMarkColumn, 48, 3,
         5, 5},
        {"departments of limit 4", u"12345/67", true, 4, ShelfMarkLayout::ShelfMarkParagraph, 53, 1,
         0, 5},
        {"7 beyond 6", u"1234567/89", true, 6, ShelfMarkLayout::ShelfMarkParagraph, 53, 1, 0, 7},
        {"7 within 10", u"1234567/89", true, 10, ShelfMarkLayout::ShelfMarkColumn, 46, 3, 7, 7},
        {"X 12/34 within 4", u"X 12/34", true, 4, ShelfMarkLayout::ShelfMarkColumn, 49, 3, 4, 2},
    };
    for (const Case& c : cases) {
        // LayOut works from the current width and overwrites it, so without this reset the second
        // case would start from the 48 left by the first.
        g_cardWidth = 49;
        ShelfMarkRules rules;
        rules.columnLimit = c.columnLimit;
        ShelfMarkColumnLayout column(rules);
        column.LayOut(c.list, c.show);
        EXPECT_EQ(column.layout(), c.layout) << c.what;
        EXPECT_EQ(g_cardWidth, c.width) << c.what;
        EXPECT_EQ(column.base(), c.base) << c.what;
        EXPECT_EQ(g_cardIndent, c.base) << c.what;
        EXPECT_EQ(column.ColumnWidth(), c.columnWidth) << c.what;
        EXPECT_EQ(column.dashWidth(), c.dashWidth) << c.what;
        // The column width and the marks are checked in the globals after Close, while the card
        // width and indent are already in place after LayOut.
        column.Close();
        EXPECT_EQ(g_shelfMarkColumnWidth, c.columnWidth) << c.what;
        EXPECT_EQ(g_cardShelfMarks.empty(), c.layout == ShelfMarkLayout::NoShelfMark) << c.what;
    }
}

TEST_F(ShelfMarkColumnTest, LinesBesideTheColumn) {
    ShelfMarkColumnLayout column;
    column.LayOut(u"А 12/345", true);
    ASSERT_EQ(g_cardWidth, 48);
    const Text text = u"   Heading" + kCrLf + u"      second" + kCrLf + u"   third";
    const Text card = column.PlaceLines(text, u"", true);
    // The numerator has a line of its own above the text, filled to 53 columns: 2 for the prefix,
    // 2 digits and 49 blanks. The prefix and the dashes stand beside the first text line and the
    // denominator beside the second; later lines get 5 blanks, the full width of the column.
    const Text expected = u"  12" + Blanks(49) + kCrLf + u"А " + Dashes(3) + u"   Heading" + kCrLf +
                          u"  345" + u"      second" + kCrLf + Blanks(5) + u"   third";
    EXPECT_EQ(U8(card), U8(expected));
}

TEST_F(ShelfMarkColumnTest, MarkWithoutSlashHasABlankDenominator) {
    ShelfMarkColumnLayout column;
    column.LayOut(u"12345", true);
    const Text card = column.PlaceLines(u"   H" + kCrLf + u"   b", u"нем. яз.", false);
    // Line 1: the numerator, the language note ending at column 53; line 2: the dash run,
    // 6 blanks (no heading); line 3: a blank denominator of 5, then the second line.
    const Text expected = u"12345" + Blanks(53 - 5 - 8) + u"нем. яз." + kCrLf + Dashes(5) +
                          Blanks(6) + u"H" + kCrLf + Blanks(5) + u"   b";
    EXPECT_EQ(U8(card), U8(expected));
}

TEST_F(ShelfMarkColumnTest, NoMarkMovesTheTextSixColumnsRight) {
    ShelfMarkColumnLayout column;
    column.LayOut(u"", true);
    ASSERT_EQ(g_cardWidth, 47);
    const Text card = column.PlaceLines(u" H" + kCrLf + u"    b" + kCrLf + u" c", u"", true);
    // The first line is blank over 47 + 6 = 53 columns. Each text line keeps its own indent and
    // gets 6 more, so 1 becomes 7 and 4 becomes 10.
    const Text expected = Blanks(53) + kCrLf + Blanks(7) + u"H" + kCrLf + Blanks(10) + u"b" +
                          kCrLf + Blanks(7) + u"c";
    EXPECT_EQ(U8(card), U8(expected));
    // A language note ends at column 53 on the first line.
    const Text noted = column.PlaceLines(u" H", u"англ. яз.", true);
    EXPECT_EQ(U8(noted.substr(0, noted.find(kCrLf))), U8(Blanks(44) + u"англ. яз."));
}

// In this layout the language note and the marks stand in the head, and PlaceLines returns the
// text unchanged even though it is given the note again.
TEST_F(ShelfMarkColumnTest, ParagraphHeadHoldsTheNoteTheMarksAndAnEmptyLine) {
    ShelfMarkColumnLayout column;
    column.LayOut(u"А 1;  Б 2", true);
    const Text head = column.ParagraphHead(u"нем. яз.");
    EXPECT_EQ(U8(head),
              U8(Blanks(45) + u"нем. яз." + kCrLf + Blanks(7) + u"А 1;  Б 2" + kCrLf + kCrLf));
    // The text itself is used as it stands.
    EXPECT_EQ(U8(column.PlaceLines(u" H", u"нем. яз.", true)), U8(u" H"));
}

TEST_F(ShelfMarkColumnTest, CopyNotesFollowAfterAnEmptyLine) {
    ShelfMarkColumnLayout column;
    column.LayOut(u"12/3", true);
    column.SetCopyNotes(u"note", u"copy");
    Text card = u"text";
    column.AppendCopyNotes(card);
    // c = 2 (the dash run), b = 3: both blocks at indent 7.
    EXPECT_EQ(U8(card),
              U8(u"text" + kCrLf + kCrLf + Blanks(7) + u"{note}" + kCrLf + Blanks(7) + u"{copy}"));

    // An empty note drops out with its braces and its line, but the empty line before the block
    // stays.
    column.SetCopyNotes(u"", u"copy");
    card = u"text";
    column.AppendCopyNotes(card);
    EXPECT_EQ(U8(card), U8(u"text" + kCrLf + kCrLf + Blanks(7) + u"{copy}"));

    // Under the general rules the notes are not printed, even though they have been set.
    ShelfMarkColumnLayout general(GeneralFormShelfMarkRules(u""));
    general.LayOut(u"12/3", true);
    general.SetCopyNotes(u"note", u"copy");
    card = u"text";
    general.AppendCopyNotes(card);
    EXPECT_EQ(U8(card), U8(u"text"));
}

// The record has a mark in both 852 and 899, so the one returned shows which field a set of rules
// prefers: the default rules take the 852, the general ones the 899. The copy note comes from $m
// of the 852 along with its mark.
TEST_F(ShelfMarkColumnTest, LookUpAsksTheHoldingsInTheRulesOrder) {
    const Text record = RecordBuilder()
                            .Field("852", u"  ", {{'a', u"QXB"}, {'j', u"12/3"}, {'m', u"m852"}})
                            .Field("899", u"  ", {{'a', u"QXB"}, {'j', u"45/6"}})
                            .BuildText();
    ShelfMarkColumnLayout ordinary;
    ordinary.Prepare(record, false, true);
    EXPECT_EQ(U8(ordinary.marks()), "12/3");
    EXPECT_EQ(U8(ordinary.copyNote()), "m852");

    // Prepare also lays out, and the mark "12/3" has just widened the card to 51, so the width is
    // set again before the next column.
    g_cardWidth = 49;
    ShelfMarkColumnLayout general(GeneralFormShelfMarkRules(u"ABCDE"));
    general.Prepare(record, false, true);
    EXPECT_EQ(U8(general.marks()), "45/6");

    g_cardWidth = 49;
    // With the last argument false the card is laid out as one without a mark, although the record
    // has two.
    ShelfMarkColumnLayout hidden;
    hidden.Prepare(record, false, false);
    EXPECT_EQ(hidden.layout(), ShelfMarkLayout::NoShelfMark);
    EXPECT_EQ(g_cardWidth, 47);
}

TEST_F(ShelfMarkColumnTest, LookUpAloneLeavesTheLayoutToTheCard) {
    const Text record = RecordBuilder()
                            .Field("899", u"  ", {{'a', u"QXB"}, {'j', u"45/6"}, {'m', u"m899"}})
                            .BuildText();
    // LookUp returns the list and keeps the copy note but leaves the width and indent globals
    // alone, so a card can change the list before it calls LayOut.
    ShelfMarkColumnLayout column(GeneralFormShelfMarkRules(u"ABCDE"));
    EXPECT_EQ(U8(column.LookUp(record, false, true)), "45/6");
    EXPECT_EQ(U8(column.copyNote()), "m899");
    EXPECT_EQ(g_cardWidth, 49);
    EXPECT_EQ(g_cardIndent, 0);
    EXPECT_EQ(U8(column.LookUp(record, false, false)), "");
    // The card lays out what it made of the list.
    column.LayOut(u"6", true);
    EXPECT_EQ(column.layout(), ShelfMarkLayout::ShelfMarkColumn);
    EXPECT_EQ(g_cardWidth, 52);
}

}  // namespace
}  // namespace vorlane
