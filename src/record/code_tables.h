// The built-in code tables: languages, relator codes, countries and surname forms.
// They are constant data (code_table_data.cpp, generated), there from the start of the
// run and only read: by the card text for language notes, relator abbreviations and
// surname forms, and by the checks to tell valid codes from invalid ones.
//
// Each table is a fixed number of row slots; rows fill the slots from the first on, in
// a fixed order, and the other slots hold the empty text, which matches no code. The
// fields of a language or relator row are separated by "|": code, "|", name or term,
// "|", and then, for the rows that have one, the row's value (the short language name
// or the relator abbreviation) and "|". A row without a third "|" has no value, even
// when text follows its second "|". Lookups walk the slots in order and take the first
// matching row, so the order of rows that share a code matters.
//
// Each card-text lookup has a twin that reads a code-table file of an ALEPH installation
// instead; see ReadAlephTableLines.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "record/wide_string.h"

namespace vorlane {

inline constexpr int kLanguageTableSlots = 650;
inline constexpr int kRelatorCodeTableSlots = 200;
inline constexpr int kCountryCodeTableSlots = 300;
inline constexpr int kNameFormTableSlots = 300;

// The longest row a slot of each table holds.
inline constexpr int kLanguageRowCapacity = 64;
inline constexpr int kRelatorRowCapacity = 99;
inline constexpr int kCountryRowCapacity = 2;
inline constexpr int kNameFormRowCapacity = 29;

// Language rows: three-letter code (ISO 639-2, bibliographic forms, and local codes that
// begin with "9"), "|", full Russian name, "|", short name, "|". A code has one row per name.
extern const std::array<TextView, kLanguageTableSlots> g_languageTable;
// Relator rows: three-digit RUSMARC relator code, "|", Russian term, "|", and for 340
// and 440 (in one of their rows) the abbreviation used after a name, "|".
extern const std::array<TextView, kRelatorCodeTableSlots> g_relatorCodeTable;
// Country rows: the two-letter code alone.
extern const std::array<TextView, kCountryCodeTableSlots> g_countryCodeTable;
// Surname forms, one per row, in alphabetical order; one row among them stays empty.
extern const std::array<TextView, kNameFormTableSlots> g_nameFormTable;

// Whether a code is valid: it equals the first three characters (countries: the two
// characters) of some row, case-sensitive. An empty code or one of another length is
// never valid.
bool IsListedLanguageCode(TextView code);
bool IsListedRelatorCode(TextView code);
bool IsListedCountryCode(TextView code);

// The value of a row: its text between the second and the third "|". Returns false,
// value emptied, when the row has no third "|".
bool GetRowValue(TextView row, Text& value);

// Whether the first `codeLength` characters of row are the code (which must be exactly
// that long).
bool RowHasCode(TextView row, TextView code, int codeLength);

// The short name of a language: the value of the first row of the code that has one.
// Returns false, name emptied, when there is none. Makes no exception for "rus"; the
// language note does.
bool LookupShortLanguageName(TextView code, Text& name);

// The abbreviation of a relator code ("ред." for 340, "ил." for 440): the value of the
// first row of the code that has one; out is the empty text when there is none. The
// record is not read.
void LookupRelatorAbbreviation(TextView record, TextView code, Text& out);
// The same from the relator file: the first line of the code ends the reading, whether
// or not it has a value; a file that cannot be opened gives the empty text.
void LookupRelatorAbbreviationAleph(TextView record, TextView code, Text& out);

// Code-table files of the ALEPH integrated library system. They are sought in the
// directory named by the environment variable VORLANE_TABLE_DIR.
inline constexpr std::string_view kAlephLanguageFile = "vq_lngw.tbl";
inline constexpr std::string_view kAlephRelatorFile = "vq_kodot.tbl";
inline constexpr std::string_view kAlephNameFormFile = "vq_foavt.tbl";
inline constexpr const char* kTableDirVariable = "VORLANE_TABLE_DIR";

// Reads one table file line by line from its start: each line whole, decoded from code
// page 866, without its line end (LF or CR LF), is passed to onLine until onLine returns
// false or the file ends (a byte 0x1A ends it as in a text-mode read). Returns false
// when the file cannot be opened: VORLANE_TABLE_DIR unset or empty, no such file, or
// memory ran out.
bool ReadAlephTableLines(std::string_view fileName,
                         const std::function<bool(TextView line)>& onLine);

}  // namespace vorlane
