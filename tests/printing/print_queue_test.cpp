/*
 * Checks how a record is turned into print marks and a queue of forms, and how the next form is
 * ticked after one is printed. ComputePrintMarksAndQueue resets the marks, ticks, queue and cursor
 * and fills them from the record. TickNextQueuedForm then searches g_printQueue from
 * g_printQueueCursor, where g_printQueueCursorUsed tells whether the entry at the cursor is
 * already spent. Queue entries hold the form number plus one, so that zero is an empty slot, while
 * marks and ticks are indexed by the form number itself. All of this is global state, so the order
 * of assignments and calls in a test matters.
 */
#include "printing/print_queue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "printing/print_state_fixture.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::Embedded;
using testing::LeaderWith;
using testing::LoadedIndexedRecords;
using testing::RecordBuilder;
using testing::Sub;

using Forms = std::vector<FormNumber>;
using FormSet = std::set<FormNumber>;

// A leader with the type of record (Leader/06), the bibliographic level (Leader/07)
// and the hierarchy (Leader/08) given.
Text Leader(char16_t type, char16_t level, char16_t hierarchy) {
    // LeaderWith takes no type of record, so that character is replaced afterwards at offset 6,
    // counted from 0.
    Text leader = LeaderWith(level, hierarchy);
    leader[6] = type;
    return leader;
}

// A volume of the set "RU\set", with a title that the tracing does not trace.
RecordBuilder Volume() {
    // Returned as a builder and not as text, so that a case can add its own fields before
    // BuildText.
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'2'))
        .Control("001", u"RU\\vol")
        .Field("200", u"1 ", {{'a', u"Том 1"}})
        .Field("461", u" 0", {Embedded("001", u"RU\\set")});
}

// First indicator 1 is what keeps form 27 out: the same title with indicator 9 gets it, as the
// first queue case shows.
Text Plain() {
    return RecordBuilder().Field("200", u"1 ", {{'a', u"Заглавие"}}).BuildText();
}

using PrintQueueTest = testing::PrintStateTest;

// The queue is compared in order and with its repeats, since a form may be queued more than once.
// The marks have no order and are compared as a set.
struct QueueCase {
    const char* name;
    Text record;
    Forms queue;
    FormSet marked;
};

