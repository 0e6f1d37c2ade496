// The headings at the head of the added-entry cards: one formatter per card kind,
// each reading one occurrence of its heading field (600, 601, 602, 604, 605, 701, 702,
// 711/712/741/742, 721/722, 790/791/794) and building the heading from the name and
// title formatters, with what is particular to the kind: the subject phrase ("о нем",
// "о ней", "о них"), the co-author mark, the relator abbreviation, the uniform titles
// that point back at the name through $6, the name/title layout of a 604 and the
// grouping of 790, 791 and 794 fields through $6.
//
// When the record has no field of the tag at the occurrence asked for, a formatter
// returns at once and leaves its output as it was; otherwise it overwrites the output
// with the heading, which may be empty (the card builders then make no card).
#pragma once

#include <vector>

#include "cardtext/card_text.h"

namespace vorlane {

// The two parts of a $6 (interfield linking data): characters 2-3 are the link
// number, characters 4-6 the linked tag. A value too short for a part gives it empty.
struct InterfieldLink {
    Text number;
    Text tag;
};
InterfieldLink ParseInterfieldLink(TextView value);
// The parts of the first $6 of field data (both empty without a $6).
InterfieldLink FirstInterfieldLink(TextView fieldText);

// The co-author mark chosen by the first character of a name: " et al" after a Latin
// letter, " и др" after a character from U+0412 to U+044F (the capitals U+0410 and
// U+0411, U+0401 and U+0451 are outside), nothing after anything else.
TextView CoAuthorMark(TextView name);

// 600: the personal name, then ", о нем" (first indicator "0") or ", о ней" (any other);
// the phrase stands even when the name is empty.
void FormatHeading600(TextView record, Text& out, int occurrence);
// 601: the corporate name with " ; " in its group, printing only $a to $h. No stop.
void FormatHeading601(TextView record, Text& out, int occurrence);
// 602: the personal name, then ", о них".
void FormatHeading602(TextView record, Text& out, int occurrence);
// 604: the name/title subject heading from the fields embedded in the 604, when an
// embedded 500 (else 501) carries the subject-system code "KVRU" in its $2; the name
// wrapped at baseIndent + 3 / + 9, the title on lines of its own at + 6 / + 3.
void FormatHeading604(TextView record, Text& out, int baseIndent, int occurrence);
// 605: the subfields in field order ($a, $h ", ", $i ". ", $k " (" ") ", $l $m $n $q
// "; "), then the closing stop.
void FormatHeading605(TextView record, Text& out, int occurrence);
// 701: the personal name with its paired uniform titles; with three or more 701 (else
// 721) fields the first 701's name with the co-author mark takes its place (and with
// more than three and no 700/720 heading, the first name alone). Closing stop.
void FormatHeading701(TextView record, Text& out, int occurrence);
// 702: the personal name, ", " + the relator abbreviation of its first $4, the paired
// uniform titles, the closing stop.
void FormatHeading702(TextView record, Text& out, int occurrence);
// 711, 741, 712, 742: the corporate name (" ; " in the group), its paired uniform titles
// and the closing stop; an empty name gives the empty heading.
void FormatHeading71x(TextView record, TextView tag, Text& out, int occurrence);
// 721, 722: the personal name and the closing stop.
void FormatHeading72x(TextView record, TextView tag, Text& out, int occurrence);

// The group of 790, 791 or 794 fields that the field at `occurrence` starts when its
// first $6 carries a link number and no linked tag: the later fields of the tag whose
// first $6 has the same number (fields without $6 passed over), up to the first later
// $6 with another number. nextOccurrence is the continuation value FormatHeading79x
// gives for it: the occurrence after the starting field, or that of the field whose
// other number ended the group (the one after it when that field is a member). A field
// that starts no group gives no members and nextOccurrence 1.
struct OtherScriptGroup {
    std::vector<int> members;
    int nextOccurrence = 1;
};
OtherScriptGroup WalkOtherScriptGroup(TextView tag, TextView record, int occurrence);

// 790, 791, 794: the heading of the field at `occurrence` taken alone, or of the group
// it starts (its $6 carries a link number and no linked tag: the following fields of
// the tag whose first $6 has the same number are its members), or of a field linked to
// a title field (5XX) whose titles can be found. One heading and one titles text per
// call: the fields after the starting field or its group are left to later calls.
// nextOccurrence stays 1 for a field taken alone (or not taken); after a group it is
// the occurrence just after the starting field, or the occurrence of the following
// field that carried another link number. With no field at occurrence 1 nothing is
// written; with none at a later occurrence both texts are emptied and nextOccurrence
// is 1.
void FormatHeading79x(TextView tag, TextView record, Text& out, Text& titles, int occurrence,
                      int& nextOccurrence);

}  // namespace vorlane
