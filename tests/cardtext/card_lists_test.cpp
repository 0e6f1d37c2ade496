/*
 * Checks the shelf mark and " + " list editors, the sorting of 689 and 986 fields into texts, and
 * the marking of forms from field 925. The list editors run from tables of cases, once into a
 * separate output and once with the list as its own output. The field tests build small records
 * with RecordBuilder and pass their text to the function under test. The form marks are globals,
 * so their tests share a fixture that clears them before and after each test.
 */
#include "cardtext/card_lists.h"

#include <gtest/gtest.h>

#include <set>

#include "cardtext/form_marks.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

TEST(RemoveDuplicateListItems, KeepsTheFirstOfEachItem) {
    struct Case {
        Text list;
        Text expected;
    };
    const Case cases[] = {
        {u"А 1;  А 1;  А 1", u"А 1"},
        {u"A;  B;  A;  B", u"A;  B"},
        {u"A;  B;  B;  B;  C", u"A;  B;  C"},
        {u"A ;  A", u"A ;  A"},  // a trailing blank makes another item
        {u"A;  A ", u"A;  A "},
        {u"A 1", u"A 1"},  // no ";": unchanged
        {u"", u""},
        {u"A;  ;  ", u"A;  "},     // the second empty item repeats the first
        {u"A;B;  A", u"A;B;  A"},  // "B" belongs to the separator; the items are "A" and "  A"
    };
    for (const Case& c : cases) {
        // The junk start shows that the output is replaced, not appended to.
        Text out = u"junk";
        RemoveDuplicateListItems(c.list, out);
        EXPECT_EQ(out, c.expected);
        // Input and output are one object here, so the function must not overwrite text it has
        // still to read.
        Text inPlace = c.list;
        RemoveDuplicateListItems(inPlace, inPlace);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(SplitShelfMarkList, PiecesGiveTheListBack) {
    const Text list = u"A;  B;x;";
    const auto pieces = SplitShelfMarkList(list);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].item, u"A");
    EXPECT_EQ(pieces[1].separator, u";  ");
    EXPECT_EQ(pieces[1].item, u"B");
    // A separator is the ";" and the two characters after it, whatever they are. The second ";" is
    // therefore part of this one and opens no further piece, which leaves the last item empty.
    EXPECT_EQ(pieces[2].separator, u";x;");
    EXPECT_EQ(pieces[2].item, u"");
    Text joined;
    for (const auto& piece : pieces) {
        joined += piece.separator;
        joined += piece.item;
    }
    EXPECT_EQ(joined, list);
}