// The queues open with 0, 14, 3. Catalogue forms and the forms named by 925 stand before the last
// 24; form 27 and the forms added for cartographic records and standards come after it.
TEST_F(PrintQueueTest, TheRecordsFieldsGiveItsMarksAndQueue) {
    // For a volume with both catalogues, 4, 15, 5, 15, 4, 5 is two passes: the first puts the
    // set's reverse side after each catalogue, the second gives the catalogues alone. A 313 note
    // adds 79 before each 15 of the first pass.
    const QueueCase cases[] = {
        {"tracing marks only form 27",
         RecordBuilder().Field("200", u"9 ", {{'a', u"Заглавие"}}).BuildText(),
         {0, 14, 3, 24, 27},
         {0, 3, 14, 24, 27}},
        {"nothing to trace", Plain(), {0, 14, 3, 24}, {0, 3, 14, 24}},
        {"cartographic",
         RecordBuilder().Leader(Leader(u'e', u'm', u'0')).BuildText(),
         {0, 14, 3, 24, 19, 82, 83},
         {0, 3, 14, 19, 24, 82, 83}},
        {"cartographic analytic: no topographic card",
         RecordBuilder().Leader(Leader(u'e', u'a', u'2')).BuildText(),
         {0, 14, 3, 24, 19, 83},
         {0, 3, 14, 19, 24, 83}},
        {"volume with a 689 of indicator 1: both catalogues and the set's reverse side",
         Volume().Field("689", u"1 ", {{'a', u"63.3"}}).BuildText(),
         {0, 14, 3, 4, 15, 5, 15, 4, 5, 24},
         {0, 3, 4, 5, 14, 15, 24}},
        {"the same with a 313 note: its reverse side after each catalogue of pass 1",
         Volume()
             .Field("313", u"  ", {{'a', u"Примечание"}})
             .Field("689", u"1 ", {{'a', u"63.3"}})
             .BuildText(),
         {0, 14, 3, 4, 79, 15, 5, 79, 15, 4, 5, 24},
         {0, 3, 4, 5, 14, 15, 24, 79}},
        {"a record that is no volume: no reverse sides",
         RecordBuilder().Field("689", u"3 ", {{'a', u"63.3"}}).BuildText(),
         {0, 14, 3, 5, 24},
         {0, 3, 5, 14, 24}},
        {"986: the general catalogue only",
         RecordBuilder().Field("986", u"  ", {{'a', u"84(2)"}}).BuildText(),
         {0, 14, 3, 5, 24},
         {0, 3, 5, 14, 24}},
        {"standard: form 26 at the end",
         RecordBuilder().Field("105", u"  ", {{'a', u"y   l"}}).BuildText(),
         {0, 14, 3, 24, 26},
         {0, 3, 14, 24, 26}},
        {"standard named in 925 too: form 26 also with the forms of 925",
         RecordBuilder()
             .Field("105", u"  ", {{'a', u"y   l"}})
             .Field("925", u"  ", {{'a', u"k"}})
             .BuildText(),
         {0, 14, 3, 10, 24, 26, 24, 26},
         {0, 3, 10, 14, 24, 26}},
        {"925 b marks form 1 without queuing it; 24 comes twice",
         RecordBuilder().Field("925", u"  ", {{'a', u"b"}}).BuildText(),
         {0, 14, 3, 24, 24},
         {0, 1, 3, 14, 24}},
        {"925 names forms in any order; they are queued in ascending order",
         RecordBuilder().Field("925", u"  ", {{'a', u"rhq"}}).BuildText(),
         {0, 14, 3, 7, 18, 19, 24, 24},
         {0, 3, 7, 14, 18, 19, 24}},
        {"ДУФ shelf mark: form 16, and no note reverse side",
         RecordBuilder()
             .Field("541", u"1 ", {{'a', u"Заглавие"}})
             .Field("899", u"  ", {{'a', u"QXB"}, {'b', u"ДУФ"}, {'j', u"1"}})
             .Field("689", u"3 ", {{'a', u"63.3"}})
             .BuildText(),
         {0, 14, 3, 5, 16, 24},
         {0, 3, 5, 14, 16, 24}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case the same start, including g_printQueueCursorUsed, which the computation
        // leaves as it finds it.
        SetPrintStartUpState();
        ComputePrintMarksAndQueue(c.record);
        EXPECT_EQ(QueuedForms(), c.queue);
        EXPECT_EQ(FormsMarked(u">"), c.marked);
        EXPECT_EQ(TickedForms(), FormSet{0});
        EXPECT_EQ(g_printQueueCursor, 0);
        // g_printQueueLast is the index of the last filled slot, so the slot after it must be
        // empty or entries of a longer queue would follow on.
        EXPECT_EQ(g_printQueue[static_cast<std::size_t>(g_printQueueLast) + 1], 0);
    }
}

TEST_F(PrintQueueTest, AVolumeTakesTheSetsIndexesFromTheFile) {
    LoadedIndexedRecords file;
    // The set alone carries the 689. Its 001 equals the one embedded in the volume's 461, and that
    // link is how the volume comes by the index.
    const Text set = RecordBuilder()
                         .Leader(LeaderWith(u'm', u'1'))
                         .Control("001", u"RU\\set")
                         .Field("689", u"3 ", {{'a', u"63.3"}})
                         .BuildText();
    const Text volume = Volume().BuildText();
    file.Add(set);
    file.Add(volume);
    ComputePrintMarksAndQueue(volume);
    // With one catalogue there is no second pass: 5 and its reverse side stand once.
    EXPECT_EQ(QueuedForms(), (Forms{0, 14, 3, 5, 15, 24}));
    EXPECT_EQ(FormsMarked(u">"), (FormSet{0, 3, 5, 14, 15, 24}));
    // Without the set in the file the volume has no systematic catalogue.
    LoadedIndexedRecords volumeOnly;
    // From here on the lookup must see volumeOnly and not file, although both are in scope.
    volumeOnly.Add(volume);
    ComputePrintMarksAndQueue(volume);
    EXPECT_EQ(QueuedForms(), (Forms{0, 14, 3, 24}));
}

TEST_F(PrintQueueTest, EachComputationStartsAfresh) {
    g_formFlags[5] = 1;
    g_formMarks[40] = g_markPrinted;
    g_formMarks[87] = g_markToPrint;
    g_printQueue[100] = 7;
    g_printQueueCursor = 3;
    g_printQueueCursorUsed = 0;
    g_cardHeaderLines[1] = u"old";
    g_cardHeaderLines[120] = u"old";
    ComputePrintMarksAndQueue(Plain());
    EXPECT_EQ(TickedForms(), FormSet{0});
    EXPECT_EQ(FormsMarked(u"+"), FormSet{});
    EXPECT_EQ(FormsMarked(u">"), (FormSet{0, 3, 14, 24}));
    EXPECT_EQ(g_printQueue[100], 0);
    EXPECT_EQ(g_printQueueCursor, 0);
    EXPECT_EQ(g_printQueueCursorUsed, 0);  // the last "Печать" decides it
    EXPECT_EQ(g_cardHeaderLines[1], u"");
    EXPECT_EQ(g_cardHeaderLines[120], u"");
    EXPECT_EQ(g_bibliographicLevelCode, u'm');
    // The first record has level m, so one with level a is needed to show that the code is
    // computed again.
    ComputePrintMarksAndQueue(RecordBuilder().Leader(LeaderWith(u'a', u'2')).BuildText());
    EXPECT_EQ(g_bibliographicLevelCode, u'a');
}

TEST_F(PrintQueueTest, TheQueueAndTheMarksStopAtTheirLastSlot) {
    g_printQueue.fill(0);
    // Appending moves this index first and writes afterwards, so the first form lands in slot 1
    // and slot 0 stays empty.
    g_printQueueLast = 0;
    // Slots 1 to kFormSlotCount - 1 take all but the last eleven of these calls, which must be
    // dropped without writing past the array.
    for (int n = 0; n < kFormSlotCount + 10; ++n) {
        AppendToPrintQueue(7);
    }
    EXPECT_EQ(g_printQueueLast, kFormSlotCount - 1);
    // Form 7 is stored as 8.
    EXPECT_EQ(g_printQueue[kFormSlotCount - 1], 8);
    EXPECT_EQ(g_printQueue[0], 0);
    // An index outside the slots writes nothing, and asking for its mark gives false even for the
    // empty text, so it is not taken for an unmarked form.
    SetFormMark(kFormSlotCount, g_markToPrint);
    SetFormMark(-1, g_markToPrint);
    EXPECT_FALSE(FormMarkIs(kFormSlotCount, u""));
    EXPECT_FALSE(FormMarkIs(-1, u""));
    SetFormMark(kFormSlotCount - 1, g_markToPrint);
    EXPECT_TRUE(FormMarkIs(kFormSlotCount - 1, u">"));
}

TEST_F(PrintQueueTest, StartUpState) {
    g_formFlags[5] = 1;
    g_formMarks[7] = u"+";
    g_cardHeaderLines[120] = u"old";
    g_printQueue[10] = 9;
    g_printQueueCursor = 5;
    g_printQueueCursorUsed = 0;
    SetPrintStartUpState();
    EXPECT_EQ(g_markToPrint, u">");
    EXPECT_EQ(g_markPrinted, u"+");
    EXPECT_EQ(TickedForms(), FormSet{0});
    EXPECT_EQ(FormsMarked(u">"), (FormSet{0, 3, 14, 24}));
    // The slots without a mark are all but the four just listed.
    EXPECT_EQ(FormsMarked(u"").size(), static_cast<std::size_t>(kFormSlotCount - 4));
    EXPECT_EQ(g_cardHeaderLines[120], u"");
    // Forms 0, 14, 3 and 24, each plus one, and then the zero that ends the queue.
    const Forms head(g_printQueue.begin(), g_printQueue.begin() + 5);
    EXPECT_EQ(head, (Forms{1, 15, 4, 25, 0}));
    EXPECT_EQ(g_printQueue[10], 0);
    EXPECT_EQ(g_printQueueCursor, 0);
    // Entry 0 counts as spent at start-up, so the first search begins at entry 1.
    EXPECT_EQ(g_printQueueCursorUsed, 1);
}

// The next form after each "Печать", over the queue of forms 0, 14, 3 and 24.
class NextFormTest : public testing::PrintStateTest {
  protected:
    void SetUp() override {
        testing::PrintStateTest::SetUp();
        ComputePrintMarksAndQueue(Plain());
        // The state after a "Печать". The computation does not set this flag, and with 0 here the
        // first search would look at entry 0 again.
        g_printQueueCursorUsed = 1;
    }
    // "Печать" of the ticked form: marked printed, then the search.
    static FormSet PrintAndTickNext(FormNumber form, bool volume = false) {
        // Must come before the search, which passes over forms marked printed.
        g_formMarks[static_cast<std::size_t>(form)] = g_markPrinted;
        TickNextQueuedForm(form, volume);
        return TickedForms();
    }
};

TEST_F(NextFormTest, TheQueueIsWalkedToItsEnd) {
    EXPECT_EQ(PrintAndTickNext(0), FormSet{14});
    // The cursor stays on the entry just ticked and moves on only with the next search.
    EXPECT_EQ(g_printQueueCursor, 1);
    EXPECT_EQ(PrintAndTickNext(14), FormSet{3});
    EXPECT_EQ(PrintAndTickNext(3), FormSet{24});
    EXPECT_EQ(PrintAndTickNext(24), FormSet{});
    // Form 24 is entry 3 and entry 4 is empty. The cursor then goes to kFormSlotCount, not to 4,
    // and that value means the end.
    EXPECT_EQ(g_printQueueCursor, kFormSlotCount);
    // Once at the end, nothing is ticked until the menu computes the queue again.
    EXPECT_EQ(PrintAndTickNext(0), FormSet{});
    EXPECT_EQ(g_printQueueCursor, kFormSlotCount);
}

TEST_F(NextFormTest, NothingBuiltTicksAsIfFormZeroWasPrinted) {
    // Form 0 is named although nothing has marked it printed, so it is the spent cursor entry
    // alone that makes the search begin at 14.
    TickNextQueuedForm(0, false);
    EXPECT_EQ(TickedForms(), FormSet{14});
    // With the cursor's entry not used yet, entry 0 is form 0 again.
    ComputePrintMarksAndQueue(Plain());
    g_printQueueCursorUsed = 0;
    TickNextQueuedForm(0, false);
    EXPECT_EQ(TickedForms(), FormSet{0});
    // The cursor has not moved, only the flag has changed, so the next search goes on to entry 1.
    EXPECT_EQ(g_printQueueCursor, 0);
    EXPECT_EQ(g_printQueueCursorUsed, 1);
}

TEST_F(NextFormTest, FormsOfTheExcludedListTickNothing) {
    for (const FormNumber form : {6, 11, 13, 18, 19, 22, 80, 81, 82, 83}) {
        SCOPED_TRACE(form);
        // Sets up a tick to be lost and a cursor that must stay: for these forms the ticks are
        // cleared, but the place in the queue is kept.
        g_formFlags[0] = 1;
        g_printQueueCursor = 0;
        // Passed as a volume to show that the list goes before the volume rule, which would
        // otherwise tick form 15.
        EXPECT_EQ(PrintAndTickNext(form, true), FormSet{});
        EXPECT_EQ(g_printQueueCursor, 0);
    }
}

TEST_F(NextFormTest, PrintedFormsArePassedOverExceptTheReverseSides) {
    // Entry 1 is form 14, now printed, so the search goes past it to form 3 in entry 2.
    g_formMarks[14] = g_markPrinted;
    EXPECT_EQ(PrintAndTickNext(0), FormSet{3});
    // 15 and 79 are ticked again even when printed.
    for (const FormNumber side : {15, 79}) {
        SCOPED_TRACE(side);
        ComputePrintMarksAndQueue(Plain());
        // Puts the reverse side where form 14 stood, as 16 for form 15 and as 80 for form 79.
        g_printQueue[1] = side + 1;
        g_formMarks[static_cast<std::size_t>(side)] = g_markPrinted;
        g_printQueueCursorUsed = 1;
        EXPECT_EQ(PrintAndTickNext(0), FormSet{side});
    }
}

TEST_F(NextFormTest, TheVolumeRuleLooksAtTheCursorsEntryAgainAndNeverLoops) {
    // Form 5 is not in the queue: a volume gets its set's reverse side beside the next
    // form, and the entry at the cursor is to be looked at again.
    EXPECT_EQ(PrintAndTickNext(5, true), (FormSet{14, 15}));
    EXPECT_EQ(g_printQueueCursor, 1);
    EXPECT_EQ(g_printQueueCursorUsed, 0);
    // Keeps the whole print state, so that the cases of a printed form and of no volume can start
    // from this same point.
    const PrintState afterVolumeRule = g_printState;
    // Not printed since: the same entry is ticked again.
    TickNextQueuedForm(24, false);
    // With the flag at 0 the search looked at entry 1 itself, found form 14 unprinted and marked
    // the entry as spent.
    EXPECT_EQ(TickedForms(), FormSet{14});
    EXPECT_EQ(g_printQueueCursor, 1);
    EXPECT_EQ(g_printQueueCursorUsed, 1);
    // Printed (with form 15 beside it): passed over once, and the next entry ticked.
    g_printState = afterVolumeRule;
    g_formMarks[14] = g_markPrinted;
    // Form 15 is not in this queue either, so the volume rule applies again: entry 1 is passed
    // over as printed, entry 2 gives form 3, and 15 is ticked beside it.
    EXPECT_EQ(PrintAndTickNext(15, true), (FormSet{3, 15}));
    EXPECT_EQ(g_printQueueCursor, 2);
    // Form 3 is in the queue, so no 15 is added. The flag was left at 0, so entry 2 is looked at
    // first, passed over as printed, and entry 3 gives 24.
    EXPECT_EQ(PrintAndTickNext(3, true), FormSet{24});
    EXPECT_EQ(g_printQueueCursor, 3);
    // A record that is no volume never gets form 15.
    g_printState = afterVolumeRule;
    EXPECT_EQ(PrintAndTickNext(5, false), FormSet{14});
}

TEST_F(NextFormTest, ACursorAtTheEndOfTheQueueTicksNothing) {
    // The last valid slot, already spent: the search has to step to the end value without reading
    // behind the array.
    g_printQueueCursor = kFormSlotCount - 1;
    g_printQueue[kFormSlotCount - 1] = 8;
    EXPECT_EQ(PrintAndTickNext(0), FormSet{});
    EXPECT_EQ(g_printQueueCursor, kFormSlotCount);
    // The entry at the last slot is still read when the cursor stands on it unused.
    g_printQueueCursor = kFormSlotCount - 1;
    g_printQueueCursorUsed = 0;
    EXPECT_EQ(PrintAndTickNext(0), FormSet{7});
    // The cursor now stands behind the array with the flag at 0, which must not lead to a read of
    // g_printQueue[kFormSlotCount].
    g_printQueueCursor = kFormSlotCount;
    g_printQueueCursorUsed = 0;
    EXPECT_EQ(PrintAndTickNext(5, true), FormSet{15});  // the volume rule alone
    EXPECT_EQ(g_printQueueCursor, kFormSlotCount);
}

}  // namespace
}  // namespace vorlane
