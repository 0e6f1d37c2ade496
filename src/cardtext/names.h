// Personal, corporate and meeting names as heading text: the name fields of a record
// (700-702, 720-722, 600-602 and the same fields embedded in link fields; 710-712,
// 740-742, 601), field 509 in its heading form, the main-entry heading at the head of
// a card, and the heading of a description carried in a link field.
//
// Pure text builders: field data is two indicators and the subfields, as GetField and
// GetEmbeddedField give it, and is never changed. A function that looks its field up
// in the record reports kAreaAbsent and leaves out untouched when the field is not
// there; every other call overwrites out and reports kAreaProduced.
#pragma once

#include "cardtext/card_text.h"

namespace vorlane {

// The closing stop of a heading: "." unless the text is empty or already ends with
// "!", "." or "?"; blanks at the end of the text go before it.
void AppendClosingStop(Text& text);

// The personal-name heading without its closing stop: $a; then, with second
// indicator "0" or "|", " " + $d; else, when there is no $d and the second indicator
// is above "0", the forename part; then " (" additions ")" from the run of $c and $f.
void FormatPersonalName(TextView field, Text& out);

// Appends ", " + $g, or else ", " + $b as it stands ("В. З."); nothing when both are
// empty.
void AppendForenamePart(TextView field, Text& name);

// FormatPersonalName with the closing stop; empty field data gives the empty text.
void FormatPersonalNameHeading(TextView field, Text& out, int& result);
// The same operation, kept for the callers of embedded 720 fields.
void FormatPersonalNameHeadingSized(TextView field, Text& out, int& result);

// The heading of the first 700, 702 or 720 of the record, with the closing stop.
void FormatFirst700Heading(TextView record, Text& out, int& result);
void FormatFirst702Heading(TextView record, Text& out, int& result);
void FormatFirst720Heading(TextView record, Text& out, int& result);

// A corporate or meeting name from the given occurrence of tag, with " ; " between
// the parts of its parenthesised group. No closing stop.
void FormatCorporateName(TextView record, TextView tag, int occurrence, Text& out, int& result);
// The corporate main heading: as FormatCorporateName with "; " in the group. Note the
// order of the arguments: out before occurrence.
void FormatCorporateHeading(TextView record, TextView tag, Text& out, int occurrence, int& result);
// As FormatCorporateName on field data (embedded 710 fields, subject headings).
void FormatCorporateNameFromField(TextView field, Text& out, int& result);

// The given occurrence of 509 as a heading when its second indicator is "1" (else the
// empty text), with the closing stop.
void FormatField509Heading(TextView record, Text& out, int occurrence, int& result);

// The main-entry heading of a card, wrapped with indents 4 and 10: the first 700;
// without one, the corporate main heading of g_collectiveHeadingTag followed by the
// uniform title (500 with indicators "11"); without that, the first 720; with no
// heading at all, the uniform title alone. Always kAreaProduced.
void FormatMainEntryHeading(TextView record, Text& out, int& result);

// The heading of the description embedded in a link field: its 700, else its 710 with
// the embedded uniform title, else its 720, else the uniform title. Always
// kAreaProduced.
void FormatEmbeddedMainHeading(TextView linkField, Text& out, int& result);

}  // namespace vorlane
