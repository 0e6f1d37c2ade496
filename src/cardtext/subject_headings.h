// Subject headings of block 6 (600 personal name, 601 corporate body or meeting, 602
// family name, 604 name and title, 605 title, 606 topical term, 607 geographical name,
// 608 form or genre) as card text, restricted to the library's own subject systems.
//
// A heading names its system in $2. Before comparison a code is upper-cased and
// "QXB_SH1" / "QXB_SH2" read as "QXB-SH1" / "QXB-SH2"; the codes are then compared
// whole. Which codes a formatter accepts depends on the caller's subjectType:
//
//   subjectType     "QXB-SH1"  "QXB-SH2"  "QXB-SHG" (606, 607 and their line forms only)
//   1 or 3          accepted   accepted   accepted
//   2               dropped    accepted   accepted
//   any other       dropped    dropped    accepted
//
// The Older formatters keep the stricter rule of the earlier cards: "QXB-SH1" for
// type 1 or 3, "QXB-SH2" for type 2 or 3, and never "QXB-SHG". A heading with no
// accepted $2 is never shown. A 604 takes its heading from its embedded name and
// title fields and is accepted only when the embedded title names "QXB-SH1".
//
// layout 3 is the numbered layout: every accepted heading is "  " + number + ". " +
// heading, one after another. Any other layout joins accepted headings by " + ".
//
// Every formatter reports kAreaAbsent and leaves out untouched when the record has no
// occurrence of its tag; otherwise it overwrites out (possibly with the empty text) and
// reports kAreaProduced, or kSubjectNameTitleFailed from a 604 formatter whose name or
// title formatter failed.
#pragma once

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_text.h"

namespace vorlane {

// Status of a 604 formatter whose name or title formatter reported a failure.
constexpr int kSubjectNameTitleFailed = 3;

// The running number of the numbered layout. The block operations set it to 1 when
// they start; every formatter adds 1 after each occurrence of its tag that it reads,
// accepted or not and in every layout, so formatters called on their own go on from
// the value they find.
inline int& g_subjectHeadingNumber = g_cardLayout.numbering.subjectHeadingNumber;

// One subfield of a title (605) heading, in the form every 605 heading gives it: $a as
// it stands, $h after ", ", $i after ". ", $k as " (" value ") ", $l, $m, $n and $q
// after "; ". Gives false and appends nothing for any other code.
bool AppendTitleSubfield(char16_t code, TextView value, Text& heading);

// The subject formatters, one per tag: record, out, layout, subjectType, status.
void FormatSubject600(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject601(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject602(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject604(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject605(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject606(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject607(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject608(TextView record, Text& out, int layout, int subjectType, int& status);

// The same with the stricter system filter.
void FormatSubject600Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject601Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject602Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject604Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject605Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject606Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject607Older(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject608Older(TextView record, Text& out, int layout, int subjectType, int& status);

// 606 and 607 with every accepted heading wrapped on lines of its own (indents 10 and
// 7 at g_cardWidth). In the joined layout the headings are separated by one line end
// (606) or by an empty line (607); in the numbered layout by nothing.
void FormatSubject606Lines(TextView record, Text& out, int layout, int subjectType, int& status);
void FormatSubject607Lines(TextView record, Text& out, int layout, int subjectType, int& status);

// The accepted headings of a record, tag by tag in the order 600, 601, 602, 604, 605,
// 606, 607, 608, whatever the order of the fields. layout 1 takes the record's own
// headings, layout 2 those of linkedRecord (only with withLinked 1), both joined by
// " + " and upper-cased when upperCase is 1; layout 3 takes, per tag, the linked
// record's headings (with withLinked 1) and then the record's, numbered through one
// sequence from 1, after " -- ". out is left untouched when nothing was collected.
// status is always kAreaProduced.
void FormatSubjectBlock(TextView record, TextView linkedRecord, int layout, int subjectType,
                        Text& out, int withLinked, int upperCase, int& status);
// The same operation, under the name the reverse-side index card uses.
void FormatSubjectBlockForReverse(TextView record, TextView linkedRecord, int layout,
                                  int subjectType, Text& out, int withLinked, int upperCase,
                                  int& status);

// " -- " + the accepted 607 headings, " + " and the accepted 606 headings (layout 1,
// subjectType 1); out becomes the empty text when there are none. Always kAreaProduced.
void FormatPlaceAndTopicSubjects(TextView record, Text& out, int& status);

// The heading text of one subject field of tag 600, 601, 602, 605, 606, 607 or 608
// (indicators and subfields), subdivisions included, with no system filter: the text
// that the subject headings and the numbered subject tracings share. Any other tag
// gives the empty text.
void FormatSubjectHeadingText(TextView tag, TextView field, Text& out);

}  // namespace vorlane
