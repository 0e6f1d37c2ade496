// The description of a set record that a systematic card embeds at the top of the
// card of one of its volumes.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// Appends to out the set record's heading (indents 3 / 9), body (6 / 3), 320 note and
// the descriptions of its sources, wrapped two columns narrower than the card width and
// with no shelf mark or column: the volume's card lays these lines out with its own.
// dufFlag chooses the title codes of the department of foreign literature's card.
// hasHeading tells whether the text begins with a heading (not written for an empty
// set record). Leaves g_savedCardWidth (the entry width), g_cardIndent 3 and
// g_shelfMarkColumnWidth 0; g_cardWidth has its entry value again on return.
void BuildSetRecordCard(TextView setRecord, int dufFlag, Text& out, int& hasHeading);

}  // namespace vorlane
