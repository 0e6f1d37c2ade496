// Two blocks that catalogue cards carry besides their main description: the short
// entry of another record (the set a volume belongs to), laid out as a small card of
// its own, and the parallel-script block that repeats the record under its heading
// and short title and then gives its translated title with the name linked to it.
#pragma once

#include "cardtext/card_text.h"

namespace vorlane {

// Appends the short entry of record to out, at a card width of 52:
//  - when there is a language note (with "(КРАТКАЯ ЗАПИСЬ)" and five blanks in front
//    for a brief record), a line that ends it in column 53;
//  - the heading (the first 700; else the corporate main heading of
//    g_collectiveHeadingTag with the uniform title; else the first 720; else the
//    uniform title alone), wrapped at indent and indent + 6;
//  - the title proper cut after four words, titleSkipCodes left out, with the titles
//    issued with it, wrapped at indent + 3 and indent;
//  - the sources it is part of (FormatLinkedSources);
// every line of heading, title and sources shifted right by one blank.
// Writes g_savedCardWidth (the width in force at the call), g_cardIndent (indent) and
// g_shelfMarkColumnWidth (0); an empty record appends nothing and writes only
// g_savedCardWidth.
void FormatShortEntry(TextView record, Text& out, TextView titleSkipCodes, int indent);

// Appends three line ends and the parallel-script block of record to out, at a card
// width of 47 and the base indent g_cardIndent + 6: the heading (patent numbers for a
// standard, the 509 heading, or the main heading), the title cut after four words,
// then the name heading linked to the translated title (790, 791 or 794 through $6)
// and the translated title (541), else the additional title (540).
void FormatParallelScriptBlock(TextView record, Text& out);

}  // namespace vorlane
