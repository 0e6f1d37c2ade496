/*
 * Makes the language note of a card and tells whether the name in the first 700 is a listed form,
 * each from built-in tables or from ALEPH files. Shared helpers read the record and write the
 * note, so the pairs differ in where they look things up and in the test for standards, which only
 * the built-in note makes. A suppressed note leaves out untouched, while a language that takes no
 * note empties it.
 */
#include "cardtext/language_notes.h"

#include "record/code_tables.h"
#include "settings/department.h"

namespace vorlane {

namespace {

constexpr TextView kNoteEnd = u". яз.";
constexpr TextView kNoNoteLanguage = u"rus";
constexpr TextView kNoNoteDepartment = u"zq";
constexpr char16_t kStandardMark = u'l';
constexpr int kCodeLength = 3;

bool DepartmentSuppressesNote() {
    Text start;
    Mid(DepartmentCharacters(), start, 1, 2);
    return start == kNoNoteDepartment;
}

// Standards carry "l" at position 4 of 105 $a and get no language note.
bool IsStandard(TextView record) {
    const Text coded = SubfieldText(u"a", FieldText(u"105", record, 1));
    // CharAt counts from 1, so position 4 counted from 0 is character 5.
    return CharAt(coded, 5) == kStandardMark;
}

Text LanguageCode(TextView record) {
    const Text field = FieldText(u"101", record, 1);
    Text code = SubfieldText(u"g", field);
    if (code.empty()) {
        code = SubfieldText(u"a", field);
    }
    return code;
}

bool TakesNote(TextView code) {
    // The comparison is exact: "rus" is refused, "RUS" would pass, and "ru" fails by its length.
    return code.size() == kCodeLength && code != kNoNoteLanguage;
}

void WriteNote(TextView shortName, bool found, Text& out) {
    if (found) {
        out.assign(shortName);
        out += kNoteEnd;
    } else {
        out.clear();
    }
}

Text NameOfFirst700(TextView record) {
    Text name = SubfieldText(u"a", FieldText(u"700", record, 1));
    TrimTrailingBlanks(name, name);
    return name;
}

}  // namespace

void FormatLanguageNote(TextView record, Text& out) {
    if (DepartmentSuppressesNote() || IsStandard(record)) {
        return;
    }
    const Text code = LanguageCode(record);
    Text shortName;
    const bool found = TakesNote(code) && LookupShortLanguageName(code, shortName);
    WriteNote(shortName, found, out);
}

void FormatLanguageNoteAleph(TextView record, Text& out) {
    if (DepartmentSuppressesNote()) {
        return;
    }
    const Text code = LanguageCode(record);
    Text shortName;
    bool found = false;
    if (TakesNote(code)) {
        ReadAlephTableLines(kAlephLanguageFile, [&](TextView line) {
            if (!RowHasCode(line, code, kCodeLength)) {
                return true;
            }
            // The first row with the code settles the answer: returning false ends the reading
            // even when the row gives no value, and found is then false.
            found = GetRowValue(line, shortName);
            return false;
        });
    }
    WriteNote(shortName, found, out);
}

void IsListedNameForm(TextView record, int& listed) {
    listed = 0;
    const Text name = NameOfFirst700(record);
    if (name.empty()) {
        return;
    }
    for (const TextView form : g_nameFormTable) {
        if (form == name) {
            listed = 1;
            return;
        }
    }
}

void IsListedNameFormAleph(TextView record, int& listed) {
    listed = 0;
    const Text name = NameOfFirst700(record);
    if (name.empty()) {
        return;
    }
    int found = 0;
    ReadAlephTableLines(kAlephNameFormFile, [&](TextView line) {
        // The line is compared whole, so one that merely begins with the name does not count.
        if (line != name) {
            return true;
        }
        found = 1;
        return false;
    });
    listed = found;
}

}  // namespace vorlane
