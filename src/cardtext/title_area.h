// The title and statement of responsibility area, the first area of every card
// description, from the first field 200 of the record.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// The area of the first 200: $a (printed only when the first indicator, the title
// significance, is "1" or "9"), $d, $e, $f, $g, $h and $i with their ISBD separators and
// the end mark. Subfields whose code is in skipCodes are left out; those whose code is in
// plainCodes get a single blank in front instead of their separator.
// Without a 200: result = kAreaAbsent, out and ind1 untouched. Otherwise out is
// overwritten (empty when nothing printed), ind1 = the first indicator as a digit (0 for
// a blank or any other character) and result = kAreaProduced.
void FormatTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out, int& ind1,
                     int& result);
// The same area written at the end of out, whose text before is neither read nor changed;
// gives the result (nothing is written, and ind1 is untouched, without a 200).
int AppendTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out, int& ind1);

// As FormatTitleArea, with every title proper ($a) cut before its words-th blank and
// followed by "..." (the first words words when they are separated by single blanks);
// words <= 0 keeps the whole title. The first printed $a never gets a separator.
void FormatShortTitleArea(TextView record, TextView skipCodes, TextView plainCodes, Text& out,
                          int& ind1, int words, int& result);

}  // namespace vorlane
