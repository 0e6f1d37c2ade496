#include "checks/code_table_lookup.h"

#include "record/code_tables.h"

namespace vorlane {

// The built-in tables are filled at start-up; empty slots match no code.
bool IsLanguageCodeInTable(TextView code) {
    return IsListedLanguageCode(code);
}

bool IsCountryCodeInTable(TextView code) {
    return IsListedCountryCode(code);
}

bool IsRelatorCodeInTable(TextView code) {
    return IsListedRelatorCode(code);
}

}  // namespace vorlane
