// The numbered subject tracing of a card: every subject heading of block 6, of the
// record itself or embedded in a link field, whatever its subject system, as items
// "  " + number + ". " + heading, one after another, after " -- ". Nothing is filtered
// by $2 and nothing is joined by " + ".
//
// The headings are those of the subject-heading cards (FormatSubjectHeadingText); a
// 604 of the record shows its embedded name, then ". " and the title part of its
// embedded 500 (or, under a personal name, 501).
#pragma once

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"

namespace vorlane {

// The running number of the items. FormatSubjectChain and FormatLinkedSubjectTracings
// set it to 1 when they start; every formatter adds 1 after each item it makes, so a
// formatter called on its own goes on from the value it finds.
inline int& g_subjectTracingNumber = g_cardLayout.numbering.subjectTracingNumber;

// Every occurrence of the tag in the record as an item, up to and including the first
// empty one. kAreaAbsent and out untouched when the record has no occurrence; else out
// is overwritten and the status is kAreaProduced, or, for 604, kSubjectNameTitleFailed
// (cardtext/subject_headings.h) when a name or title formatter failed.
void FormatNumberedSubject600(TextView record, Text& out, int& status);
void FormatNumberedSubject601(TextView record, Text& out, int& status);
void FormatNumberedSubject602(TextView record, Text& out, int& status);
void FormatNumberedSubject604(TextView record, Text& out, int& status);
void FormatNumberedSubject605(TextView record, Text& out, int& status);
void FormatNumberedSubject606(TextView record, Text& out, int& status);
void FormatNumberedSubject607(TextView record, Text& out, int& status);
void FormatNumberedSubject608(TextView record, Text& out, int& status);

// " -- " + the items of the tags 600, 601, 602, 604, 605, 606, 607, 608 in this order,
// whatever the order of the fields, numbered from 1; with withLinked 1 and a non-empty
// linkedRecord, that record's items of each tag come before the record's own. out is
// left untouched when no item was made. status is always kAreaProduced.
void FormatSubjectChain(TextView record, TextView linkedRecord, Text& out, int withLinked,
                        int& status);

// Every embedded occurrence of the tag in the link field as an item, up to the first
// absent or empty one; out is overwritten (the empty text when there is none) and the
// status is always kAreaProduced. There is no 604 form: an embedded 604 is not shown.
void FormatEmbeddedSubject600(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject601(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject602(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject605(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject606(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject607(TextView linkField, Text& out, int& status);
void FormatEmbeddedSubject608(TextView linkField, Text& out, int& status);

// The subject tracing of a linked record described from a link field: " -- " + the
// items of the embedded 600, 601, 602, 605, 606, 607, 608 in this order, numbered from
// 1; out becomes the empty text when there is no item. status is always kAreaProduced.
void FormatLinkedSubjectTracings(TextView linkField, Text& out, int& status);

}  // namespace vorlane
