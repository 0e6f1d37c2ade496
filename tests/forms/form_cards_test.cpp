// The form dispatcher: which codes give which cards, the lists the per-heading forms
// are cut into, the systematic headings and their header lines, and the globals it
// gives back.
#include "forms/form_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"
#include "forms/card_text_support.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;
using testing::U8;

// Overload for lists, beside the single-Text one that the using-declaration brings in and the loop
// calls. Order, duplicates and empty elements are kept, so a comparison also catches a stray empty
// item.
std::vector<std::string> U8(const std::vector<Text>& texts) {
    std::vector<std::string> out;
    for (const Text& text : texts) {
        out.push_back(U8(text));
    }
    return out;
}

class FormCardsTest : public ::testing::Test {
  protected:
    // The code under test works through globals, so a test must not start with the width or header
    // lines an earlier one left.
    void SetUp() override {
        ResetCardTextGlobals();
        g_cardWidth = kViewCardWidth;
        ClearCardHeaderLines();
    }
    void TearDown() override {
        g_cardWidth = kViewCardWidth;
        ClearCardHeaderLines();
    }
};

// The separator is a plus with a blank on both sides: "C++ + Java" splits once, "A+B" not at all.
// "A +  + B" holds two separators with nothing between them, and the empty item is dropped. A plus
// at the very start does not separate; it stays in the first item as "+ A".
TEST_F(FormCardsTest, PlusListsAreCutAtTheirSeparatorOnly) {
    struct Case {
        Text list;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {u"A + B + C", {"A", "B", "C"}}, {u"C++ + Java", {"C++", "Java"}}, {u"A+B", {"A+B"}},
        {u" + A + B", {"+ A", "B"}},     {u"A +  + B", {"A", "B"}},        {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(SplitPlusList(c.list)), c.items) << U8(c.list);
    }
}

