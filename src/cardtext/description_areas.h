// The areas of the description body that follow the title area: edition (205),
// mathematical data (206), publication (210) and physical description (215). Each reads
// every occurrence of its field from the record and opens the area with "- ", so that a
// card builder appends it right after the preceding area, which ends with ". ".
//
// Every formatter reports kAreaAbsent and leaves out untouched when the record has no
// occurrence of its field; otherwise it overwrites out and reports kAreaProduced. A field
// that is present but gives no text leaves the opening "- " alone.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// Every 205: the first $a, then $b ", ", $d " = ", $f " / ", $g " ; "; each occurrence
// ends with the end mark, the later ones open with "- ".
void FormatEditionArea(TextView record, TextView skipCodes, Text& out, int& result);

// Every 206: the first $a of each, joined by ". ", then ". " whatever the last character.
void FormatMathematicalDataArea(TextView record, Text& out, int& result);

// One 205 as an edition statement, without the end mark: the first $a, then $b ", ",
// $d " = ", $f " / ", $g " ; ". Subfields with an empty value or a code in skipCodes are
// left out.
void BuildEditionStatement(TextView fieldText, TextView skipCodes, Text& out);

// One 210 as a publication statement: places and publishers ($a, later ones after " ; ",
// $b and $c after " : "), the dates ($d) after ", ", the manufacture ($e, $f, $g, then
// the dates $h) in parentheses, ended by the end mark. Subfields with an empty value or a
// code in skipCodes are left out; the indicators are not looked at.
void BuildPublicationStatement(TextView fieldText, TextView skipCodes, Text& out);

// Every 210 with a blank first indicator: places and publishers, the dates after ", ",
// the manufacture in parentheses, each occurrence ended by the end mark.
void FormatPublicationArea(TextView record, TextView skipCodes, Text& out, int& result);
// The same area written at the end of out, whose text before is left as it is; gives the
// result (nothing is written when the field is absent, or when it gives no text).
int AppendPublicationArea(TextView record, TextView skipCodes, Text& out);

// Every 215: extent, " : " illustrations, " ; " dimensions, " + " accompanying material;
// occurrences joined by " ; ". With cmMode 1 every dimension gets the unit " см.".
void FormatPhysicalDescriptionArea(TextView record, TextView skipCodes, int cmMode, Text& out,
                                   int& result);
// The same area written at the end of out, as AppendPublicationArea.
int AppendPhysicalDescriptionArea(TextView record, TextView skipCodes, int cmMode, Text& out);

// The first 210 with its dates first, as an area of their own, and the first $a of 904
// (after every place) and of 905 (after the publication part) added.
void FormatPublicationAreaDatesFirst(TextView record, Text& out, int& result);

}  // namespace vorlane
