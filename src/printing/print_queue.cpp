/*
 * Works out which catalogue forms a record needs, lines them up for printing and then ticks them
 * one after another. ComputePrintMarksAndQueue has to run first: it empties the shared marks,
 * ticks and queue, lets the card text functions set marks, and turns marks into queue entries in a
 * fixed order. TickNextQueuedForm then reads the queue and the marks and moves the shared cursor.
 * This state lives in globals, so it describes one record at a time.
 */
#include "printing/print_queue.h"

#include <algorithm>

#include "cardtext/card_layout_globals.h"  // g_cardHeaderLines
#include "cardtext/card_lists.h"
#include "cardtext/classification.h"
#include "cardtext/extra_blocks.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/tracing.h"
#include "display/loaded_index.h"
#include "printing/form_table.h"
#include "record/link_index.h"
#include "record/record_text.h"

namespace vorlane {

namespace {

// After one of these forms TickNextQueuedForm clears the ticks but leaves the cursor and its used
// flag alone, so the next search resumes from the same place.
constexpr FormNumber kFormsWithoutNextTick[] = {6, 11, 13, 18, 19, 22, 80, 81, 82, 83};

constexpr char16_t kCartographic = u'e';  // leader position 6
constexpr char16_t kAnalytic = u'a';      // leader position 7

bool IsMarkedToPrint(FormNumber form) {
    return FormMarkIs(form, g_markToPrint);
}

void MarkAndAppend(FormNumber form) {
    SetFormMark(form, g_markToPrint);
    AppendToPrintQueue(form);
}

// The systematic catalogues of one catalogue type, from the record and, for a volume,
// from its set record too.
struct SystematicPass {
    bool any = false;     // some index of the type was found
    bool main = false;    // the record belongs in "ЗИВ"
    bool second = false;  // the record belongs in "ТЕВ"
};

// The findings of the two records are joined with "or": an index in either is enough, and the set
// record can add a catalogue but never take one away.
SystematicPass RunSystematicPass(TextView record, TextView setRecord, int type) {
    SystematicPass pass;
    const auto collect = [&](TextView from) {
        Text text;
        int hasMain = 0;
        int hasSecond = 0;
        int status = 0;
        FormatSystematicIndexes(from, text, 1, type, hasMain, hasSecond, status);
        pass.any = pass.any || !text.empty();
        pass.main = pass.main || hasMain == 1;
        pass.second = pass.second || hasSecond == 1;
    };
    collect(record);
    if (!setRecord.empty()) {
        collect(setRecord);
    }
    return pass;
}

}  // namespace

void SetFormMark(FormNumber form, TextView mark) {
    if (form >= 0 && form < kFormSlotCount) {
        g_formMarks[static_cast<std::size_t>(form)] = Text(mark);
    }
}

bool FormMarkIs(FormNumber form, TextView mark) {
    return form >= 0 && form < kFormSlotCount &&
           g_formMarks[static_cast<std::size_t>(form)] == mark;
}

void AppendToPrintQueue(FormNumber form) {
    // Entry 0 is filled directly by ComputePrintMarksAndQueue, so the first append lands in entry
    // 1. Duplicates are not looked for: a form appended twice stands in the queue twice.
    if (g_printQueueLast < 0 || g_printQueueLast + 1 >= kFormSlotCount) {
        return;
    }
    ++g_printQueueLast;
    // Numbers are stored one higher so that 0 can mean an empty entry: form 15 is kept as 16.
    g_printQueue[static_cast<std::size_t>(g_printQueueLast)] = form + 1;
}

void ComputePrintMarksAndQueue(TextView record) {
    g_printQueueLast = 0;
    g_formFlags.fill(0);
    g_formFlags[kFormMainCatalogue] = 1;
    // CharAt counts from 1, so leader position 6 is read as 7, and position 7 as 8 below.
    const char16_t recordType = CharAt(record, 7);
    g_bibliographicLevelCode = CharAt(record, 8);
    const bool standard = IsStandardRecord(record);
    Text setId;
    const bool volume = GetSetRecordId(record, setId) == 1;

    ClearFormMarks();
    for (Text& line : g_cardHeaderLines) {
        line.clear();
    }
    g_printQueue.fill(0);

    for (const FormNumber form :
         {kFormMainCatalogue, kFormMainCatalogueTopo, kFormReverseSide, kFormBookFund}) {
        SetFormMark(form, g_markToPrint);
    }
    if (standard) {
        SetFormMark(kFormStandardsFund, g_markToPrint);
    }
    {
        // Only the marks of the forms it traces are wanted here.
        Text tracing;
        Text tags;
        int status = 0;
        // This has to come after ClearFormMarks, which would wipe the marks it sets, and before
        // the loops below that queue forms by their marks.
        BuildTracing(g_linkIndex, record, tracing, tags, status);
    }

    g_printQueue[0] = kFormMainCatalogue + 1;
    AppendToPrintQueue(kFormReverseSide);
    AppendToPrintQueue(kFormMainCatalogueTopo);

    int dept = 0;
    ShelfMarkStartsWithDepartmentCode(g_linkIndex, record, dept);
    if (dept == 1) {
        SetFormMark(kFormDepartmentFund, g_markToPrint);
    }
    int note = 0;
    // With a department code note stays 0, so no note reverse side is queued behind the systematic
    // catalogues.
    if (dept == 0) {
        Text block;
        FormatTitleNoteBlock313(record, block, note);
    }

    // The systematic catalogues: their forms, each followed by the reverse sides that
    // no earlier catalogue type has queued yet.
    Text setRecord;
    // For a record that is no volume setRecord stays empty, and RunSystematicPass reads the record
    // alone.
    if (volume) {
        LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
    }
    bool noteSideQueued = false;
    bool setSideQueued = false;
    for (const int type : {kReadingRoomSystematicCatalogue, kGeneralSystematicCatalogue,
                           kGeneralSystematicSecondIndex}) {
        const SystematicPass pass = RunSystematicPass(record, setRecord, type);
        if (!pass.any) {
            continue;
        }
        // The "now" flags reach the "queued" flags only at the end of the round, so both
        // catalogues of one type get their own reverse sides. A volume whose first type gives main
        // and second queues reading room, set side, general, set side; later types add no further
        // set side.
        bool noteSideNow = false;
        bool setSideNow = false;
        const auto reverseSides = [&] {
            if (note == 1 && IsMarkedToPrint(kFormNoteReverseSide) && !noteSideQueued) {
                AppendToPrintQueue(kFormNoteReverseSide);
                noteSideNow = true;
            }
            if (volume && !setSideQueued) {
                MarkAndAppend(kFormSetReverseSide);
                setSideNow = true;
            }
        };
        // The second index of the general catalogue never leads to the reading room form, even
        // when the main flag is found.
        if (type != kGeneralSystematicSecondIndex && pass.main) {
            MarkAndAppend(kFormReadingRoomSystematic);
            reverseSides();
        }
        if (pass.second) {
            MarkAndAppend(kFormGeneralSystematic);
            reverseSides();
        }
        noteSideQueued = noteSideQueued || noteSideNow;
        setSideQueued = setSideQueued || setSideNow;
    }

    int anyListed = 0;
    MarkFormsListedIn925(record, anyListed);
    if (anyListed == 1) {
        // The mark decides, not the list in the record, so forms of this range marked earlier are
        // queued too. The two reverse sides are left out because they are queued above.
        for (FormNumber form = 6; form <= 26; ++form) {
            if (form != kFormReverseSide && form != kFormSetReverseSide && IsMarkedToPrint(form)) {
                AppendToPrintQueue(form);
            }
        }
    }
    // The shelf mark has not changed since it was looked at above.
    if (dept == 1) {
        AppendToPrintQueue(kFormDepartmentFund);
    }
    AppendToPrintQueue(kFormBookFund);
    if (recordType == kCartographic) {
        MarkAndAppend(kFormMapsDepartment);
        if (g_bibliographicLevelCode != kAnalytic) {
            MarkAndAppend(kFormMapsTopographic);
        }
        MarkAndAppend(kFormMapsSubject);
    }
    for (const FormNumber form : {kFormBookFundCopy, kFormStandardsFund}) {
        if (IsMarkedToPrint(form)) {
            AppendToPrintQueue(form);
        }
    }
    // The note side and the two map forms are queued above at their own places; the exchange fund
    // form is left out even when it is marked.
    for (FormNumber form = 27; form < kFormSlotCount; ++form) {
        if (form != kFormNoteReverseSide && form != kFormMapsTopographic &&
            form != kFormMapsSubject && form != kFormExchangeFund && IsMarkedToPrint(form)) {
            AppendToPrintQueue(form);
        }
    }
    g_printQueueCursor = 0;
}

bool IsFormWithoutNextTick(FormNumber form) {
    return std::find(std::begin(kFormsWithoutNextTick), std::end(kFormsWithoutNextTick), form) !=
           std::end(kFormsWithoutNextTick);
}

void TickNextQueuedForm(FormNumber lastFormBuilt, bool volume) {
    g_formFlags.fill(0);
    // With lastFormBuilt 0 this looks for 1, the main catalogue in entry 0, so "nothing built"
    // counts as being in the queue.
    const bool inQueue = std::find(g_printQueue.begin(), g_printQueue.end(), lastFormBuilt + 1) !=
                         g_printQueue.end();
    bool outsideQueue = false;
    if (!IsFormWithoutNextTick(lastFormBuilt)) {
        outsideQueue = !inQueue;
        for (bool firstPass = true;; firstPass = false) {
            if (g_printQueueCursor < 0 || g_printQueueCursor >= kFormSlotCount) {
                break;
            }
            // A used entry is stepped over at once, an unused one is looked at where it stands.
            // With the cursor on 2, the search begins at entry 3 when the flag is 1 and at entry 2
            // when it is 0.
            if (!firstPass || g_printQueueCursorUsed == 1) {
                ++g_printQueueCursor;
                if (g_printQueueCursor >= kFormSlotCount) {
                    break;
                }
            }
            const FormNumber entry = g_printQueue[static_cast<std::size_t>(g_printQueueCursor)] - 1;
            if (entry >= 1 && entry < kFormSlotCount) {
                // The reverse sides are ticked even when marked printed, because the queue may
                // hold them several times, once behind each catalogue.
                if (!FormMarkIs(entry, g_markPrinted) || entry == kFormSetReverseSide ||
                    entry == kFormNoteReverseSide) {
                    g_formFlags[static_cast<std::size_t>(entry)] = 1;
                    g_printQueueCursorUsed = 1;
                    break;
                }
            } else if (entry == kFormMainCatalogue && g_printQueueCursorUsed == 0) {
                g_formFlags[kFormMainCatalogue] = 1;
                g_printQueueCursorUsed = 1;
                break;
            }
        }
    }
    if (outsideQueue && volume) {
        // This must follow the search, which sets the used flag to 1 when it ticks an entry. Back
        // at 0, the flag makes the next search offer that same entry again, since the user was
        // sent to the set reverse side in between.
        g_formFlags[kFormSetReverseSide] = 1;
        g_printQueueCursorUsed = 0;
    }
}

}  // namespace vorlane
