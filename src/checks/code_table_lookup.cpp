#include "checks/code_table_lookup.h"

#include <span>

namespace vorlane {
namespace {

// stand-in until the built-in tables are wired: a few rows of each table, enough for the
// checks to tell a known code from an unknown one.
constexpr TextView kLanguageRows[] = {u"rus", u"eng", u"ger", u"fre"};
constexpr TextView kCountryRows[] = {u"RU", u"US", u"FR"};
constexpr TextView kRelatorRows[] = {u"070", u"440"};

bool RowsStartWith(std::span<const TextView> rows, size_t width, TextView code) {
    for (TextView row : rows) {
        if (!row.empty() && row.substr(0, width) == code) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsLanguageCodeInTable(TextView code) {
    return RowsStartWith(kLanguageRows, 3, code);
}

bool IsCountryCodeInTable(TextView code) {
    return RowsStartWith(kCountryRows, 2, code);
}

bool IsRelatorCodeInTable(TextView code) {
    return RowsStartWith(kRelatorRows, 3, code);
}

}  // namespace vorlane
