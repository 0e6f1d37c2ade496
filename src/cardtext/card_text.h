// Conventions shared by every producer of card text: what an area formatter reports,
// skipped subfield codes and the end marks of areas and notes. The card width, the line
// ends and the paragraph wrapper are in record/text_lines.h.
#pragma once

#include "record/record_text.h"
#include "record/text_lines.h"

namespace vorlane {

// What an area formatter reports through its last argument.
enum AreaResult : int {
    kAreaProduced = 0,  // the field is present and the text was produced (it may be empty)
    kAreaNoMemory = 1,  // memory ran out (some note paragraphs); the output is left untouched
    kAreaAbsent = 2,    // the field is absent; the output is left untouched
};

// A subfield is left out when its one-character code occurs in skipCodes.
bool IsSkippedCode(TextView skipCodes, TextView code);

// The end mark of an area or a note: an empty text stays empty; otherwise " " after
// a last "!", "." or "?", and ". " after any other last character.
void AppendAreaEnd(Text& area);
// ". - " between run-on notes, " - " after a text ending in "!", "." or "?".
void AppendRunOnSeparator(Text& text);

int IsBriefRecord(TextView record);

}  // namespace vorlane
