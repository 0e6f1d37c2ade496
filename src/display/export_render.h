// Rendering a record once more for a text file: what "Сохранить Как", "Добавить" and
// their twin in the empty display mode write for the record shown.
//
// The export reads the record from the input file like the view does, renders it in a
// display mode and hands the text and its separator to the caller, who writes it as
// UTF-16LE. It leaves the record shown as it is: the decoded record, its length, its
// encodings, its per-record flags and its link lists are the view's again when it
// returns.
//
// By display mode the export text is:
//   1  the card: a set member's card and, for every analytic record, the card of the
//      collection with its common title (whatever the analytic display setting says);
//      any other record gets the export card below. No list decorations.
//   2  the RUSMARC field layout.
//   4  the field layout, a line end and the record's error list, without header, also
//      when the list is empty.
//   3, 5 and any other value: the empty text.
// A record whose raw structure is broken is exported as it decodes, without the
// structure-error text of the view.
//
// The export card of an ordinary record sets the shelf mark in a column on the left
// and carries the language of the text and the tracing:
//   line 1     the upper part of the shelf mark, then the language note at the right
//              ("(КРАТКАЯ ЗАПИСЬ)" and five blanks before it for a brief record)
//   line 2     the department and the rule of em dashes, then the heading
//   line 3     the lower part of the shelf mark, then the description
//   further    the description, notes, tracing, legal-deposit numbers, volume cards and
//              linked sources, four columns to the right
// Several shelf marks, or one too wide for the column, stand as a paragraph above the
// card instead, with the language note right-aligned above them.
#pragma once

#include "display/render_record.h"
#include "record/record_text.h"
#include "sys/input_file.h"

namespace vorlane {

// What follows the export text of every record: three bare line feeds (the text's own
// lines end with CR LF).
inline constexpr TextView kExportRecordSeparator = u"\n\n\n";

// The brief-record mark that opens the language note of a brief record's card.
inline constexpr TextView kBriefRecordMark = u"(КРАТКАЯ ЗАПИСЬ)";

// Reads the record at the position of dataFile and appends its export text in mode,
// followed by kExportRecordSeparator, to out. The read never takes more than the
// record's length: the length of the record offset index entry of the record shown
// (g_currentRecordNumber) when that entry begins here, else g_recordLength as the
// caller set it from the index, so that a record whose terminator is missing or
// misplaced cannot run on into the next one. When no complete record stands there,
// nothing is appended.
//
// The record is decoded by its own encoding (the one the file scan kept for it, or the
// one its field 100 declares), or by the encoding the user chose. The error list of
// mode 4 is checked as record g_currentRecordNumber, counting and listing off.
//
// The render state (render_state.h: g_currentRecord, g_recordLength, g_inputEncoding,
// g_displayEncoding, g_recordTypeCode, g_collectiveHeadingTag, g_recordHasErrors,
// g_recordEndWithoutFieldEnd, g_lineFeedSeen, the link lists, the volume order, ...) is
// as it was on return, but for the running numbers; while the record is rendered it
// describes it.
void RenderRecordForExport(sys::InputFile& dataFile, Text& out, DisplayMode mode);

// The same for a caller that adds the separator itself: out := the export text alone,
// and true; false, with out left as it was, when no complete record stands there.
bool RenderRecordForExport(sys::InputFile& dataFile, DisplayMode mode, Text& out);

// Appends the export card of a decoded ordinary record to out (an empty record gives
// nothing). A set record shown with its volumes (the full-set-description option) gets
// their cards, in the order of their volume numbers. Fills g_analyticLinks and
// g_otherLinks for the record (and g_multiVolumeLinks with the volumes); the input
// position and the state of the record shown are given back.
void BuildRecordCardForExport(TextView record, Text& out);

// How the shelf marks of an export card are laid out.
enum class ShelfMarkState : int {
    None = 0,       // no shelf mark: the column is empty, the body shifted by four
    Column = 1,     // one shelf mark as a fraction in the column
    Paragraph = 2,  // several shelf marks, or one too wide: a paragraph above the card
};

// The layout of the shelf-mark list of an export card (items separated by ";").
struct ShelfMarkColumn {
    ShelfMarkState state = ShelfMarkState::None;
    // The indent from which the card's paragraphs are counted: 3 without a shelf mark,
    // 7 for a paragraph, the column width - 1 for a column.
    int baseIndent = 3;
    // Column only. prefix: the text before the first blank of the shelf mark when that
    // blank is not its first character (the department), else empty. upper: the part
    // above the rule, lower: the part below it (blanks when the mark has none).
    Text prefix;
    Text upper;
    Text lower;
    Text rule;            // em dashes, as wide as the column
    int upperPad = 0;     // blanks that centre upper over the rule
    int lowerPad = 0;     // blanks that centre lower under the rule
    int upperExtent = 0;  // the columns of line 1 counted for the language note's place
};

// The layout for a shelf-mark list:
// - empty: None, base indent 3;
// - holding ";": Paragraph, base indent 7;
// - one mark S: upper = S up to its first "/", lower = the rest after it (as many
//   blanks as upper is long when that is empty); the column is as wide as the longer
//   of the two, the base indent one less. When S holds a blank after its first
//   character, the text before the blank is the prefix and upper the text between the
//   blank and the "/" (or the end, the blank lower then as wide as it); the column is
//   measured again, the base indent stays. A column that with its prefix and a blank
//   would be wider than 15 makes the mark a Paragraph, base indent 7.
ShelfMarkColumn LayOutShelfMarks(TextView shelfMarks);

}  // namespace vorlane
