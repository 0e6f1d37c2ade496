// Descriptions of linked records on a card: a volume's set (461), an analytic's host
// (463) and the other records a link field names, described from the fields embedded
// in the link field, and the short description of a linked record read whole from the
// input file.
//
// An item describes one link field. Its parts, in this order, each left out when it
// gives no text:
//   heading block      embedded 500, 700, 710, 720, wrapped 4/10, then a line end;
//   description        embedded 200, 205, 210, 215, 225 (the areas), the notes and the
//                      ISBN (010); notes and ISBN are never shown without an area;
//   subject block      the numbered subject tracing of the link field, wrapped 7/4;
//   "УДК  " line       embedded 675;
//   "ГРНТИ  " line     embedded 686;
//   "ББК  " lines      embedded 686, up to nine (two without edition, seven editions).
// The subject block and every classification line are wrapped 7/4 and follow an empty
// line (two line ends). The descriptions of a set and a host that a card runs on
// after " // " are one text: the heading in front of the areas, no blocks of their own.
//
// Every description appends to out (never overwrites it); callers empty it first. A
// status of kAreaAbsent means the link field asked for is absent, and the outputs are
// then left untouched; otherwise the status is kAreaProduced.
#pragma once

#include "cardtext/card_text.h"

namespace vorlane {

// The order in which the notes of a linked record are taken from its embedded fields.
constexpr TextView kLinkedNoteTags =
    u"337338300327320301302305311309317318321322323324325326333316336";

// Every 463 that has no embedded 001 (a host with a record of its own is described
// from that record), as two line ends and its item without heading block, the part
// number ($h of the embedded 200) and ": " before its title, its series closed by ")"
// and its description wrapped 7/4. An occurrence whose item is empty still gives its
// two line ends. kAreaAbsent (out untouched) when the record has no 463.
void FormatLinkedSources(TextView record, Text& out, int& status);

// Every occurrence of linkTag that has no embedded 001 and whose first embedded 200
// has a volume designation ($v), as two line ends and its item, series closed by ")."
// and the description wrapped 7/4. kAreaAbsent (out untouched) when the record has no
// linkTag.
void FormatLinkedDescription(TextView linkTag, TextView record, Text& out, int& status);

// The first 461, its embedded 001 not looked at, as one run-on text that a card sets
// inside a paragraph of its own: the heading (unwrapped, then " " or ". "), the areas
// listed in areaTags (200, 205, 210, 215, 225), 210 without its $c, the notes, the
// ISBN only when areaTags lists "010"; no subject block and no classification lines;
// closed by ApplyBriefDescriptionEnding. kAreaAbsent (out untouched) when the record
// has no 461.
void FormatLinkedSetDescription(TextView record, TextView areaTags, Text& out, int& status);

// The given occurrence (from 1) of 463, its embedded 001 not looked at, as one run-on
// text in the same way: the heading, the areas listed in areaTags, the notes, the
// ISBN always; no subject block and no classification lines. When the text is not
// empty it gets "." unless it ends with "!", ".", "?" or a blank and is
// appended to out, and the shelf marks of its embedded 852 (or, where the link has no
// such 852, 899) fields, joined by ",  ", are appended to shelfMarks; an empty item
// changes neither. kAreaAbsent (both untouched) when the occurrence is absent.
void FormatLinkedSourceDescription(TextView record, TextView areaTags, Text& out, Text& shelfMarks,
                                   int occurrence, int& status);

// The short description of a linked record read whole from the input file, from its
// own fields: the areas listed in areaTags, 210 without its $c, series closed by ")",
// the notes of the fields embedded anywhere in it, the ISBN only when areaTags lists
// "010"; no heading, subject or classification part; closed by
// ApplyBriefDescriptionEnding. The marks of its 852 fields (or, when none gives one,
// of its 899 fields), joined by ",  ", are appended to shelfMarks. The status is
// always kAreaProduced.
void FormatFetchedRecordBrief(TextView record, TextView areaTags, Text& out, Text& shelfMarks,
                              int& status);

// The closing of the set and fetched-record descriptions: a text that is not empty loses
// its last two characters and gets " " when its last character was "!", "." or "?",
// else ". ". A text ending in ". ", as areas and notes do, comes out unchanged.
void ApplyBriefDescriptionEnding(Text& text);

// The older database a record was converted from, by the first 801 with second
// indicator "1": 1 for the $2 "wmulp_isis" or "wmfet_isis", 2 for "nobe_isis", else 0.
enum RecordSourceBase : int {
    kSourceBaseNone = 0,
    kSourceBaseWmulpOrWmfet = 1,
    kSourceBaseNobe = 2,
};
void GetRecordSourceBase(TextView record, int& result);

}  // namespace vorlane
