// The check of one decoded record as a whole: every quality check that the switches
// turn on, in a fixed order, under section headings, and then every field by the rules of
// its tag. The result is the record's error list, as the error-list rendering shows it,
// the batch mode writes it into its protocol, and the statistics and the list of faulty
// records consume it through their counters and marks.
//
// On its way it fills the record's link lists for the view's link selectors (unless
// nothing reads them: LinkListsUnreadScope), and it
// decides whether the record belongs to the institution's own holdings, which several
// field checks consult while the record is checked.
#pragma once

#include "checks/field_dispatch.h"
#include "checks/record_structure.h"
#include "record/record_text.h"
#include "settings/settings.h"

namespace vorlane {

// The institution code of the own holdings, in $a of 852 (or of 899 without an 852).
inline constexpr TextView kOwnHoldingsInstitution = u"QXB";

// The fixed line for a record whose last field has no terminator before the record's.
inline constexpr TextView kRecordEndWithoutFieldEndLine =
    u"   Перед символом-разделителем записи должен стоять символ-разделитель поля";

// Checks the record (its leader, directory and fields as the record text holds them)
// under g_recordScope, g_checkKinds and g_tagSwitches, against the format profile given.
// recordNumber is the record's 1-based number in the loaded file, for the list of faulty
// records. reportText receives the report, subfield delimiters shown as "$", with every
// line it holds: it is not cut to fit any size. With countFlag 1 the statistics counters
// grow; with markFlag 1 the record goes to the list of faulty records once it has a
// finding, and reportText becomes empty. A record outside the scope leaves reportText as
// it was, its link lists untouched and every counter as it stood. status is always 0.
//
// Reads g_inputEncoding (no control-character check for UTF-8 records),
// g_recordEndWithoutFieldEnd and g_recordLength; writes g_ownHoldingsRecord and, from
// element 0, g_multiVolumeLinks, g_analyticLinks and g_otherLinks, which it fills from
// links, the link index of the record's file (nothing while it is null).
void CheckRecord(const LinkIndex* links, TextView record, int recordNumber,
                 TextView mandatoryFields, TextView nonRepeatableFields,
                 const ProfileColumn& ind1Values, const ProfileColumn& ind2Values,
                 const ProfileColumn& allowedSubfields, const ProfileColumn& mandatorySubfields,
                 const ProfileColumn& nonRepeatableSubfields, Text& reportText, int countFlag,
                 int markFlag, int& status);

// The same with the profile given as one argument.
void CheckRecord(const LinkIndex* links, TextView record, int recordNumber,
                 const FormatProfileArguments& profile, Text& reportText, int countFlag,
                 int markFlag, int& status);

// CheckRecord for a record whose raw bytes gave rawState (CheckRawRecordStructure). A
// record of raw state 1 whose decoded text no longer shows the error (a UTF-8 record is
// decoded into a directory of its own, counted in characters) has the raw check's line
// in its directory section instead, and the later checks are skipped, as they are when
// the decoded directory shows the error: its report says what its structure error
// says. Any other record is checked as CheckRecord checks it.
void CheckRecordAfterRawCheck(const LinkIndex* links, TextView record, RawRecordView raw,
                              int rawState, int recordNumber, const FormatProfileArguments& profile,
                              Text& reportText, int countFlag, int markFlag, int& status);

// 1 when the record is one of the institution's own holdings: the first $a of its first
// 852 (of its first 899 when the 852 is missing or empty) is exactly "QXB".
int IsOwnHoldingsRecord(TextView record);

// For the fuzz target: puts the built-in settings and format profile in force, fills the
// code tables, and checks the record with counting on and marking off, with g_recordLength set to
// the record's length for the call, and gives the report back. Leaves the counters as any check
// of a record does; with no link index, it fills no link list.
Text CheckRecordWithDefaultSettings(TextView record);

}  // namespace vorlane
