// The note area of a catalogue card, and the small pieces of text the card builders
// take from a record's links.
//
// Three kinds of note text:
//  - notes run on in one text, ISBD fashion (". - " between them, " - " after a note
//    ending in "!", "." or "?"): FormatNotesOfTag, FormatNotesByTagList,
//    CollectEmbeddedNotes;
//  - note paragraphs, each note on lines of its own, wrapped to g_cardWidth with a
//    first-line indent of 7 and a continuation indent of 4, each paragraph preceded
//    by a line end: FormatNoteParagraph, FormatNoteParagraphAlt,
//    FormatBibliographyNote, FormatNotes300And316;
//  - the titles of the works issued together with the described one
//    (FormatIssuedWithTitles, from the 423 links).
//
// tagList is a run of three-digit tags taken left to right; a trailing rest of one or
// two characters is ignored.
//
// result: kAreaProduced (0), kAreaAbsent (2, out untouched), or kAreaNoMemory (1, out
// untouched) from the three paragraph operations that watch their memory requests:
// FormatNoteParagraphAlt, FormatBibliographyNote and FormatNotes300And316. These write
// "Сбой при выделении памяти в <buffer> (<module>)" and a line feed to the standard
// output and return at once; they never wait for a key. Their failingRequest names the
// request "<buffer> (<module>)" that fails as if memory had run out, exactly as the
// failure message gives it (for example "tekpol (PRIMK321)"), so that the recovery can
// be exercised; the empty default fails none.
#pragma once

#include <string>
#include <string_view>

#include "cardtext/card_text.h"
#include "record/wide_string.h"

namespace vorlane {

// The first $a of every field with the tag, run on, ended by the end mark. Result 2
// (out untouched) when the record has no such field.
void FormatNotesOfTag(TextView tag, TextView record, Text& out, int& result);

// The first $a of the fields of the listed tags, tags in list order and the fields of
// one tag in record order, run on and ended by the end mark; with dashFirst 1 the text
// opens with "- ". Result 0 with out untouched when no listed field exists; result 2
// with out untouched when fields exist but give no text.
void FormatNotesByTagList(TextView record, Text& out, const TagList& tagList, int& result,
                          int dashFirst);
// The same notes written at the end of out, whose text before is neither read nor
// changed: nothing when no listed field exists or they give no text.
void AppendNotesByTagList(TextView record, Text& out, const TagList& tagList, int dashFirst);

// The first $a of the fields embedded in one link field, tags in list order and the
// embedded fields of one tag in their order, each closed by the end mark. out is left
// untouched when no listed field is embedded. Result always 0.
void CollectEmbeddedNotes(TextView linkFieldText, Text& out, TextView tagList, int& result);

// The general notes (300, 311, 309, 931, 934, 327, 320, 903, 941), each field its own
// paragraph with its $a joined by ";", the first set off by an empty line; then the
// notes of the holders (902, 906, 907, 908, 911, 910, 912), one paragraph per tag after
// an empty line. Result 0; out is the empty text when there are none.
void FormatNoteParagraph(TextView record, Text& out, int& result);

// As FormatNoteParagraph with the order 300, 311, 309, 931, 934, 941, 327, 320, 903; a
// field with an empty note still gives its line ends; the only holder note is 902.
void FormatNoteParagraphAlt(TextView record, Text& out, int& result,
                            std::string_view failingRequest = {});

// One paragraph "Библиогр.: " with the first $a of every 321 joined by "; " and ended by
// ". ". Result 2 (out untouched) when the record has no 321.
void FormatBibliographyNote(TextView record, Text& out, int& result,
                            std::string_view failingRequest = {});

// One paragraph per 300 and then per 316: its $a joined by " ; ", in a 316 followed by
// its $5. Result 0; out is the empty text when neither tag occurs.
void FormatNotes300And316(TextView record, Text& out, int& result,
                          std::string_view failingRequest = {});

// Appends to out the title areas of the embedded 200 of every 423 that has no embedded
// 001 (a work with a record of its own is described there). Result 2 (out untouched)
// when the record has no 423.
void FormatIssuedWithTitles(TextView record, Text& out, int& result);

// The text of the first 461 (the set a volume belongs to). Result 2 (out untouched)
// when there is none.
void GetSetLinkField(TextView record, Text& out, int& result);

// The $v of the 200 embedded in the first 461: the volume's designation within its
// set; the empty text when any of them is missing.
void GetSetVolumeDesignation(TextView record, Text& out);
// The first 200 embedded in a link field, as EmbeddedFieldOf(u"200", linkFieldText, 1)
// gives it (a view into the field).
TextView FirstEmbedded200Of(TextView linkFieldText);

}  // namespace vorlane
