// The items of a tracing: each operation reads the occurrences of one field (or family
// of fields) and returns the entries they call for, numbered with g_romanNumerals at
// g_tracingNumber (which each numbered entry moves on) and punctuated, joined in
// occurrence order with nothing between them.
//
// Every operation takes mainCardOccurrence: the entry of the occurrence with that
// number (1-based) ends with the main-card ending "(о.к.)" (0 marks none). status is 2
// when the first occurrence of the tag is absent, and out is then left untouched;
// otherwise status is 0 and out is overwritten, possibly with the empty text.
//
// The walk over the occurrences of a tag ends at the first missing or empty one.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// "Загл." from the first 200 when its first indicator is "9".
void TraceTitle(TextView record, Text& out, int mainCardOccurrence, int& status);
// Each 225 with first indicator "9": $a, " : " $e, ". " $i, " ; " $v, ". (Загл.сер.)".
void TraceSeries(TextView record, Text& out, int mainCardOccurrence, int& status);
// Each 461 without an embedded 001 whose first embedded 200 has first indicator "9":
// the heading of the set, then its title as in TraceSeries.
void TraceSet(TextView record, Text& out, int mainCardOccurrence, int& status);
// Variant and related titles (500, 510, 512-517, 540). The walk ends at the first
// occurrence with other indicators than "10" (500) or "1 " (the others); a title that
// begins with the same three words as the title proper is not traced.
void TraceRelatedTitle(TextView record, TextView tag, Text& out, int mainCardOccurrence,
                       int& status);
// Names (701, 702, 721, 722, 790), with the fields chained to them through $6 and their
// linked uniform titles; under g_manyAuthorsMode and a level "a", "m" or "9" the 701
// (721) entries give way to one entry of the first name with the co-author mark.
void TraceNameEntry(TextView record, TextView tag, Text& out, char16_t bibliographicLevel,
                    int mainCardOccurrence, int& status);
// Subjects of the institution's own subject system (first $2 "KVRU"); 600, 601, 602 and
// 605 are not traced for analytics (Leader/07 "a").
void TraceSubject600(TextView record, Text& out, int mainCardOccurrence, int& status);
void TraceSubject601(TextView record, Text& out, int mainCardOccurrence, int& status);
void TraceSubject602(TextView record, Text& out, int mainCardOccurrence, int& status);
void TraceSubject604(TextView record, Text& out, int mainCardOccurrence, int& status);
void TraceSubject605(TextView record, Text& out, int mainCardOccurrence, int& status);
// Corporate bodies and meetings (711, 741, 712, 742, 791, 794) with their linked
// uniform titles.
void TraceCorporateEntry(TextView record, TextView tag, Text& out, int mainCardOccurrence,
                         int& status);
// Works issued with the described one (423), each ending "(ан.оп.).".
void TraceIssuedWith(TextView record, Text& out, int mainCardOccurrence, int& status);

// What the pieces of field 464 are, by the last block traced.
enum Trace464Kind : int {
    kTrace464None = 0,
    kTrace464Title = 1,         // title piece, form "DO464"
    kTrace464UniformTitle = 2,  // uniform-title piece from an embedded 509, form "DO464a"
    kTrace464Standard = 3,      // piece of a standard, form "DO464p"
};

// The pieces of the 464 fields, not numbered: each block wrapped at indents 10 and 7,
// blocks separated by a line end. kind is set to kTrace464None first.
void TraceAnalytics464(TextView record, Text& out, Trace464Kind& kind, int& status);

}  // namespace vorlane
