// Content checks of the fields of block 0: the version identifier of field 005 and the
// standard numbers in $a of 010, 011, 013, 015 and 016. They run on a field's text after
// its structure check, and on the same fields embedded in a link field. Each writes a
// report of numbered error lines and neither counts nor marks: the caller does that for
// the field.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// Field 005, the date and time of the latest change: 16 characters, YYYYMMDDhhmmss.t.
// Replaces out with its report, lines numbered from errNo + 1. It gives no running number
// back: the record check runs it alone on field 005.
void CheckField005(TextView fieldText, int errNo, Text& out);

// The standard number in the field's first $a: digits, with hyphens between the groups
// (and, for an ISBN, an upper-case X). An empty or missing $a is no finding; the other
// subfields (cancelled or invalid numbers) are not examined. Each replaces out with at
// most one line, numbered errNo + 1, and gives the last number used back through errNoOut.
void CheckIsbn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 010
void CheckIssn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 011
void CheckIsmn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 013
void CheckIsrn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 015
void CheckIsrc(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 016

}  // namespace vorlane
