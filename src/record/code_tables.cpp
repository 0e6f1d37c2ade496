/*
 * Looks up codes by scanning rows of text whose first characters are the code, and cuts a row's
 * value out from between its bars. The validity checks and the relator lookup scan a constant
 * table slot by slot, while short language names go through a map built from the language table on
 * first use. The Aleph relator lookup applies the same row tests to lines streamed from a file
 * through a callback, which stops the reading by returning false.
 */
#include "record/code_tables.h"

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <unordered_map>

#include "sys/code_pages.h"
#include "sys/memory_shortage.h"

namespace vorlane {

namespace {

constexpr int kLanguageCodeLength = 3;
constexpr int kRelatorCodeLength = 3;
constexpr int kCountryCodeLength = 2;

template <size_t Slots>
bool TableHasCode(const std::array<TextView, Slots>& table, TextView code, int codeLength) {
    for (const TextView row : table) {
        if (RowHasCode(row, code, codeLength)) {
            return true;
        }
    }
    return false;
}

// The value of the first row of the code that has one.
template <size_t Slots>
bool FirstRowValue(const std::array<TextView, Slots>& table, TextView code, int codeLength,
                   Text& value) {
    for (const TextView row : table) {
        // A matching row without a value does not end the search: a later row of the same code may
        // have one.
        if (RowHasCode(row, code, codeLength) && GetRowValue(row, value)) {
            return true;
        }
    }
    value.clear();
    return false;
}

}  // namespace

// The size tests must stay ahead of the character reads: an empty slot fails on row.size() before
// row[0] is touched. Only the prefix is compared, so whatever follows the code in the row is
// ignored.
bool RowHasCode(TextView row, TextView code, int codeLength) {
    const size_t length = static_cast<size_t>(codeLength);
    // The first character first: most rows differ there.
    return codeLength > 0 && code.size() == length && row.size() >= length && row[0] == code[0] &&
           row.substr(0, length) == code;
}

bool GetRowValue(TextView row, Text& value) {
    const size_t first = row.find(u'|');
    // A missing bar is carried on as npos instead of being searched from, since npos + 1 wraps to
    // 0 and would find the first bar again.
    const size_t second = first == TextView::npos ? first : row.find(u'|', first + 1);
    const size_t third = second == TextView::npos ? second : row.find(u'|', second + 1);
    if (third == TextView::npos) {
        value.clear();
        return false;
    }
    // For "340|term|ред.|" the bars are at 3, 8 and 13, so 4 characters are taken from 9 on. Two
    // adjacent bars give an empty value and still return true.
    value.assign(row.substr(second + 1, third - second - 1));
    return true;
}

bool IsListedLanguageCode(TextView code) {
    return TableHasCode(g_languageTable, code, kLanguageCodeLength);
}

bool IsListedRelatorCode(TextView code) {
    return TableHasCode(g_relatorCodeTable, code, kRelatorCodeLength);
}

bool IsListedCountryCode(TextView code) {
    return TableHasCode(g_countryCodeTable, code, kCountryCodeLength);
}

bool LookupShortLanguageName(TextView code, Text& name) {
    // The language table is constant: the row each code's short name comes from (the
    // first of the code's rows that has a value) is found once for every code, not by a
    // walk of the rows for every lookup.
    static const std::unordered_map<TextView, TextView> rowOfCode = [] {
        // Keys and rows are views into the constant table, so no text is copied.
        std::unordered_map<TextView, TextView> rows;
        Text value;
        for (const TextView row : g_languageTable) {
            if (row.size() >= static_cast<size_t>(kLanguageCodeLength) && GetRowValue(row, value)) {
                // emplace leaves a key already present alone, which makes the first row with a
                // value win.
                rows.emplace(row.substr(0, kLanguageCodeLength), row);
            }
        }
        return rows;
    }();
    const auto found = code.size() == static_cast<size_t>(kLanguageCodeLength)
                           ? rowOfCode.find(code)
                           : rowOfCode.end();
    if (found == rowOfCode.end()) {
        name.clear();
        return false;
    }
    return GetRowValue(found->second, name);
}

void LookupRelatorAbbreviation(TextView /*record*/, TextView code, Text& out) {
    FirstRowValue(g_relatorCodeTable, code, kRelatorCodeLength, out);
}

void LookupRelatorAbbreviationAleph(TextView /*record*/, TextView code, Text& out) {
    Text value;
    ReadAlephTableLines(kAlephRelatorFile, [&](TextView line) {
        if (!RowHasCode(line, code, kRelatorCodeLength)) {
            return true;
        }
        GetRowValue(line, value);
        return false;
    });
    // out changes only here, after the reading, so it ends up empty when no line matched.
    out.swap(value);
}

bool ReadAlephTableLines(std::string_view fileName,
                         const std::function<bool(TextView line)>& onLine) {
    const char* directory = std::getenv(kTableDirVariable);
    if (directory == nullptr || *directory == '\0') {
        return false;
    }
    // The handler also covers onLine: memory running out there returns false, even after some
    // lines were passed.
    try {
        std::string path(directory);
        if (path.back() != '/') {
            path += '/';
        }
        path += fileName;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return false;
        }
        std::string bytes;
        while (std::getline(in, bytes)) {
            // eof is set when the last line has no LF; a CR ending such a line is kept as text.
            const bool lineEnded = !in.eof();
            // A text-mode read sees the data end at the first byte 0x1A.
            const size_t stop = bytes.find('\x1A');
            if (stop != std::string::npos) {
                bytes.resize(stop);
                if (!bytes.empty()) {
                    onLine(sys::DecodeCodePage(sys::CodePage::kCp866, bytes));
                }
                break;
            }
            if (lineEnded && !bytes.empty() && bytes.back() == '\r') {
                bytes.pop_back();
            }
            if (!onLine(sys::DecodeCodePage(sys::CodePage::kCp866, bytes))) {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        sys::NoteMemoryShortage();
        return false;
    }
    return true;
}

}  // namespace vorlane
