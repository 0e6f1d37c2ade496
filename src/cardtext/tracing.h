// The tracing of a main catalogue card: the numbered list of the added entries the
// record calls for ("I. ", "II. ", ...), built from the tracing items in a fixed order
// of fields, with the print mark of the added-entry form of every field that yielded
// an entry.
#pragma once

#include <array>
#include <cstdint>

#include "cardtext/card_layout_globals.h"
#include "record/record_text.h"

namespace vorlane {

class LinkIndex;

// The numerals of the first 40 entries, index 0 for 1: "I" ... "XXXIX" in their usual
// subtractive form and "XXXX" for 40. Constant: written out when the program is built,
// by the scheme TracingNumeral carries on past them.
constexpr int kRomanNumeralCount = 40;
extern const std::array<TextView, kRomanNumeralCount> g_romanNumerals;

// The 0-based index of the numeral that the next numbered entry takes. The tracing sets
// it to 0 at its start and every numbered entry moves it on; the many-authors entry
// sets it back so that the numerals of the entries it replaces are used again.
inline int& g_tracingNumber = g_cardLayout.numbering.tracingNumber;
// 1 when the record has three or more personal names in 701 (else 721) and no 700/720
// heading; the tracing sets it for each record it builds.
inline std::int32_t& g_manyAuthorsMode = g_cardLayout.numbering.manyAuthorsMode;

// What a file load gives the tracing state: g_tracingNumber 0 (the numerals are constant).
void ResetTracingGlobals();

// The numeral of the entry at a 0-based index: the table's for the first 40; beyond
// them the same scheme goes on (forty is written "XXXX", so 41 is "XXXXI", 45
// "XXXXV", 50 "L"), so a tracing of any length is numbered and nothing is read outside
// the table. A negative index gives the empty text.
void TracingNumeral(int index, Text& out);

// Whether the record is a standard: the fifth character of the first $a of its first
// 105 is "l".
bool IsStandardRecord(TextView record);

// Whether the record has three or more 701 fields (else 721 fields), counted while they
// are not empty, and neither a 700 nor a 720 heading.
int ComputeManyAuthorsMode(TextView record);

// Builds the tracing of one record. outText receives the entries joined one after the
// other (a single line unless the record has 464 pieces); it is left untouched when
// the tracing is empty. outTags receives the tags of the fields that yielded entries,
// in order, joined without separators. For every such field the mark of its added-entry
// form in g_formMarks becomes g_markToPrint; no mark is cleared. Sets g_tracingNumber
// and g_manyAuthorsMode. status is always 0. The analytics of the record are those links
// (the link index of the record's file) holds.
void BuildTracing(const LinkIndex* links, TextView record, Text& outText, Text& outTags,
                  int& status);

}  // namespace vorlane
