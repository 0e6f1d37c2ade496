// Small checks of single values that many field checks share: dates, times, and the
// codes of languages, countries and relator functions. Each numbers its lines on from
// errNo, gives the last number it used back through errNoOut (errNo when it found
// nothing) and replaces out with its report. None of them counts or marks the record;
// the caller does that for the field.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

// A date YYYYMMDD[hhmmss] of expectedLength characters. Blanks may stand in the month,
// day, hour and minute positions (4 to 11), where they read as part of the number.
void CheckDate(TextView value, int errNo, int expectedLength, int& errNoOut, Text& out,
               int lowestYear, int highestYear);

// A time hhmmss of expectedLength characters; blanks may stand in positions 2 to 5.
void CheckTime(TextView value, int errNo, int expectedLength, int& errNoOut, Text& out);

// A three-letter language code; subfield names the subfield in the messages.
void CheckLanguageCode(TextView code, TextView subfield, int errNo, int& errNoOut, Text& out);

// A two-letter country code; subfield names the subfield in the messages.
void CheckCountryCode(TextView code, TextView subfield, int errNo, int& errNoOut, Text& out);

// A three-digit relator code of $4.
void CheckRelatorCode(TextView code, int errNo, int& errNoOut, Text& out);

}  // namespace vorlane
