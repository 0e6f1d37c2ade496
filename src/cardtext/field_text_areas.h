// ISBD areas made from the text of one description field that the caller has already
// taken out of a record: an embedded field of a link, a field of a fetched record, or
// the 200 of a work issued together with the described one.
//
// Unlike the areas read from the record as a whole, these format exactly one field,
// open with no "- " lead-in, join no repeated fields, and always overwrite out (with
// the empty text when nothing is printed). The result is always 0 (kAreaProduced):
// the caller found the field before asking.
//
// fieldText is the field as GetField gives it (indicators, then subfields). A
// subfield is printed when its value is non-empty and its code is not in skipCodes.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// 200: title proper, parallel titles, other title information, statements of
// responsibility, number and name of a part; ends with the end mark.
void FormatTitleAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result);
// 205: the first $a, then $b, $d, $f, $g; ends with the end mark.
void FormatEditionAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result);
// 206: every $a run together; ends with the end mark.
void FormatMathematicalDataAreaFromField(TextView fieldText, TextView skipCodes, Text& out,
                                         int& result);
// 210 with a blank first indicator (any other gives the empty text): place and
// publisher, date, and manufacture in parentheses; ends with ". " unless the text
// already ends with "!", "." or "?".
void FormatPublicationAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result);
// 215: extent, other details, dimensions in centimetres, accompanying material; ends
// with the end mark.
void FormatPhysicalDescriptionAreaFromField(TextView fieldText, TextView skipCodes, Text& out,
                                            int& result);
// 225: one series statement without its parentheses and without end punctuation (the
// callers enclose it themselves).
void FormatSeriesAreaFromField(TextView fieldText, TextView skipCodes, Text& out, int& result);

}  // namespace vorlane
