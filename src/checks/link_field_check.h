// The check of one link field (every field of block 4, and 604, 576, 577): the fields it
// embeds that the record may hold only once and that repeat, each embedded field checked
// as a field of its own under its heading, the $1 subfields that must be there and be
// filled, the link to another record against the record's hierarchical level, and the
// embedded tags RUSMARC does not define.
#pragma once

#include "record/parsed_record.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane {

struct CheckCaches;
struct FieldList;

// errNo is the number of the last line the record check wrote for this link field (its
// own structure lines); errNoOut receives errNo unchanged, since the lines about the
// embedded fields are numbered apart. tag is the link field's tag, fieldData its text
// (indicators and subfields). nonRepeatableFields is the profile's list of fields that
// may occur only once; the five columns are the profile's per-tag strings (entry k for
// tag k + 1), read and never written. out is replaced by the report, with every subfield
// delimiter shown as '$'; empty when nothing was found. recordNumber, countFlag and
// markFlag go on to the structure checks of the embedded fields; with countFlag 1 the
// check also counts the link field, once per kind, for repeated embedded fields, coded
// data findings in embedded fields and undefined embedded tags. caches are the run's: the
// profile compiled and the rules made of it, the split field list, the buffers of the walk.
// field, when given, is the link field's view in the parse of the record in scope (whose
// text is fieldData), which the check would otherwise look up there itself.
void CheckLinkField(int errNo, int& errNoOut, TextView tag, TextView record, TextView fieldData,
                    TextView nonRepeatableFields, const ProfileColumn& ind1Values,
                    const ProfileColumn& ind2Values, const ProfileColumn& allowedSubfields,
                    const ProfileColumn& mandatorySubfields,
                    const ProfileColumn& nonRepeatableSubfields, Text& out, int recordNumber,
                    int countFlag, int markFlag, CheckCaches& caches,
                    const FieldView* field = nullptr);
// The same with the list of fields that may occur only once already split, as the field
// loop of a record splits it once for all its link fields.
void CheckLinkField(int errNo, int& errNoOut, TextView tag, TextView record, TextView fieldData,
                    const FieldList& nonRepeatableFields, const ProfileColumn& ind1Values,
                    const ProfileColumn& ind2Values, const ProfileColumn& allowedSubfields,
                    const ProfileColumn& mandatorySubfields,
                    const ProfileColumn& nonRepeatableSubfields, Text& out, int recordNumber,
                    int countFlag, int markFlag, CheckCaches& caches,
                    const FieldView* field = nullptr);

}  // namespace vorlane
