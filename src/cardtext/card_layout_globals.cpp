/*
 * Holds the program's one CardLayout and the access to its header lines, where a write grows the
 * list as needed and a read never does.
 */
#include "cardtext/card_layout_globals.h"

namespace vorlane {

CardLayout g_cardLayout;

void ClearCardHeaderLines() {
    g_cardHeaderLines.assign(kCardHeaderLineSlots, Text());
}

void SetCardHeaderLine(size_t slot, TextView line) {
    if (slot >= g_cardHeaderLines.size()) {
        g_cardHeaderLines.resize(slot + 1);
    }
    g_cardHeaderLines[slot] = Text(line);
}

TextView CardHeaderLine(size_t slot) {
    return slot < g_cardHeaderLines.size() ? TextView(g_cardHeaderLines[slot]) : TextView();
}

}  // namespace vorlane
