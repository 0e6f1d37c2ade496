// Uniform titles as heading text: the uniform title (500) that heads a card or stands
// under a name, its relatives 501, 509 and the titles of blocks 51x, 53x and 54x in
// their added-entry form, the uniform titles embedded in link fields, and the
// uniform-title and collective-title parts of subject headings.
//
// All members share one rule set over the subfields of a field; they differ in the
// field they take, the indicators they accept, a few separators, the subfield codes
// they know and the way they end the text. Every member overwrites out with the
// finished text (the empty text when nothing qualifies) and reports an AreaResult
// through result; only FormatUniformTitle and FormatUniformTitleField ever report
// kAreaAbsent, and then leave out untouched.
#pragma once

#include "cardtext/card_text.h"

namespace vorlane {

// Every 500 of the record, from the first up to the first missing or empty one, whose
// indicators are "11" (mode 0) or "10" (mode 1); any other mode takes none. Several
// such fields are joined by ". " (" " after a title ending in "!", "." or "?").
// kAreaAbsent when the record has no 500.
void FormatUniformTitle(TextView record, Text& out, int mode, int& result);

// Every 500 embedded in the link field, up to the first empty one, whose indicators
// are "11"; joined as in FormatUniformTitle. Always kAreaProduced.
void FormatEmbeddedUniformTitle(TextView linkField, Text& out, int& result);

// The field when its indicators are "00", followed by ". " when the text is not empty.
void FormatUniformTitleHeadingInd00(TextView field, Text& out, int& result);

// The given occurrence of tag in its added-entry form: 500 and 509 with second
// indicator "0", 501 with any indicators, tags 51x, 53x and 54x with first indicator
// "1"; any other tag or indicator gives the empty text. A final "." or ". " is removed.
// kAreaAbsent when the occurrence is not in the record.
void FormatUniformTitleField(TextView record, TextView tag, int occurrence, Text& out, int& result);

// The field when its indicators are "10" or "1 ".
void FormatUniformTitleHeadingInd10(TextView field, Text& out, int& result);

// The uniform title of a subject heading, any indicators, with the close separators.
// isSystem is 1 when a $2 names the subject list the selector asks for: "QXB-SH1" for
// selector 1 or 3, "QXB-SH2" for selector 2 or 3 (case and "_" for "-" do not matter);
// else 0. The text is built either way.
void FormatUniformTitleSubjectHeading(TextView field, Text& out, int selector, int& isSystem,
                                      int& result);
// A second entry point of the same operation, kept for the callers that use it.
void FormatUniformTitleSubjectHeadingCopy(TextView field, Text& out, int selector, int& isSystem,
                                          int& result);

// The title part of a name/title heading from a 500, any indicators.
void FormatNameTitlePart500(TextView field, Text& out, int& result);

// The collective title (501) of a subject heading, any indicators; isSystem as for
// FormatUniformTitleSubjectHeading.
void FormatCollectiveTitleSubjectHeading(TextView field, Text& out, int selector, int& isSystem,
                                         int& result);
// A second entry point of the same operation, kept for the callers that use it.
void FormatCollectiveTitleSubjectHeadingCopy(TextView field, Text& out, int selector, int& isSystem,
                                             int& result);

// The title part of a name/title heading from a 501, any indicators.
void FormatNameTitlePart501(TextView field, Text& out, int& result);

}  // namespace vorlane
