// The language note of a card and the surname-form test, from the built-in code tables
// (code_tables.h) or from the code-table files of an ALEPH installation.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// The language note: the short name of the language of the record followed by ". яз.".
// The language is the first 101's first $g (language of the title proper) when that is
// not empty, else its first $a. out is the empty text for Russian ("rus"), for a code
// without a short name, of another length or missing from the table. The note is
// suppressed, out left as it was, when the user's department characters begin with
// "zq" (lower case, as they stand) or when the fifth character of the first 105 $a is
// "l" (a standard).
void FormatLanguageNote(TextView record, Text& out);
// The same from the language file: only the department condition suppresses the note;
// the first line of the code ends the reading, with or without a short name; a file
// that cannot be opened gives the empty text.
void FormatLanguageNoteAleph(TextView record, Text& out);

// listed = 1 when the first $a of the first 700, without its trailing blanks, is one of
// the surname forms (exactly, case included), else 0 (also for an empty name).
void IsListedNameForm(TextView record, int& listed);
// The same against the lines of the surname file; a file that cannot be opened gives 0.
void IsListedNameFormAleph(TextView record, int& listed);

}  // namespace vorlane
