// The checks of the coded-data fields of block 1 (100 to 182) and of the date in 801.
//
// Each takes the data of one field occurrence (indicators and subfields, as GetField gives
// them, or the data of a field embedded in a link field), the number of the last error
// line already written for that occurrence (errNo), gives the number of its own last line
// back through errNoOut (errNo when it found nothing) and replaces out with its report:
// numbered lines, wrapped at the indents 5 and 10, joined by CR LF. None of them changes
// the record, the field or any global; they read g_ownHoldingsRecord.
#pragma once

#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// 100 reads the record's 801 fields; 106 looks for its 856 and 337.
void CheckField100(TextView record, TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField101(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField102(TextView fieldData, int errNo, int& errNoOut, Text& out);
// notHierarchyLevel1: 1 when the record's leader position 8 is not '1'.
void CheckField105(TextView fieldData, int notHierarchyLevel1, int errNo, int& errNoOut, Text& out);
void CheckField106(TextView record, TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField110(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField115(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField116(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField117(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField120(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField121(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField122(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField123(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField124(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField125(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField126(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField127(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField128(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField130(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField131(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField135(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField139(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField140(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField141(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField145(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField146(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField181(TextView fieldData, int errNo, int& errNoOut, Text& out);
void CheckField182(TextView fieldData, int errNo, int& errNoOut, Text& out);
// The date of cataloguing in $c, up to the current UTC year (CurrentUtcYear).
void CheckField801(TextView fieldData, int errNo, int& errNoOut, Text& out);

// The same checks of 100, 105 and 801 on the field's view from the record's parse: its
// subfields read from the markers the parse found.
void CheckParsedField100(TextView record, const FieldView& field, int errNo, int& errNoOut,
                         Text& out);
void CheckParsedField105(const FieldView& field, int notHierarchyLevel1, int errNo, int& errNoOut,
                         Text& out);
void CheckParsedField801(const FieldView& field, int errNo, int& errNoOut, Text& out);

// The entry of the record check and of the link field check: runs the coded-data check of
// tag on one occurrence. record is the record at hand (100 and 106 read it, 105 takes its
// hierarchical level from the leader). Returns false, leaving errNoOut = errNo and out
// empty, for a tag that has no coded-data check.
bool CheckCodedField(TextView tag, TextView record, TextView fieldData, int errNo, int& errNoOut,
                     Text& out);
// Whether tag has a coded-data check.
bool HasCodedFieldCheck(TextView tag);
// The check kind that switches the coded-data check of tag: kCheckKindCodedFields for the
// tags of block 1, -1 for 801, whose date is checked whatever the switches say.
int CodedFieldCheckKind(TextView tag);

// Runs every coded-data check, and the shared value checks on the field's first $a, on one
// field text, as a record of the own holdings and as another; gives all the reports joined.
// For the fuzz target: it must neither crash nor read outside its inputs, whatever they hold.
Text RunEveryCodedFieldCheck(TextView record, TextView fieldData);

}  // namespace vorlane
