// The texts of an added-entry card that do not depend on where its shelf mark stands:
// the added headings of each kind of card, the record's main heading with the ways the
// kinds differ in it, and the brief description below it. The card frame
// (forms/added_entry_frame.h) lays them out beside or below the shelf mark.
//
// Every function here wraps at the g_cardWidth in force (the frame sets the card's text
// width first) and takes the card's base indent: 3 beside a shelf-mark column, 1
// otherwise. A wrapped block that ends "with a line end" ends with CR LF; the others
// end with their last character.
#pragma once

#include "record/record_text.h"

namespace vorlane {

// text wrapped at base + first / base + next and ended by a line end; the empty text
// when text holds nothing but blanks.
Text AddedHeadingBlock(TextView text, int base, int first, int next);

// The added headings of the simple kinds, before wrapping; the empty text when the
// occurrence gives none.
Text SubjectHeadingText(TextView record, TextView tag, int occurrence);  // 600-602, 605
Text NameHeadingText(TextView record, TextView tag, int occurrence);     // 701-722, 741/742

// The 5xx card's heading block: the title of the occurrence ("." and, for 512,
// " (Загл. обл.)"), with the name in the other script whose $6 links it back above it.
Text TitleFieldHeadingBlock(TextView record, TextView tag, int occurrence, int base);

// The 790/791/794 card's heading block from FormatHeading79x: the heading (base + 3 /
// base + 9), a line end, the linked titles (base + 6 / base + 3) and a line end. The
// empty text when the occurrence gives no heading; nextOccurrence as FormatHeading79x
// gives it (1 when it writes none).
Text OtherScriptHeadingBlock(TextView record, TextView tag, int occurrence, int base,
                             int& nextOccurrence);

// The record's main heading: MainHeadingChain of display/record_card.h.

// The uniform title of the card: FormatUniformTitle in the given mode (0: 500 with
// indicators "11", 1: "10") followed by "."; the empty text when it gives none.
Text CardUniformTitle(TextView record, int mode);

// The 509 of the record as its main heading (FormatField509Heading, occurrence 1).
Text Field509MainHeading(TextView record);
// The record has a 509 whose first indicator is not "1".
bool FirstField509NotIndicator1(TextView record);

// The skip codes of the title area: standards for a standard, others otherwise.
Text TitleSkipCodes(TextView record, TextView standards, TextView others);

// What the frame's body is made of.
struct BodyRules {
    Text skipCodes;                     // of the title area
    Text volumeDesignation;             // after the title area, with ". "
    bool editionAndPublication = true;  // variant 0
    Text publicationSkipCodes = u"c";
    // The record whose publication area stands on the card (the described one when
    // empty and not hostPublication).
    bool hostPublication = false;  // an analytic's host gives it (none when not found)
    TextView host;
};
// The body, unwrapped: the title area, the volume designation and ". ", the titles
// issued with it (423), then with editionAndPublication the edition and publication
// areas, each only when it gives text.
Text CardBodyText(TextView record, const BodyRules& rules);

}  // namespace vorlane
