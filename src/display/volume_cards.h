// Cards of multi-volume sets. A volume is shown with its set: the set record's own
// card, nested, when the set is in the loaded file, otherwise a description of the
// set from the volume's 461; then the volume's heading and description, in which the
// volume designation opens the title area. The volume's number is filed in
// g_setVolumeOrder, so that the card of a set can put the cards of its volumes in
// order.
//
// Also the pieces of a card that the analytic cards build the same way: the shelf-mark
// list under the list options, the heading, the edition and mathematical data areas,
// the subject block and the classification lines.
#pragma once

#include <array>

#include "cardtext/classification.h"
#include "record/record_text.h"

namespace vorlane {

// Appends the card of a record that belongs to a multi-volume set to out:
// - asVolume 1: the record is one volume inside its set's card: heading, body,
//   subjects, classification and systematic indexes only; no set lookup, no link
//   lists (but the reciprocal links), no shelf marks, no set part;
// - hasVolumeNumber 1: the set membership was found only from the 200 with a $v
//   embedded in the first 461 (the record is not in the set link file), so the set is
//   described from the 461;
// - volumeOrdinal: the element of g_setVolumeOrder that takes the number of the
//   volume designation, all its decimal digits in order (0 for a record shown by
//   itself); it is written only when the designation is not empty.
// With asVolume 0 element 0 of g_multiVolumeLinks takes the set's record number when
// the set is in the file, g_analyticLinks the analytics of the record, and the set's
// nested card then refills g_analyticLinks and g_otherLinks with the set's links.
// g_recordLength and the input position are the caller's again on return.
void BuildMultiVolumeCard(TextView record, Text& out, int asVolume, int hasVolumeNumber,
                          int volumeOrdinal);

// --- Pieces the analytic cards share.

// The shelf-mark list of a card under the list options, in place: repeated items
// removed; with ExchangeFundForm only the items that begin with "КЭВ"; with
// DepartmentForm the items (of the list as it then stands) that begin with "ТХ",
// after the "КЭВ" items and "; " when both options are on and there are "КЭВ" items.
void FilterCardShelfMarks(Text& list);

// The main heading of a volume or analytic card, wrapped at 4 / 10, or the empty
// text: 029 for a standards record; with use509 the first 509; else the first 700;
// without a 700 the corporate heading of g_collectiveHeadingTag (". " and the uniform
// title after it when there is one), or the first 720 when that corporate field gives
// an empty text (but not when it is absent). A uniform title alone gives no heading.
void FormatVolumeCardHeading(TextView record, bool standardsRecord, bool use509, Text& out);

// 1 when the fifth character of the first 105 $a (the first form-of-contents code)
// is "l": a standards record.
bool IsStandardsRecord(TextView record);

// Appends the record's edition area and then its mathematical data area to the body
// paragraph of a volume or analytic card, each only when it gives text, and sets marked
// when one does.
void AppendEditionAndMathematicalData(TextView record, Text& body, bool& marked);

// The subject block of a volume or analytic card: empty unless the subject-headings list
// option is on and the subject headings of the record (with setRecord, the record of its
// set or host, and setFound as FormatSubjectBlock takes them) give text; else two line
// ends and the headings wrapped at 7 / 4.
Text CardSubjectBlock(TextView record, TextView setRecord, int setFound);
// The headings of that block before they are wrapped: empty when the block is.
Text CardSubjectText(TextView record, TextView setRecord, int setFound);

// The classification lines of a card: for each scheme ("УДК  ", "ГРНТИ  ", then
// "ББК  " for the LBC numbers with a letter first, with a digit first, and of the
// editions LBC/M, LBC/A, LBC/SL, LBC/SL-A, LBC/PL, LBC/RL, LBC/L) the numbers of
// setRecord first (when it is not empty), then those of the record after " + ";
// each non-empty line is the label and the numbers wrapped at 7 / 4, after a blank
// line. Appended to out.
void AppendClassificationLines(TextView record, TextView setRecord, Text& out);
// The same with the record's own numbers given (CardClassificationNumbers of the record).
void AppendClassificationLinesOf(const std::array<Text, kCardClassificationLineCount>& own,
                                 TextView setRecord, Text& out);

}  // namespace vorlane
