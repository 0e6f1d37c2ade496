// The series area (225), the text of field 229 (or 239), and the additional and
// translated titles that the cataloguer supplied in 540 and 541.
//
// Each reports kAreaAbsent and leaves out untouched when the record lacks its field;
// otherwise it overwrites out and reports kAreaProduced.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// Every 225 as one parenthesised series statement: "- (" before the first, " (" before
// each later one, ")" after each, and ". " after the last.
void FormatSeriesArea(TextView record, TextView skipCodes, Text& out, int& result);
// The same area written at the end of out, whose text before is left as it is; gives the
// result (nothing is written without a 225).
int AppendSeriesArea(TextView record, TextView skipCodes, Text& out);

// Every $a of the first 229 joined by " ; ", with the end mark; the first 239 instead when
// the record has no 229 with a text. No "- " opening.
void FormatField229(TextView record, Text& out, int& result);

// Every 540 (additional title) or 541 (translated title): the first $a, $e " : ", $h ". ",
// $i (", " after a $h, else ". "). The occurrences are joined by the end mark, and the last
// gets it too. No "- " opening.
void FormatAdditionalTitleArea(TextView record, TextView skipCodes, Text& out, int& result);
void FormatTranslatedTitleArea(TextView record, TextView skipCodes, Text& out, int& result);

}  // namespace vorlane
