// The print state of the current record: the print mark and the tick of each output
// form, and the print queue with its cursor. The print menu's update computes them for
// the record shown (print_queue.h), the output-forms dialog shows and ticks them, each
// "Печать" marks what it printed and ticks the next form of the queue. The tracing and
// some card blocks mark single forms to be printed.
//
// Every per-form array and the queue have kFormSlotCount slots; whoever writes or
// reads them by a computed index stops at the last slot.
#pragma once

#include <array>
#include <cstdint>

#include "cardtext/card_layout_globals.h"
#include "record/wide_string.h"

namespace vorlane {

// Names one output form of the output-forms dialog (0 to 87); index of g_formMarks
// and g_formFlags.
using FormNumber = int;
constexpr int kFormCount = 88;
constexpr int kFormMarkCount = 120;
constexpr int kFormSlotCount = kFormMarkCount;  // per-form arrays and the queue

struct PrintState {
    // Mark of a form: empty = no card of the form is needed for the current record,
    // g_markToPrint (">") = to be printed, g_markPrinted ("+") = printed.
    std::array<Text, kFormSlotCount> formMarks;
    // 1 = the form is chosen (ticked) for the next "Печать".
    std::array<std::int32_t, kFormSlotCount> formFlags{};
    // The forms to print for the current record, in order, each the form number + 1
    // (0 = empty). Entry 0 holds form 0.
    std::array<std::int32_t, kFormSlotCount> printQueue{};
    // The index of the last entry written while the queue was built.
    std::int32_t printQueueLast = 0;
    // The index of the entry ticked last, and whether that entry has been ticked
    // already (1) or is to be looked at again by the next search (0).
    std::int32_t printQueueCursor = 0;
    std::int32_t printQueueCursorUsed = 1;
    // Leader position 7 of the record the print menu last looked at ('a': analytic).
    char16_t bibliographicLevelCode = 0;

    bool operator==(const PrintState&) const = default;
};

extern PrintState g_printState;

inline std::array<Text, kFormSlotCount>& g_formMarks = g_printState.formMarks;
inline std::array<std::int32_t, kFormSlotCount>& g_formFlags = g_printState.formFlags;
inline std::array<std::int32_t, kFormSlotCount>& g_printQueue = g_printState.printQueue;
inline std::int32_t& g_printQueueLast = g_printState.printQueueLast;
inline std::int32_t& g_printQueueCursor = g_printState.printQueueCursor;
inline std::int32_t& g_printQueueCursorUsed = g_printState.printQueueCursorUsed;
inline char16_t& g_bibliographicLevelCode = g_printState.bibliographicLevelCode;

// The mark that asks for a form to be printed: ">", and the mark of a printed form:
// "+"; constants, copied into the marks of g_formMarks.
inline constexpr TextView g_markToPrint = u">";
inline constexpr TextView g_markPrinted = u"+";

// The occurrence whose tracing entry gets the main-card ending (0: none); the
// output-forms dialog sets it to 0 before it builds the cards.
inline int& g_mainCardOccurrence = g_cardLayout.mainCardOccurrence;

// Empties every mark, as the print menu does before it builds the marks of a record.
void ClearFormMarks();

// The print state of the start of the run: form 0 ticked alone, forms 0, 3, 14 and 24
// marked to be printed, the queue 0, 14, 3, 24 with the cursor on its first entry,
// which counts as ticked already.
void SetPrintStartUpState();

}  // namespace vorlane
