// Card areas of a work that the record knows only through one of its link fields
// (423 issued with, 461 set, 464 analytic piece): each formatter takes the first field
// of its tag embedded in the n-th link field (U+001F "1" tag ...) and sets it as the
// area or heading of a card. Every code in the tables of an area prints; no skip codes.
//
// Unless said otherwise the arguments are (linkTag, record, out, n, result): out is
// overwritten with the area (the empty text when the link embeds no such field, or
// when the field has none of the printed codes) and result is kAreaProduced (0); when
// the record has no n-th field with linkTag, result is kAreaAbsent (2) and out is left
// untouched.
//
// A subfield with an empty value prints nothing, not even its separator.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// 200: the first $a, then in field order $d " = ", $e " : ", $f " / " (every later $f
// " ; "), $g " ; ", $h ". ", $i (", " after a $h, else ". "), $v " ; ", $x ", ISSN ";
// every separator is placed even as the first thing of the area. Ends with the end mark.
void FormatEmbeddedTitleArea(TextView linkTag, TextView record, Text& out, int n, int& result);
// As FormatEmbeddedTitleArea, but the $v values, run together, go to volume instead of
// the area; volume is overwritten (the empty text without $v) whenever the link exists.
void FormatEmbeddedTitleAreaAndVolume(TextView linkTag, TextView record, Text& out, Text& volume,
                                      int n, int& result);

// 205: the first $a, then $b ", ", $d " = ", $f " / ", $g " ; ", each separator always
// placed. Ends with the end mark.
void FormatEmbeddedEditionArea(TextView linkTag, TextView record, Text& out, int n, int& result);

// 210, whatever its indicators: place and publisher ($a joined " ; ", $b and $c after
// " : "), ", " and the date ($d), then the manufacture ($e, $f ", ", $g " : ", ", " and
// the date $h) in " (" ... ")". Ends with the end mark.
void FormatEmbeddedPublicationArea(TextView linkTag, TextView record, Text& out, int n,
                                   int& result);

// 215: every $a, $c " : ", $d " ; ", $e " + " (separators only after text). The
// dimensions take " см." when the type of record of the record shown
// (g_recordTypeCode) is a, c, e or k. Ends with the end mark.
void FormatEmbeddedPhysicalDescriptionArea(TextView linkTag, TextView record, Text& out, int n,
                                           int& result);

// 225: one series statement as the title area has it, without $g, with no end
// punctuation (the caller encloses it in ". - (" and ").").
void FormatEmbeddedSeriesArea(TextView linkTag, TextView record, Text& out, int n, int& result);

// The record's own n-th 225 as one series statement (the punctuation of
// FormatEmbeddedSeriesArea), followed by a single "." unless it is empty or ends with
// "!", "." or "?". out is left untouched when the record has no n-th 225.
void FormatSeriesStatement(TextView record, Text& out, int n);

// 230: the first $a with the end mark.
void FormatEmbeddedArea230(TextView linkTag, TextView record, Text& out, int n, int& result);

// 239: every $a joined by " ; " (an empty one still takes its separator), with the
// end mark.
void FormatEmbeddedArea239(TextView linkTag, TextView record, Text& out, int n, int& result);

// 509: a heading with the punctuation of a corporate name: $a without a final comma,
// $b after ". ", $g after " ", $h after ", ", and the qualifiers $c, $d, $e and $f in
// parenthesised groups. Ends with ". ", or " " when the heading is empty or ends with
// "!", "." or "?", so a link without an embedded 509 gives a single blank.
void FormatEmbeddedField509(TextView linkTag, TextView record, Text& out, int n, int& result);

// Appends "- " and the notes embedded in the n-th link field (CollectEmbeddedNotes over
// 337, 338, 320, 300, 301, 302, 305, 311, 309, 321, 322, 323, 324, 325, 326, 333, 336)
// to out, which is not cleared; appends nothing when the link embeds no note.
void FormatEmbeddedNotesArea(TextView linkTag, TextView record, Text& out, int n, int& result);

// The number of a standard or patent document from the first 029 embedded in a link
// field given as text: when the 029's first indicator is "1", its $c, a blank when $c
// is not empty, and its $b; otherwise the empty text. Result always kAreaProduced.
void FormatEmbeddedPatentNumber(TextView linkFieldText, Text& out, int& result);

}  // namespace vorlane
