// Small blocks that some output forms add to their cards: the tracing card of the form
// "KRT_OMA", the deeply indented heading of the form "KRT_OMZB", and the title-note
// blocks of form 87 and of the reverse-side form "ORIMBA" (79).
#pragma once

#include "cardtext/card_text.h"

namespace vorlane {

class LinkIndex;

// The output form whose cards show the translated or additional title and the 313 note.
constexpr int kFormOrimba = 79;

// Appends, at a card width of 47, the tracing of the record followed by its 606
// headings (after six line ends, or eight without a tracing) and, after a line end, its
// 607 headings; the 607 headings are shown only after 606 headings. Nothing is appended
// when there is neither tracing nor 606 heading. Sets the form marks the tracing sets.
// links: the link index of the record's file, for the tracing's analytics.
void FormatTracingBlock(const LinkIndex* links, TextView record, Text& out);

// Appends two line ends and then, when text is not empty, text wrapped at a card width
// of 47 with the indents 12 and 15, followed by a line end.
void FormatIndentedBlock(TextView text, Text& out);

// out = a line end and the translated title (541), else the additional title (540),
// wrapped at 7 and 4 and ended by one "."; the empty text when there is neither.
// produced = 1 and form 79 is marked to be printed when there is a block, else 0.
void FormatTitleNoteBlock(TextView record, Text& out, int& produced);

// out = the translated (or additional) title wrapped at 7 and 4, then, after an empty
// line, the first $a of the first 313 wrapped at 7 and 4, ended by one "."; either part
// may be missing, and out is the empty text when both are. produced and the mark of
// form 79 as for FormatTitleNoteBlock.
void FormatTitleNoteBlock313(TextView record, Text& out, int& produced);

}  // namespace vorlane
