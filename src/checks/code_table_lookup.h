// Whether a code stands in one of the built-in code tables. A code matches a row when it
// equals the row's first characters (3 for languages and relator codes, 2 for countries);
// empty rows match nothing. They answer from an index of the codes, built once from the
// tables, which are constant data.
#pragma once

#include "record/wide_string.h"

namespace vorlane {

bool IsLanguageCodeInTable(TextView code);
bool IsCountryCodeInTable(TextView code);
bool IsRelatorCodeInTable(TextView code);

}  // namespace vorlane
