// The generic check of one data field against the format profile strings of its tag:
// the indicators, the subfield identifiers, the order of the subfields with numeric
// identifiers, mandatory, non-repeatable and empty subfields, and the linking subfields
// $6 and $9, each part under its own kind of check.
#pragma once

#include "checks/subfield_rules.h"
#include "record/parsed_record.h"
#include "record/record_text.h"

namespace vorlane {

// Replaces out with the structure report of one field (its text without the field
// terminator: two indicators, then subfields), lines numbered from errNo + 1; errNoOut
// receives the last number used. The five strings are those of the field's tag (an
// empty string sets no constraint); tag is the field's three-character tag and
// occurrence its 1-based number among the fields of that tag. Every finding but the
// no-subfield line is marked (markFlag 1) and counted (countFlag 1) as it is written.
void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                         int errNo, int& errNoOut, TextView ind1Values, TextView ind2Values,
                         TextView allowedSubfields, TextView mandatorySubfields,
                         TextView nonRepeatableSubfields, Text& out, int recordNumber,
                         int countFlag, int markFlag);
// The same against rules compiled beforehand; field, when given, is fieldText's view
// in the record's parse, whose subfield markers are then read instead of sought.
void CheckFieldStructure(TextView record, TextView fieldText, TextView tag, int occurrence,
                         int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                         int recordNumber, int countFlag, int markFlag,
                         const FieldView* field = nullptr);

// Whether the structure check of the field (its view in the record's parse, tag its
// three characters) against the rules writes nothing under the switches in force: one
// walk over the parse's markers with no text built. true only when the full check would
// find nothing (then it also marks and counts nothing); false when it may find something,
// and also for the few fields whose walk it leaves to the full check (a marker right
// after a marker or ending the field, a code from 128 on, a link subfield to follow).
bool FieldStructureSurelyClean(TextView tag, const SubfieldRules& rules, const FieldView& field);

// CheckFieldStructure against compiled rules without the shortcut above: the check
// itself, for the tests that hold the shortcut to it.
void CheckFieldStructureInFull(TextView record, TextView fieldText, TextView tag, int occurrence,
                               int errNo, int& errNoOut, const SubfieldRules& rules, Text& out,
                               int recordNumber, int countFlag, int markFlag,
                               const FieldView* field = nullptr);

// Replaces out with the findings on one $6 value of the field of tag and occurrence:
// its form, and the field it links to and that field's link back. Lines numbered from
// errNo + 1; errNoOut receives the last number used.
void CheckLinkSubfield6(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out);

// The same for one $9 value.
void CheckLinkSubfield9(TextView record, int errNo, int& errNoOut, TextView tag, int occurrence,
                        TextView value, Text& out);

}  // namespace vorlane
