/*
 * Empties the form marks and sets the print state with which a run starts.
 */
#include "cardtext/form_marks.h"

#include "cardtext/card_layout_globals.h"  // g_cardHeaderLines

namespace vorlane {

PrintState g_printState;

namespace {

constexpr FormNumber kFormsMarkedAtStart[] = {0, 3, 14, 24};
constexpr std::int32_t kPrintQueueAtStart[] = {1, 15, 4, 25};

}  // namespace

void ClearFormMarks() {
    for (Text& mark : g_formMarks) {
        mark.clear();
    }
}

void SetPrintStartUpState() {
    // The marks, flags and queue set below are references into g_printState, so this reset has to
    // come first or it would wipe them.
    g_printState = PrintState{};
    g_formFlags[0] = 1;
    for (const FormNumber form : kFormsMarkedAtStart) {
        g_formMarks[form] = g_markToPrint;
    }
    for (Text& line : g_cardHeaderLines) {
        line.clear();
    }
    std::size_t entry = 0;
    for (const std::int32_t form : kPrintQueueAtStart) {
        g_printQueue[entry++] = form;
    }
    g_printQueueCursor = 0;
    g_printQueueCursorUsed = 1;
}

}  // namespace vorlane
