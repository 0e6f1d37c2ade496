/*
 * Pins down lists built from text and numbers: merging " + " lists, filtering semicolon lists by
 * prefix, sorting integers directly or through an index order, and two record lists kept in
 * globals. SortIntsToOrder replaces values with the indexes that sort them, and ApplyOrder then
 * rearranges parallel data by those indexes, so they run in that sequence. The list entry and
 * error list tests share global state, which is reset around them so that one test's leftovers do
 * not change another's results.
 */
#include "record/lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

TEST(MergePlusLists, Cases) {
    struct Case {
        Text a, b;
        Text expected;
        // A flag, not a count: merging C + D into A + B adds two items and still gives 1.
        int appended;
        // What remains of b is just the items that were added. Repeats within b go too, so A + C +
        // A merged into A leaves C.
        Text bAfter;
    };
    const Case cases[] = {
        {u"A + B", u"B + C", u"A + B + C", 1, u"C"},
        {u"A + B", u"A + B", u"A + B", 0, u""},
        {u"A", u"A + C + A", u"A + C", 1, u"C"},
        {u"", u"C", u"C", 1, u"C"},
        {u"", u"", u"", 0, u""},
        {u"A + B", u"", u"A + B", 0, u""},
        {u"A", u"AB + C", u"A + AB + C", 1, u"AB + C"},  // items are compared whole
        {u"A + B", u"C + D", u"A + B + C + D", 1, u"C + D"},
    };
    for (const Case& c : cases) {
        Text b = c.b;
        // Stale starting values show that both outputs are overwritten even when nothing is
        // merged.
        Text out = u"junk";
        int appended = -1;
        MergePlusLists(c.a, b, out, appended);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(appended, c.appended);
        EXPECT_EQ(b, c.bAfter);
    }
}

TEST(MergePlusLists, OutMayBeEitherList) {
    Text a = u"A + B";
    Text b = u"B + C";
    int appended = -1;
    MergePlusLists(a, b, a, appended);
    EXPECT_EQ(a, u"A + B + C");
    EXPECT_EQ(b, u"C");

    a = u"A + B";
    b = u"B + C";
    // When out and b are the same object, the merged list must win over the remainder otherwise
    // left in b.
    MergePlusLists(a, b, b, appended);
    EXPECT_EQ(b, u"A + B + C");
    EXPECT_EQ(appended, 1);
}

TEST(MergePlusLists, EmptyItemsOnBothSidesEnd) {
    // An empty item cannot be taken out of a list; the merge passes it over.
    Text b = u"Z +  + W";
    Text out;
    int appended = -1;
    MergePlusLists(u"X +  + Z", b, out, appended);
    EXPECT_EQ(out, u"X +  + Z +  + W");
    EXPECT_EQ(appended, 1);
}

TEST(FilterListByPrefix, Cases) {
    struct Case {
        Text list, prefix;
        Text expected;
    };
    // Input items are parted by a semicolon and two spaces, results by a semicolon and one. An
    // empty prefix takes every item but still changes the separator.
    const Case cases[] = {
        {u"XA 1;  YB 2;  XA 3", u"XA", u"XA 1; XA 3"},
        {u"YB 2;  XA 3", u"XA", u"XA 3"},
        {u"YB 2", u"XA", u""},
        {u"", u"XA", u""},
        {u"", u"", u""},
        {u"XA 1;  YB 2", u"", u"XA 1; YB 2"},
        {u"X;  XA", u"XA", u"XA"},  // an item shorter than the prefix is not taken
    };
    for (const Case& c : cases) {
        Text out = u"junk";
        FilterListByPrefix(c.list, c.prefix, out);
        EXPECT_EQ(out, c.expected);
    }
    Text inPlace = u"XA 1;  YB 2;  XA 3";
    FilterListByPrefix(inPlace, u"XA", inPlace);
    EXPECT_EQ(inPlace, u"XA 1; XA 3");
}

TEST(Orderings, SortIntsSortsThePrefix) {
    std::vector<int> values = {5, 3, 9, 1, 0};
    // Only 5, 3, 9 and 1 are sorted; the trailing 0 lies past the count and stays put.
    SortInts(values, 4);
    EXPECT_EQ(values, (std::vector<int>{1, 3, 5, 9, 0}));
    SortInts(values, 100);  // cut to the values there are
    EXPECT_EQ(values, (std::vector<int>{0, 1, 3, 5, 9}));
    SortInts(values, -1);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 3, 5, 9}));
}

TEST(Orderings, OrderAndApply) {
    std::vector<int> order = {3, 1, 3, 2};
    SortIntsToOrder(order, 4);
    // Value 1 sits at index 1, value 2 at index 3 and the equal 3s at 0 and 2, hence 1, 3, 0, 2.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    std::vector<int> values = {10, 11, 12, 13};
    // Slot i receives the old value at order[i]: slot 0 takes values[1], which is 11, and slot 1
    // takes values[3], which is 13.
    ApplyOrder(order, values, 4);
    EXPECT_EQ(values, (std::vector<int>{11, 13, 10, 12}));

    std::vector<int> equal = {7, 7, 7};
    SortIntsToOrder(equal, 3);
    EXPECT_EQ(equal, (std::vector<int>{0, 1, 2}));  // equal values keep their order

    std::vector<int> part = {2, 1, 0, 99};
    SortIntsToOrder(part, 3);
    EXPECT_EQ(part, (std::vector<int>{2, 1, 0, 99}));
}

