// The pieces that the department and systematic cards (topographic, systematic,
// set-record, remark, microform and exchange-fund cards) share: the facts taken once
// from the record, the main heading and the body of description areas. Each card
// chooses its codes and which areas it has; the shelf mark is the column engine's
// (forms/shelf_mark_column.h).
#pragma once

#include "cardtext/card_text.h"
#include "record/record_text.h"

namespace vorlane {

struct CardRecordFacts {
    bool volume = false;      // a volume of a set (its 461 names the set's 001)
    bool standard = false;    // character 5 of the first 105 $a is "l"
    bool heading509 = false;  // the first 509 exists and its first indicator is not "1"
    Text volumeDesignation;   // $v of the 200 embedded in the first 461
    Text languageNote;
};
CardRecordFacts ReadCardRecordFacts(TextView record);

// The uniform title of FormatUniformTitle in `mode` followed by ".", empty without.
Text UniformTitleHeading(TextView record, int mode);

// The main heading, unwrapped: the 029 numbers of a standard (when use029), the first
// 509 (when use509 and the record has its heading there), else the name chain of the
// cards (700, the corporate heading with ". " and the uniform title, 720); the uniform
// title alone when the chosen source gives nothing.
Text CardMainHeading(TextView record, const CardRecordFacts& facts, bool use029, bool use509,
                     TextView uniformTitle);

struct CardBodyRules {
    TextView titleSkipCodes;
    TextView titlePlainCodes;
    bool mathematicalData = true;  // 206 after the edition area
    bool standardParts = true;     // a standard's 229 and "Группа " + its 686 "oks" numbers
    TextView publicationSkipCodes;
    int centimetreMode = 1;
    TextView seriesSkipCodes = u"f";
    // Gives the titles that follow the title when the record has no 423 titles (the
    // general forms: the titles of the record's analytics); none when null.
    Text (*titlesWithoutIssuedWith)(TextView record) = nullptr;
};

// The areas of the body joined as the record-level formatters give them: the title
// area (the volume designation in front, " : " after it when the 200's first indicator
// is 1, else ". "), the titles issued with it (only after a title), 205, 206, a
// standard's 229 ("- " before it when the body has text), 210, 215, 225, and
// a standard's group numbers. The ISBN is the caller's to place.
Text CardBody(TextView record, const CardRecordFacts& facts, const CardBodyRules& rules);

// The text of a formatter of the (tag, record, out, result) kind, empty without.
Text NotesOfTag(TextView tag, TextView record);
// FormatNotesByTagList without a leading dash, empty without.
Text NotesByTagList(TextView record, const TagList& tagList);
// Joins note texts ISBD fashion: a final stop of what is there already is taken off and
// ". " put before the next text.
void JoinNote(Text& notes, TextView next);
// The ISBN area of the record, empty without.
Text IsbnArea(TextView record);
// The descriptions of the sources of an analytic record after a line end, empty without.
Text LinkedSourcesBlock(TextView record);

}  // namespace vorlane