// Each number moves to the front in turn while the others keep their order, so the third heading
// is "C + A + B" and not "C + B + A".
TEST_F(FormCardsTest, EveryClassNumberLeadsOneHeading) {
    EXPECT_EQ(U8(SystematicHeadings(u"A + B + C")),
              (std::vector<std::string>{"A + B + C", "B + A + C", "C + A + B"}));
    EXPECT_EQ(U8(SystematicHeadings(u"A")), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(SystematicHeadings(u"").empty());
}

// Width 49 plus 4 gives the 53 columns. Lengths up to 70 take the line through both the padded and
// the cut case, and the mark must stay whole at the right end in both.
TEST_F(FormCardsTest, HeaderLinesEndAtColumn53ForEveryMark) {
    const Text marks[] = {u"ЗИВ",       u"ТЕВ", u"ТЕВ МЕП", u"ВД (с)", u"Отд. гуф.",
                          u"Отд. мулд", u"НИФ", u"ХТМ",     u"ДУФ"};
    for (const Text& mark : marks) {
        for (int headingLength = 1; headingLength <= 70; ++headingLength) {
            for (const int indent : {0, 5}) {
                const Text heading(static_cast<size_t>(headingLength), u'7');
                const Text line = SystematicHeaderLine(heading, indent, mark, 49);
                EXPECT_EQ(line.size(), 53u) << U8(mark) << " " << headingLength;
                EXPECT_TRUE(line.ends_with(mark)) << U8(mark);
            }
        }
    }
}

TEST_F(FormCardsTest, HeaderLineIsCutFromAnOverflowOfOne) {
    // pad 1 + heading 43 + mark 3 + 3 = 50: one over the width of 49.
    const Text cut = SystematicHeaderLine(Text(43, u'x'), 0, u"ЗИВ", 49);
    // 1 blank + 43 + 3 dots + 3 blanks + a mark of 3 = 53. At an overflow of one the heading still
    // keeps its 43 characters; the dots only replace padding.
    EXPECT_EQ(U8(cut), U8(u" " + Text(43, u'x') + u"...   ЗИВ"));
    // One shorter: no overflow, padded with blanks.
    const Text padded = SystematicHeaderLine(Text(42, u'x'), 0, u"ЗИВ", 49);
    // 1 + 42 + 7 + 3 = 53, the same end column as the cut line.
    EXPECT_EQ(U8(padded), U8(u" " + Text(42, u'x') + Text(7, u' ') + u"ЗИВ"));
    // Beside a shelf-mark column the heading starts 3 blanks after its width.
    EXPECT_TRUE(SystematicHeaderLine(u"A", 5, u"ЗИВ", 49).starts_with(u"        A "));
}

// A systematic card builder for the tests: the heading as the card, a column of 5.
void StubSystematicCard(TextView, TextView mark, TextView heading, int mergeFlag, Text& out, Text&,
                        int& headingIndent) {
    // The merge flag is written into the card text so that a test can see what the form passed in.
    out = Text(heading) + u" / " + Text(mark) + (mergeFlag == 1 ? u" merged" : u"");
    // The form must hand this indent on to the header line; the expected lines below are computed
    // with the same 5.
    headingIndent = 5;
}

// Pairs in a list rather than a map, because several 689 fields may share a first indicator and
// their order decides the order of the headings.
Text RecordWith689(std::initializer_list<std::pair<char16_t, Text>> numbers, bool with986) {
    RecordBuilder builder;
    builder.Control("001", u"R1");
    for (const auto& [indicator, number] : numbers) {
        builder.Field("689", Text(1, indicator) + u" ", {{'a', number}});
    }
    if (with986) {
        builder.Field("986", u"  ", {{'a', u"D"}});
    }
    return builder.BuildText();
}

TEST_F(FormCardsTest, SystematicFormGivesOneCardPerClassNumberWithItsHeaderLine) {
    const Text record = RecordWith689({{u'1', u"A"}, {u'1', u"B"}, {u'1', u"C"}}, false);
    std::vector<FormCard> cards;
    ASSERT_TRUE(BuildSystematicForm(record, u"KRT_ZIV", &StubSystematicCard, cards));
    ASSERT_EQ(cards.size(), 3u);
    const char* headings[] = {"A + B + C", "B + A + C", "C + A + B"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(U8(cards[k].text), std::string(headings[k]) + " / ЗИВ");
        // The expected line comes from SystematicHeaderLine itself, whose columns have their own
        // tests; here it matters that the form passes the right heading, indent, mark and width.
        EXPECT_EQ(
            U8(cards[k].headerLine),
            U8(SystematicHeaderLine(Text(sys::DecodeUtf8(headings[k])), 5, u"ЗИВ", g_cardWidth)));
        // Header line slots count from 1 while the cards count from 0, so card k belongs to slot k
        // + 1.
        EXPECT_EQ(U8(CardHeaderLine(k + 1)), U8(cards[k].headerLine));
    }
    // Three cards fill slots 1 to 3. A slot not filled and a number far too high both read as an
    // empty line.
    EXPECT_TRUE(CardHeaderLine(4).empty());
    EXPECT_TRUE(CardHeaderLine(1000).empty());
}

TEST_F(FormCardsTest, The986PassContinuesTheSlotsOfTheFirst) {
    // Type 4 takes every 689 whose first indicator is not 0; the second pass the 986.
    const Text record = RecordWith689({{u'2', u"A"}, {u'3', u"B"}}, true);
    std::vector<FormCard> cards;
    ASSERT_TRUE(BuildSystematicForm(record, u"KRT_VDS", &StubSystematicCard, cards));
    // A and B give two cards between them, and D gives a third of its own: the 986 number is not
    // combined with the 689 numbers in this form.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(U8(cards[2].text), "D / ВД (с)");
    EXPECT_TRUE(CardHeaderLine(3).ends_with(u"ВД (с)"));
    EXPECT_NE(CardHeaderLine(3).find(u" D "), TextView::npos);
    // A type-2 form takes the 986 numbers into its own pass and never makes a second one.
    cards.clear();
    // Here B and D share one list, so each leads a heading that also names the other. A second
    // pass would have added a card with D alone.
    ASSERT_TRUE(BuildSystematicForm(RecordWith689({{u'3', u"B"}}, true), u"KRT_TEV",
                                    &StubSystematicCard, cards));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(U8(cards[0].text), "B + D / ТЕВ");
    EXPECT_EQ(U8(cards[1].text), "D + B / ТЕВ");
}

TEST_F(FormCardsTest, AnAnalyticRecordTakesTheNumbersOfItsFirstHostFirst) {
    testing::LoadedIndexedRecords file;
    file.Add(RecordBuilder()
                 .Leader(testing::LeaderWith(u'm', u'1'))
                 .Control("001", u"H1")
                 .Field("200", u"1 ", {{'a', u"Сборник"}})
                 .Field("689", u"1 ", {{'a', u"H"}})
                 .BuildText());
    // With a host id the 463 embeds the host's 001 and title; with an empty id it embeds the title
    // alone.
    const auto analytic = [](TextView hostId) {
        RecordBuilder builder;
        builder.Leader(testing::LeaderWith(u'a', u'2'))
            .Control("001", u"A1")
            .Field("200", u"1 ", {{'a', u"Статья"}});
        if (hostId.empty()) {
            builder.Field("463", u" 1", {testing::Embedded("200", u"1 ", {{'a', u"Сборник"}})});
        } else {
            builder.Field("463", u" 1",
                          {testing::Embedded("001", hostId),
                           testing::Embedded("200", u"1 ", {{'a', u"Сборник"}})});
        }
        builder.Field("689", u"1 ", {{'a', u"A"}});
        return builder.BuildText();
    };
    const Text withHost = analytic(u"H1");
    file.Add(withHost);
    std::vector<FormCard> cards;
    ASSERT_TRUE(BuildSystematicForm(withHost, u"KRT_ZIV", &StubSystematicCard, cards));
    ASSERT_EQ(cards.size(), 2u);
    // The host's H stands before the record's own A, and both cards carry the merge flag.
    EXPECT_EQ(U8(cards[0].text), "H + A / ЗИВ merged");
    EXPECT_EQ(U8(cards[1].text), "A + H / ЗИВ merged");
    // A 463 that names no host adds nothing.
    cards.clear();
    // The embedded title equals that of H1, yet no number is taken over: the host is found by its
    // id, not by its title. The merge flag stays off as well.
    ASSERT_TRUE(BuildSystematicForm(analytic(u""), u"KRT_ZIV", &StubSystematicCard, cards));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(U8(cards[0].text), "A / ЗИВ");
}

TEST_F(FormCardsTest, CodesThatGiveNothingAndTheFixedBlocks) {
    const Text record =
        RecordBuilder().Control("001", u"R1").Field("200", u"1 ", {{'a', u"T"}}).BuildText();
    // An unknown code must leave the output as it was. KRT_ZIVO shows that a known code with a
    // letter added is not taken for the known one.
    for (const Text code : {u"", u"KRT_XYZ", u"DO541", u"OK541", u"KRT_ZIVO", u"XX600"}) {
        Text out = u"kept";
        BuildFormCards(record, code, out);
        EXPECT_EQ(U8(out), "kept") << U8(code);
    }
    // ORIMBA without 313, 540 and 541: two empty lines.
    Text out;
    BuildFormCards(record, u"ORIMBA", out);
    EXPECT_EQ(U8(out), "\r\n\r\n");
}

TEST_F(FormCardsTest, AnEmptyRecordGivesNothingAndChangesNoGlobal) {
    // Values a reset would change, so an empty record that got as far as setting up a card would
    // be noticed. TearDown puts the width and the header lines back.
    g_cardWidth = 60;
    g_cardIndent = 7;
    g_cardHeaderLines[3] = u"kept";
    Text out = u"x";
    BuildFormCards(u"", u"KRT_DUL", out);
    EXPECT_EQ(U8(out), "x");
    EXPECT_EQ(g_cardWidth, 60);
    EXPECT_EQ(g_cardIndent, 7);
    EXPECT_EQ(U8(CardHeaderLine(3)), "kept");
}

}  // namespace
}  // namespace vorlane
