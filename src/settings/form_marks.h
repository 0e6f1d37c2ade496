// The output forms of the output-forms dialog and their print marks for the current
// record. The print menu's update handler clears the marks and rebuilds them; the
// tracing and some card blocks mark single forms to be printed.
#pragma once

#include <array>

#include "record/wide_string.h"

namespace vorlane {

// Names one output form of the output-forms dialog (0 to 87); index of g_formMarks.
using FormNumber = int;
constexpr int kFormCount = 88;
constexpr int kFormMarkCount = 120;

// Mark of a form: empty = no card of the form is needed for the current record,
// g_markToPrint (">") = to be printed, "+" = printed.
extern std::array<Text, kFormMarkCount> g_formMarks;
// The mark that asks for a form to be printed: ">", never changed.
extern Text g_markToPrint;
constexpr char16_t kMarkPrinted[] = u"+";

// The occurrence whose tracing entry gets the main-card ending (0: none); the
// output-forms dialog sets it to 0 before it builds the cards.
extern int g_mainCardOccurrence;

// Empties every mark, as the print menu does before it builds the marks of a record.
void ClearFormMarks();

}  // namespace vorlane