TEST(RemovePlusListItem, Cases) {
    struct Case {
        Text list;
        Text item;
        Text expected;
        int found;
    };
    // A match at the start goes with the three characters after it, a later match with up to three
    // before it. In "XXXX1 + B" the match at index 4 takes indexes 1 to 4 and leaves "X + B".
    const Case cases[] = {
        {u"A + B + C", u"B", u"A + C", 1},
        {u"B + C", u"B", u"C", 1},
        {u"A + B", u"B", u"A", 1},
        {u"B", u"B", u"", 1},
        {u"A + B", u"D", u"A + B", 0},
        {u"A + B", u"", u"A + B", 0},
        {u"A + B + B", u"B", u"A + B", 1},  // the first occurrence only
        // The search does not look at item boundaries.
        {u"AB + C", u"B", u" + C", 1},
        {u"XXXX1 + B", u"1", u"X + B", 1},
    };
    for (const Case& c : cases) {
        Text out = u"junk";
        // Starts at neither 0 nor 1, so the check fails if the function leaves it unset.
        int found = -1;
        RemovePlusListItem(c.list, c.item, out, found);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(found, c.found);
        Text inPlace = c.list;
        RemovePlusListItem(inPlace, c.item, inPlace, found);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(CollectFields689And986, OutputsByIndicator) {
    const Text record = RecordBuilder()
                            .Field("689", u"  ", {{'a', u"A"}, {'b', u"b"}})
                            .Field("689", u"0 ", {{'a', u"zero"}})
                            .Field("689", u"2 ", {{'a', u"two"}})
                            .Field("689", u"4 ", {{'a', u"four"}})
                            .Field("689", u"3 ", {{'a', u"three"}})
                            .Field("689", u"1 ", {{'c', u"no number"}})
                            .Field("689", u"5 ", {{'a', u"five"}})
                            .Field("986", u"  ", {{'a', u"X"}})
                            .Field("986", u"  ", {{'a', u"Y"}})
                            .BuildText();
    // The other three start empty, so just this one can tell appending from replacing.
    Text two, three, oneOrFour = u"old", second;
    CollectFields689And986(record, two, three, oneOrFour, second);
    EXPECT_EQ(two, u"two");
    EXPECT_EQ(three, u"three");
    // The blank indicator and "4" both land here, in record order. "zero" and "five" reach no
    // output, and the "1" field adds nothing because it has no subfield a.
    EXPECT_EQ(oneOrFour, u"old + A : b + four");  // appended to, never cleared
    EXPECT_EQ(second, u"X + Y");
}

class MarkFormsTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearFormMarks(); }
    void TearDown() override { ClearFormMarks(); }

    static Text With925(TextView letters) {
        return RecordBuilder().Field("925", u"  ", {{'a', Text(letters)}}).BuildText();
    }
    static std::set<int> Marked() {
        std::set<int> marked;
        for (int form = 0; form < kFormMarkCount; ++form) {
            // Forms holding another mark, such as g_markPrinted, are not counted.
            if (g_formMarks[form] == g_markToPrint) {
                marked.insert(form);
            }
        }
        return marked;
    }
};

TEST_F(MarkFormsTest, LettersMarkTheirForms) {
    struct Case {
        Text letters;
        std::set<int> forms;
        int anyFound;
    };
    // The short rows tie b to form 1 and q to form 18, while the long row checks its set as a
    // whole. A repeated letter still gives 1, so anyFound is a flag and not a count.
    const Case cases[] = {
        {u"abq", {1, 18}, 1},
        {u"acz", {}, 0},
        {u"bhijklmnpqrtv", {1, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 21, 23}, 1},
        {u"cdefgosuwxyzBQ19", {}, 0},
        {u"qqq", {18}, 1},
        {u"", {}, 0},
    };
    for (const Case& c : cases) {
        // Marks outlast a call, so without this the "acz" row would still see forms 1 and 18 from
        // the row before.
        ClearFormMarks();
        int anyFound = -1;
        MarkFormsListedIn925(With925(c.letters), anyFound);
        EXPECT_EQ(Marked(), c.forms);
        EXPECT_EQ(anyFound, c.anyFound);
    }
}

TEST_F(MarkFormsTest, OtherMarksAndMissingFields) {
    g_formMarks[2] = g_markPrinted;
    g_formMarks[18] = g_markPrinted;
    int anyFound = -1;
    MarkFormsListedIn925(With925(u"q"), anyFound);
    EXPECT_EQ(g_formMarks[2], g_markPrinted);  // not listed: left as it is
    // A listed form is marked even when it already held another mark.
    EXPECT_EQ(g_formMarks[18], u">");
    MarkFormsListedIn925(RecordBuilder().Control("001", u"x").BuildText(), anyFound);
    // The call before left a 1 here, so this shows that a record without the field resets it.
    EXPECT_EQ(anyFound, 0);
    MarkFormsListedIn925(RecordBuilder().Field("925", u"  ", {{'b', u"b"}}).BuildText(), anyFound);
    EXPECT_EQ(anyFound, 0);
    // The letter b would mark form 1, but it stands in subfield b and is not read.
    EXPECT_EQ(g_formMarks[1], u"");
}

}  // namespace
}  // namespace vorlane
