/*
 * Holds the print marks of the output forms and empties them together.
 */
#include "settings/form_marks.h"

namespace vorlane {

std::array<Text, kFormMarkCount> g_formMarks;
Text g_markToPrint = u">";
int g_mainCardOccurrence = 0;

void ClearFormMarks() {
    for (Text& mark : g_formMarks) {
        mark.clear();
    }
}

}  // namespace vorlane
