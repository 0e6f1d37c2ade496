// The record's fields as a whole, against the two field lists of the format profile:
// listed fields that the record lacks, listed fields that occur more than once (in the
// record, or among the fields embedded in one link field), and whether a tag is defined
// in RUSMARC at all.
//
// A field list is a run of three-digit tags; commas in it are dropped first and the rest
// is read in consecutive pieces of three characters (a shorter piece left at the end
// names no tag). None of these checks counts or marks; their callers do.
#pragma once

#include <span>

#include "record/record_text.h"

namespace vorlane {

// Appends to out the lines about listed fields the record lacks, numbered from 1: the
// missing list (exemptions by the kind of record, its 105, 106 and 135 codes and the
// own-holdings flag), then the lines about 229 used with 239 and 899 used with 852.
// A deleted record (leader position 5 "d") gets no line.
void CheckMandatoryFields(TextView record, TextView mandatoryFields, Text& out);

// Appends to out at most one line, numbered 1, naming the listed fields whose last
// occurrence is a repetition that nothing excuses.
void CheckNonRepeatableFields(TextView record, TextView nonRepeatableFields, Text& out);

// Appends to out at most one line, numbered errNo + 1, naming the listed fields that
// the link field embeds again (once per unexcused repetition); errNoOut receives the
// last number used and status 0.
void CheckNonRepeatableEmbeddedFields(TextView linkFieldText, int errNo, int& errNoOut,
                                      TextView nonRepeatableFields, Text& out, int& status);
// The same on the link field's embedded fields as CollectEmbeddedSpans lists them.
void CheckNonRepeatableEmbeddedFields(std::span<const TextView> embeddedFields, int errNo,
                                      int& errNoOut, TextView nonRepeatableFields, Text& out,
                                      int& status);

// undefined = 1 when RUSMARC does not define the tag, else 0. Every tag that begins
// with "9" (the local block) is defined; otherwise the tag must be three characters and
// one of the tags of blocks 0 to 8.
void IsTagUndefined(TextView tag, int& undefined);

}  // namespace vorlane