TEST(Orderings, ApplyOrderGuardsItsIndexes) {
    std::vector<int> values = {10, 11, 12};
    // Slot 0 takes 12 from index 2. Indexes 7 and -1 are out of range, so slots 1 and 2 keep their
    // own 11 and 12.
    ApplyOrder(std::vector<int>{2, 7, -1}, values, 3);
    EXPECT_EQ(values, (std::vector<int>{12, 11, 12}));
    std::vector<int> shortValues = {1, 2};
    ApplyOrder(std::vector<int>{1, 0, 2}, shortValues, 3);  // count beyond the values
    EXPECT_EQ(shortValues, (std::vector<int>{2, 1}));
}

TEST(Orderings, MoreThanFiveThousandVolumes) {
    // Volume numbers in falling order; the order that sorts them is the reverse.
    const int count = 7000;
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i) {
        numbers[static_cast<size_t>(i)] = count - i;
    }
    std::vector<int> order = numbers;
    SortIntsToOrder(order, count);
    std::vector<int> records(count);
    for (int i = 0; i < count; ++i) {
        records[static_cast<size_t>(i)] = 100000 + i;
    }
    // The smallest number, 1, stands at index 6999, so record 106999 moves to the front.
    ApplyOrder(order, records, count);
    EXPECT_EQ(order.front(), count - 1);
    EXPECT_EQ(records.front(), 100000 + count - 1);
    EXPECT_EQ(records.back(), 100000);
}

TEST(PrepareListEntry, FillsTheBufferAndAdvances) {
    g_listEntryPosition = 0;
    const Text record = RecordBuilder().Control("001", u" RU\\NLR\\7 ").BuildText();
    PrepareListEntry(record, u"700", 12, 3);
    EXPECT_EQ(g_listEntry.recordNumber, 12);
    EXPECT_EQ(g_listEntry.identifier, u" RU\\NLR\\7 ");
    EXPECT_EQ(g_listEntry.tag, 700);
    EXPECT_EQ(g_listEntry.value, 3);
    EXPECT_EQ(g_listEntryPosition, kListEntrySize);
    const Text longId = RecordBuilder().Control("001", Text(250, u'9')).BuildText();
    // A 250-character identifier is cut to 199, and an empty tag gives 0. The position moves on by
    // one entry size per call.
    PrepareListEntry(longId, u"", 13, 0);
    EXPECT_EQ(g_listEntry.identifier, Text(199, u'9'));
    EXPECT_EQ(g_listEntry.tag, 0);
    EXPECT_EQ(g_listEntryPosition, 2 * kListEntrySize);
    g_listEntryPosition = 0;
}

class ErrorRecordListTest : public ::testing::Test {
  protected:
    void SetUp() override { StartList(); }
    void TearDown() override { g_errorRecordListFile.Clear(); }
    static void StartList() {
        g_errorRecordListFile.Clear();
        // The zero count marks a new list: g_lastErrorRecordListed is not reset here, yet the same
        // record must be listed again.
        g_errorRecordListCount = 0;
    }
};

TEST_F(ErrorRecordListTest, EachRecordIsListedOnce) {
    const Text record = RecordBuilder().Control("001", u"RU\\NLR\\57 ").BuildText();
    LogErrorRecordNumber(record, u"200", 57);
    LogErrorRecordNumber(record, u"", 57);
    LogErrorRecordNumber(record, u"700", 57);
    EXPECT_EQ(g_errorRecordListFile.Lines(), u"57        RU\\NLR\\57 \n");
    EXPECT_EQ(g_errorRecordListCount, 1);
    EXPECT_EQ(g_lastErrorRecordListed, 57);

    const Text other = RecordBuilder().Control("001", u"x").BuildText();
    LogErrorRecordNumber(other, u"", 1234567890);
    LogErrorRecordNumber(record, u"", 57);  // listed again after another record
    // The number is padded to ten columns, so a ten-digit one runs straight into its identifier.
    EXPECT_EQ(g_errorRecordListFile.Lines(),
              u"57        RU\\NLR\\57 \n1234567890x\n57        RU\\NLR\\57 \n");
    EXPECT_EQ(g_errorRecordListCount, 3);

    // A new list whose first faulty record is again the last one listed lists it.
    StartList();
    LogErrorRecordNumber(record, u"", 57);
    EXPECT_EQ(g_errorRecordListFile.Lines(), u"57        RU\\NLR\\57 \n");
    EXPECT_EQ(g_errorRecordListCount, 1);
}

TEST_F(ErrorRecordListTest, LinesGoToTheWriterAndKeepLongIdentifiers) {
    Text written;
    g_errorRecordListFile.SetWriter([&written](TextView text) { written += text; });
    const Text longId(300, u'7');
    LogErrorRecordNumber(RecordBuilder().Control("001", longId).BuildText(), u"", 3);
    // Without a 001 field the identifier is empty, but the record is still listed and counted.
    LogErrorRecordNumber(RecordBuilder().Field("200", u"1 ", {{'a', u"t"}}).BuildText(), u"", 4);
    EXPECT_EQ(written, u"3         " + longId + u"\n4         \n");
    // With a writer set, lines go to it and none are kept in the file object.
    EXPECT_EQ(g_errorRecordListFile.Lines(), u"");
    EXPECT_EQ(g_errorRecordListCount, 2);
}

}  // namespace
}  // namespace vorlane
