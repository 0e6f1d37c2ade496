// The content checks of the fields of block 0 that the checks of embedded fields call,
// declared here until their own header is part of the program.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// Field 005: replaces out with its report, lines numbered from errNo + 1.
void CheckField005(TextView fieldText, int errNo, Text& out);

// The standard number in the field's first $a; out is replaced, errNoOut receives the
// last number used.
void CheckIsbn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 010
void CheckIssn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 011
void CheckIsmn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 013
void CheckIsrn(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 015
void CheckIsrc(TextView fieldText, int errNo, int& errNoOut, Text& out);  // 016

}  // namespace vorlane
